// Pure operations of the glyph grid, record browsing, search text and lists.
#include "fixturedb.h"
#include "glyphgrid.h"
#include "lists.h"
#include "refill.h"
#include "searchkey.h"

#include <gtest/gtest.h>

TEST(FillGlyphGrid, RowsAndCells)
{
    struct Case {
        int n, cols, rows;
    };
    for (const Case c : {Case{7, 5, 2}, Case{0, 5, 1}, Case{10, 5, 2}, Case{11, 5, 3}, Case{1, 2, 1}, Case{4, 2, 2}})
        EXPECT_EQ(FillGlyphGrid(c.n, c.cols).rows, c.rows) << c.n << "/" << c.cols;
    const GridShape s = FillGlyphGrid(7, 5);
    EXPECT_EQ(s.cellOf(5, 7), std::make_pair(0, 1));
    EXPECT_EQ(s.cellOf(6, 7), std::make_pair(1, 1));
    EXPECT_EQ(s.cellOf(7, 7), std::make_pair(-1, -1));
    EXPECT_EQ(GlyphIndex(1, 1, 5), 6);
    EXPECT_EQ(GlyphIndex(1, 1, 2), 3);
}

TEST(DetailTexts, OneAndTwoBlanks)
{
    TFontInfo e;
    e.CodeLIst = QStringLiteral("MJ028000   U+9089   E010F");
    e.Yomi = QStringLiteral("18 画　ヘン");
    const auto [code, reading] = DetailTexts(e);
    EXPECT_EQ(code, QStringLiteral(" MJ028000   U+9089   E010F"));
    EXPECT_EQ(reading, QStringLiteral("  18 画　ヘン"));
}

TEST(GlyphLabel, NewFormJoyoAndNone)
{
    TFontInfo e;
    EXPECT_FALSE(GlyphLabel(e).has_value());
    e.Sesaku = QStringLiteral("常用漢字");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("常用漢字"));
    e.NewGlyph = QStringLiteral("5B66");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("新字体"));
    e.Sesaku = QStringLiteral("人名用漢字");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("人名用漢字"));
}

TEST(PartnerCode, BothSidesAndNoPair)
{
    EXPECT_EQ(PartnerCode("U+5B66", "5B78", "5B66"), QStringLiteral("U+5B78"));
    EXPECT_EQ(PartnerCode("U+5B78", "5B78", "5B66"), QStringLiteral("U+5B66"));
    EXPECT_EQ(PartnerCode("U+9089", "", ""), QString(""));
    EXPECT_EQ(PartnerCode("u+5b66", "5B78", "5B66"), QString("")); // case counts
}

TEST(ResultCountTitle, Wording)
{
    EXPECT_EQ(ResultCountTitle(QStringLiteral("Glyvant"), 12), QStringLiteral("Glyvant　検索数 : 12 件"));
}

class RecordEntryTest : public ::testing::Test {
protected:
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    Query row{&db}, lookup{&db};
    void SetUp() override { db.open(fx.path()); }
    TFontInfo entry(const char *mj, RefillMode mode, const OldNewPair &pair)
    {
        row.setSql(QStringLiteral("select * from mj where MJcode=:c"));
        row.bindText(QStringLiteral("c"), QString::fromLatin1(mj));
        row.open();
        return MakeRecordEntry(row, mode, pair, &lookup);
    }
};

TEST_F(RecordEntryTest, FieldsOfRowsWithAndWithoutSelector)
{
    const TFontInfo a = entry("MJ028000", RefillMode::Record, {});
    EXPECT_EQ(a.CodeLIst, QStringLiteral("MJ028000   U+9089   E010F"));
    EXPECT_EQ(a.Yomi, QStringLiteral("18 画　ヘン・あたり"));
    EXPECT_EQ(a.ucs, QStringLiteral("$9089"));
    EXPECT_EQ(a.ivs, QStringLiteral("$E010F"));
    EXPECT_TRUE(a.NewGlyph.isEmpty());
    const TFontInfo b = entry("MJ000011", RefillMode::Record, {});
    EXPECT_EQ(b.CodeLIst, QStringLiteral("MJ000011   U+4E59   ")); // ends in three blanks
    EXPECT_EQ(b.Yomi, QStringLiteral("1 画　"));                    // a yomi of one character
    EXPECT_EQ(b.ivs, QStringLiteral("$0"));
    EXPECT_EQ(entry("MJ057000", RefillMode::Record, {}).ucs, QStringLiteral("$20B9F"));
}

TEST_F(RecordEntryTest, NewFormMarkInBothModes)
{
    const OldNewPair pair = FindOldNewPair(lookup, QStringLiteral("5B78"));
    EXPECT_EQ(pair.olducs, QStringLiteral("5B78"));
    EXPECT_EQ(pair.newucs, QStringLiteral("5B66"));
    EXPECT_EQ(FindOldNewPair(lookup, QStringLiteral("5B66")).olducs, QStringLiteral("5B78"));
    EXPECT_TRUE(FindOldNewPair(lookup, QStringLiteral("9089")).olducs.isEmpty());
    EXPECT_EQ(entry("MJ006931", RefillMode::Record, pair).NewGlyph, QStringLiteral("5B66"));
    EXPECT_EQ(entry("MJ006950", RefillMode::Record, pair).NewGlyph, QString());
    EXPECT_EQ(entry("MJ006930", RefillMode::ResultList, {}).NewGlyph, QStringLiteral("5B66"));
    EXPECT_EQ(entry("MJ006950", RefillMode::ResultList, {}).NewGlyph, QString());
}

struct NormCase {
    const char *in;
    const char *out;
};
class NormalizeTable : public ::testing::TestWithParam<NormCase> {};
TEST_P(NormalizeTable, Text)
{
    EXPECT_EQ(NormalizeSearchText(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTable,
    ::testing::Values(NormCase{"u+9089", "U+9089"}, NormCase{"ｕ＋９０８９", "U+9089"}, NormCase{"9089", "9089"},
                      NormCase{"mj012345", "MJ012345"}, NormCase{"ＭＪ０１２３４５", "MJ012345"},
                      NormCase{" 　 ", ""}, NormCase{"\t\n", ""}, NormCase{"木 4", "木4"}, NormCase{"ｶﾞ", "ｶﾞ"},
                      NormCase{"ä", "ä"}, NormCase{"\tx", "\tX"}),
    [](const auto &info) { return std::to_string(info.index); });

struct KeyCase {
    const char *in;
    const char *key;
    int digitPos;
    qint64 number;
    char32_t first;
    bool digitOrKana;
};
class ParseKeyTable : public ::testing::TestWithParam<KeyCase> {};
TEST_P(ParseKeyTable, Fields)
{
    const auto &c = GetParam();
    const TSearchKey k = ParseSearchKey(QString::fromUtf8(c.in));
    EXPECT_EQ(k.Key, QString::fromUtf8(c.key));
    EXPECT_EQ(k.DigitPos, c.digitPos);
    EXPECT_EQ(k.Number, c.number);
    EXPECT_EQ(k.FirstCode, c.first);
    EXPECT_EQ(k.DigitOrKana, c.digitOrKana);
}
INSTANTIATE_TEST_SUITE_P(Cases, ParseKeyTable,
    ::testing::Values(KeyCase{"U+9089", "9089", 1, 9089, U'9', true}, KeyCase{"MJ012345", "012345", 1, 12345, U'0', true},
                      KeyCase{"U+MJ12", "12", 1, 12, U'1', true}, KeyCase{"木12", "木12", 2, 12, U'木', false},
                      KeyCase{"木12画", "木12画", 2, 0, U'木', false}, KeyCase{"U+20B9F", "20B9F", 1, 0, U'2', true},
                      KeyCase{"き", "き", -1, -1, U'き', true}, KeyCase{"𠮟", "𠮟", -1, -1, 0x20B9F, false},
                      KeyCase{"0X1F", "0X1F", 1, 31, U'0', true}, KeyCase{"99999999999", "99999999999", 1, 0, U'9', true},
                      KeyCase{"U+", "", -1, -1, 0, false}, KeyCase{"MJU+MJ1", "MJ1", 3, 1, U'M', false}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(SingleCodePoint, GlyphSelectorAndLonger)
{
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉"))), U'邉');
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QString::fromUtf8("邉\U000E0110"))), U'邉');
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QString::fromUtf8("𠮟\U000E0100"))), U'𠮟');
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉X"))), 0u);
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉邉邉"))), 0u);
    EXPECT_TRUE(ParseSearchKey(QStringLiteral("12")).KeyIsNumber);
    EXPECT_FALSE(ParseSearchKey(QStringLiteral("12画")).KeyIsNumber);
}

TEST(RadicalDescription, EightPieces)
{
    EXPECT_EQ(RadicalDescription(3, {"水", "氵", "氺"}, QStringLiteral("水部(みず・さんずい・したみず)"), QStringLiteral("氵"),
                                 QStringLiteral("・さんずい・")),
              QStringLiteral("3 画 :  水・氵・氺 部　(みず・さんずい・したみず)　[  さんずい ]"));
    // a name without "(" loses the form's own character; a short public name leaves the brackets empty
    EXPECT_EQ(RadicalDescription(4, {"木"}, QStringLiteral("木へん木"), QStringLiteral("木"), QStringLiteral("・・")),
              QStringLiteral("4 画 :  木 部　へん　[   ]"));
}

TEST(HentaiganaEntries, FieldsOfHentaiganaAndParent)
{
    FixtureDb fx(FixtureText("schema.sql")
                 + QStringLiteral("insert into hentaikana values ('U+1B017','𛀗','MJ090023','・か・','u+304B');"));
    Database db;
    db.open(fx.path());
    Query q(&db);
    q.setSql(QStringLiteral("select * from hentaikana"));
    q.open();
    const TFontInfo h = MakeHentaiganaEntry(q);
    EXPECT_EQ(h.Sesaku, QStringLiteral("変体仮名"));
    EXPECT_EQ(h.CodeLIst, QStringLiteral("MJ090023   U+1B017"));
    EXPECT_EQ(h.Yomi, QStringLiteral("か   字母 : か"));
    EXPECT_EQ(h.ucs, QStringLiteral("$1B017"));
    EXPECT_EQ(h.ivs, QStringLiteral("$0"));
    const TFontInfo p = MakeParentEntry(q);
    EXPECT_EQ(p.Sesaku, QStringLiteral("字母"));
    EXPECT_EQ(p.CodeLIst, QStringLiteral("u+304B"));
    EXPECT_EQ(p.ucs, QStringLiteral("$304B")); // case ignored for the parent
    EXPECT_TRUE(p.Yomi.isEmpty());
}

struct SelectorCase {
    const char *name;
    char32_t second;
    char32_t expect; // 邉 when the pair counts as one glyph
};
void PrintTo(const SelectorCase &c, std::ostream *os) { *os << c.name; }
class SingleCodePointSelectors : public ::testing::TestWithParam<SelectorCase> {};
TEST_P(SingleCodePointSelectors, OnlyVariationSelectorsMakeOneGlyph)
{
    const QString key = QStringLiteral("邉") + CodePointToText(GetParam().second);
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(key)), GetParam().expect);
    EXPECT_EQ(IsVariationSelector(GetParam().second), GetParam().expect != 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, SingleCodePointSelectors, ::testing::Values(
    SelectorCase{"FirstSelector", 0xE0100, U'邉'}, SelectorCase{"LastSelector", 0xE01EF, U'邉'},
    SelectorCase{"AfterTheLast", 0xE01F0, 0}, SelectorCase{"LastOfItsPlane", 0xE01FF, 0},
    SelectorCase{"BeforeTheFirst", 0xE00FF, 0}, SelectorCase{"SameLowBitsOtherPlane", 0xF0100, 0},
    SelectorCase{"PrivateUseNearTheEnd", 0xFFFFD, 0}, SelectorCase{"StandardSelector", 0xFE00, 0},
    SelectorCase{"OtherCharacter", U'X', 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanBeReading, ReadingsAreShortTexts)
{
    EXPECT_TRUE(CanBeReading(QStringLiteral("まなぶ")));
    EXPECT_TRUE(CanBeReading(QString(kMaxReadingLength, QChar(u'か'))));
    EXPECT_FALSE(CanBeReading(QString(kMaxReadingLength + 1, QChar(u'か'))));
    // the longest text that passes still makes a pattern SQLite takes
    EXPECT_LT((QStringLiteral("%・") + QString(kMaxReadingLength, QChar(0xD842)) + QStringLiteral("・%")).toUtf8().size(),
              50000);
}
