// Pure operations of the glyph grid, record browsing, search text and lists.
#include "entries.h"
#include "fixturedb.h"
#include "sqlrows.h"
#include "glyphgrid.h"
#include "searchkey.h"

#include <gtest/gtest.h>

// Checks, with fixed inputs and expected values, how glyphs are laid out in rows, labelled,
// described, and found from typed text. Tests of entries built from records go through a small
// fixture database: a row becomes a GlyphRecord or a hentaigana row, then a GlyphEntry, whose
// fields and CodeLine text are compared. Search tests follow typed text through ParseSearchKey,
// whose result SingleCodePoint then reads. Cases with many inputs are tables run by parameterised
// tests, so each row passes or fails under its own name. Expected strings include their blanks,
// full-width ones too, so a change of spacing fails here.
TEST(FillGlyphGrid, RowsAndCells)
{
    struct Case {
        int n, cols, rows;
    };
    // Rows are n divided by cols, rounded up, but at least one: 11 glyphs in 5 columns need 3
    // rows, and no glyphs still give 1.
    for (const Case c : {Case{7, 5, 2}, Case{0, 5, 1}, Case{10, 5, 2}, Case{11, 5, 3}, Case{1, 2, 1}, Case{4, 2, 2}})
        EXPECT_EQ(FillGlyphGrid(c.n, c.cols).rows, c.rows) << c.n << "/" << c.cols;
    // cellOf takes an index and the glyph count and answers (column, row). Index 5 of 7 starts the
    // second row at (0, 1); index 7 is past the last glyph and gives (-1, -1), although a 5 by 2
    // grid has a cell there.
    const GridShape s = FillGlyphGrid(7, 5);
    EXPECT_EQ(s.cellOf(5, 7), std::make_pair(0, 1));
    EXPECT_EQ(s.cellOf(6, 7), std::make_pair(1, 1));
    EXPECT_EQ(s.cellOf(7, 7), std::make_pair(-1, -1));
    // The inverse of cellOf: one full row plus one cell, 1 * 5 + 1 = 6 and 1 * 2 + 1 = 3.
    EXPECT_EQ(GlyphIndex(1, 1, 5), 6);
    EXPECT_EQ(GlyphIndex(1, 1, 2), 3);
}

TEST(DetailTexts, OneAndTwoBlanks)
{
    GlyphEntry e;
    e.kind = GlyphEntry::Kind::Glyph;
    e.mjCode = QStringLiteral("MJ028000");
    e.base = 0x9089;
    e.selector = 0xE010F;
    e.readingLine = QStringLiteral("18 画　ヘン");
    const auto [code, reading] = DetailTexts(e);
    EXPECT_EQ(code, QStringLiteral(" MJ028000   U+9089   U+E010F")); // every code in one notation
    EXPECT_EQ(reading, QStringLiteral("  18 画　ヘン"));
    e.mjCode = QStringLiteral("MJ000010");
    e.base = 0x4E00;
    // Selector 0 means none: its code is left out, but the three blanks before it stay.
    e.selector = 0;
    EXPECT_EQ(DetailTexts(e).first, QStringLiteral(" MJ000010   U+4E00   "));
}

TEST(GlyphLabel, NewFormJoyoAndNone)
{
    GlyphEntry e;
    EXPECT_FALSE(GlyphLabel(e).has_value());
    e.category = QStringLiteral("常用漢字");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("常用漢字"));
    // The category is still 常用漢字 here, and the new form takes precedence over it. Below, 人名用漢字
    // keeps its own label even though newForm is still set.
    e.newForm = QStringLiteral("5B66");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("新字体"));
    e.category = QStringLiteral("人名用漢字");
    EXPECT_EQ(GlyphLabel(e), QStringLiteral("人名用漢字"));
}

TEST(PartnerCode, BothSidesAndNoPair)
{
    // The arguments are the shown code, then the old and the new code of the pair; the answer is
    // the side that is not shown, with U+ put in front.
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
    // Declared before data, so it is built first and destroyed last: the database file outlives
    // the connection that data opens on it.
    FixtureDb fx{"schema.sql", "browse.sql"};
    CharacterData data;
    void SetUp() override { data.open(fx.path()); }
    GlyphRecord record(const char *mj)
    {
        const auto rows = SelectRows(data.database(), "select * from mj where MJcode=:Val1",
                                     {{"Val1", QString::fromLatin1(mj)}});
        const SqlRow &r = rows.at(0);
        // Filled by position, so this order must match the members of GlyphRecord; two text
        // columns swapped would still compile.
        return {r.text("MJcode"), r.text("ucs"),  r.text("ivs"),   r.text("font"),
                r.integer("kakusu"), r.text("yomi"), r.text("sesaku")};
    }
};

TEST_F(RecordEntryTest, FieldsOfRowsWithAndWithoutSelector)
{
    // The empty pair stands for a character without old and new forms, which is why newForm stays
    // empty below.
    const GlyphEntry a = FamilyEntry(record("MJ028000"), {});
    // CodeLine writes the selector without U+, unlike DetailTexts.
    EXPECT_EQ(CodeLine(a), QStringLiteral("MJ028000   U+9089   E010F"));
    EXPECT_EQ(a.readingLine, QStringLiteral("18 画　ヘン・あたり"));
    EXPECT_EQ(a.mjCode, QStringLiteral("MJ028000"));
    EXPECT_EQ(a.base, 0x9089u);
    EXPECT_EQ(a.selector, 0xE010Fu);
    EXPECT_EQ(a.strokes, 18);
    EXPECT_EQ(a.glyph, QString::fromUtf8("邉\U000E010F"));
    EXPECT_TRUE(a.newForm.isEmpty());
    const GlyphEntry b = FamilyEntry(record("MJ000011"), {});
    EXPECT_EQ(CodeLine(b), QStringLiteral("MJ000011   U+4E59   ")); // ends in three blanks
    EXPECT_EQ(b.readingLine, QStringLiteral("1 画　"));             // a yomi of one character
    EXPECT_EQ(b.selector, 0u);
    // A code of five hex digits must survive whole, not cut to 16 bits.
    EXPECT_EQ(FamilyEntry(record("MJ057000"), {}).base, 0x20B9Fu);
}

TEST_F(RecordEntryTest, NewFormMarkInFamiliesAndResultLists)
{
    // The pair is found from its old code here and from its new code below; a character without a
    // pair gives empty codes.
    const OldNewPair pair = data.oldNewPairOf(QStringLiteral("5B78"));
    EXPECT_EQ(pair.olducs, QStringLiteral("5B78"));
    EXPECT_EQ(pair.newucs, QStringLiteral("5B66"));
    EXPECT_EQ(data.oldNewPairOf(QStringLiteral("5B66")).olducs, QStringLiteral("5B78"));
    EXPECT_TRUE(data.oldNewPairOf(QStringLiteral("9089")).olducs.isEmpty());
    EXPECT_EQ(FamilyEntry(record("MJ006931"), pair).newForm, QStringLiteral("5B66"));
    EXPECT_EQ(FamilyEntry(record("MJ006950"), pair).newForm, QString());
    // ResultEntry takes the database instead of a ready pair, as a result list can mix characters
    // of different pairs.
    EXPECT_EQ(ResultEntry(record("MJ006930"), data).newForm, QStringLiteral("5B66"));
    EXPECT_EQ(ResultEntry(record("MJ006950"), data).newForm, QString());
}

struct NormCase {
    const char *name;
    const char *in;
    const char *out;
};
// GoogleTest finds this by argument lookup and prints it when a case fails; without it the struct
// would show as raw bytes.
void PrintTo(const NormCase &c, std::ostream *os) { *os << c.name << ": \"" << c.in << "\" -> \"" << c.out << '"'; }
class NormalizeTable : public ::testing::TestWithParam<NormCase> {};
TEST_P(NormalizeTable, Text)
{
    EXPECT_EQ(NormalizeSearchText(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}
// Full-width letters and digits become ASCII and ASCII letters upper case, while half-width kana
// and ä stay. Blanks go wherever they stand, but a tab stays when other text follows: "\tx" gives
// "\tX", "\t\n" gives nothing. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTable,
    ::testing::Values(NormCase{"LowerUPlus", "u+9089", "U+9089"}, NormCase{"FullWidth", "ｕ＋９０８９", "U+9089"},
                      NormCase{"Digits", "9089", "9089"}, NormCase{"LowerMJ", "mj012345", "MJ012345"},
                      NormCase{"FullWidthMJ", "ＭＪ０１２３４５", "MJ012345"}, NormCase{"OnlyBlanks", " 　 ", ""},
                      NormCase{"OnlyControls", "\t\n", ""}, NormCase{"InnerBlank", "木 4", "木4"},
                      NormCase{"HalfWidthKanaKept", "ｶﾞ", "ｶﾞ"}, NormCase{"NonAsciiLetterKept", "ä", "ä"},
                      NormCase{"LeadingTabKept", "\tx", "\tX"}),
    [](const auto &info) { return std::string(info.param.name); });

struct KeyCase {
    const char *name;
    const char *in;
    const char *key;
    // Position of the first digit in the stripped key, counted from 1; -1 when there is none.
    int digitPos;
    // Value of the text from the first digit on: -1 without a digit, 0 when that text is no number
    // as a whole or is too large.
    qint64 number;
    char32_t first;
    bool digitOrKana;
};
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name << ": \"" << c.in << '"'; }
class ParseKeyTable : public ::testing::TestWithParam<KeyCase> {};
TEST_P(ParseKeyTable, Fields)
{
    const auto &c = GetParam();
    const SearchKey k = ParseSearchKey(QString::fromUtf8(c.in));
    EXPECT_EQ(k.text, QString::fromUtf8(c.key));
    EXPECT_EQ(k.digitPos, c.digitPos);
    EXPECT_EQ(k.number, c.number);
    EXPECT_EQ(k.firstCode, c.first);
    EXPECT_EQ(k.startsWithDigitOrKana, c.digitOrKana);
}
// One "U+" and one "MJ" are removed, so "MJU+MJ1" keeps an "MJ" and its digit stands at 3. A
// leading zero stays decimal (012345 is 12345), whereas 0X is read as hexadecimal (0X1F is 31).
// 20B9F has a digit first but is no number, hence 0.
INSTANTIATE_TEST_SUITE_P(Cases, ParseKeyTable,
    ::testing::Values(KeyCase{"CodePoint", "U+9089", "9089", 1, 9089, U'9', true},
                      KeyCase{"MJCode", "MJ012345", "012345", 1, 12345, U'0', true},
                      KeyCase{"UPlusMJ", "U+MJ12", "12", 1, 12, U'1', true},
                      KeyCase{"RadicalAndStrokes", "木12", "木12", 2, 12, U'木', false},
                      KeyCase{"NumberFollowedByText", "木12画", "木12画", 2, 0, U'木', false},
                      KeyCase{"HexDigitsAreNoNumber", "U+20B9F", "20B9F", 1, 0, U'2', true},
                      KeyCase{"Kana", "き", "き", -1, -1, U'き', true},
                      KeyCase{"BeyondBmp", "𠮟", "𠮟", -1, -1, 0x20B9F, false},
                      KeyCase{"HexNumber", "0X1F", "0X1F", 1, 31, U'0', true},
                      KeyCase{"NumberBeyond32Bits", "99999999999", "99999999999", 1, 0, U'9', true},
                      KeyCase{"OnlyUPlus", "U+", "", -1, -1, 0, false},
                      KeyCase{"FirstOfEachRemoved", "MJU+MJ1", "MJ1", 3, 1, U'M', false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SingleCodePoint, GlyphSelectorAndLonger)
{
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉"))), U'邉');
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QString::fromUtf8("邉\U000E0110"))), U'邉');
    // Both the character and the selector take two UTF-16 units here, so the key is four units
    // long yet one glyph.
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QString::fromUtf8("𠮟\U000E0100"))), U'𠮟');
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉X"))), 0u);
    // Three units, as many as 邉 with a selector, so length alone cannot decide.
    EXPECT_EQ(SingleCodePoint(ParseSearchKey(QStringLiteral("邉邉邉"))), 0u);
    EXPECT_TRUE(ParseSearchKey(QStringLiteral("12")).isWholeNumber);
    EXPECT_FALSE(ParseSearchKey(QStringLiteral("12画")).isWholeNumber);
}

TEST(RadicalDescription, EightPieces)
{
    // The name is used from its "(" on, which drops 水部, and the public name loses its outer dots.
    // In the second call both 木 of 木へん木 go, leaving へん.
    EXPECT_EQ(RadicalDescription(3, {"水", "氵", "氺"}, QStringLiteral("水部(みず・さんずい・したみず)"), QStringLiteral("氵"),
                                 QStringLiteral("・さんずい・")),
              QStringLiteral("3 画 :  水・氵・氺 部　(みず・さんずい・したみず)　[  さんずい ]"));
    // a name without "(" loses the form's own character; a short public name leaves the brackets empty
    EXPECT_EQ(RadicalDescription(4, {"木"}, QStringLiteral("木へん木"), QStringLiteral("木"), QStringLiteral("・・")),
              QStringLiteral("4 画 :  木 部　へん　[   ]"));
}

TEST(HentaiganaEntries, FieldsOfHentaiganaAndParent)
{
    // The parent code is given with a small u so that the checks on ParentEntry cover its
    // conversion to U+304B.
    FixtureDb fx(FixtureText("schema.sql")
                 + QStringLiteral("insert into hentaikana values ('U+1B017','𛀗','MJ090023','・か・','u+304B');"));
    CharacterData data;
    data.open(fx.path());
    const auto rows = data.allHentaigana();
    // An ASSERT, because front() below needs a row.
    ASSERT_EQ(rows.size(), 1u);
    const GlyphEntry h = HentaiganaEntry(rows.front());
    EXPECT_EQ(h.category, QStringLiteral("変体仮名"));
    EXPECT_EQ(CodeLine(h), QStringLiteral("MJ090023   U+1B017"));
    EXPECT_EQ(h.readingLine, QStringLiteral("か   音価 : か"));
    EXPECT_EQ(h.mjCode, QStringLiteral("MJ090023"));
    EXPECT_EQ(h.base, 0x1B017u);
    EXPECT_EQ(h.selector, 0u);
    EXPECT_EQ(h.glyph, QString::fromUtf8("𛀗"));
    const GlyphEntry p = ParentEntry(rows.front());
    EXPECT_EQ(p.category, QStringLiteral("音価")); // what the cell holds: the sound value
    EXPECT_EQ(CodeLine(p), QStringLiteral("U+304B")); // in the notation of every other code
    EXPECT_EQ(p.base, 0x304Bu);                       // case ignored for the parent
    EXPECT_TRUE(p.mjCode.isEmpty());
    EXPECT_EQ(p.glyph, QStringLiteral("か"));
    EXPECT_TRUE(p.readingLine.isEmpty());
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
    // Ties the two functions together: a pair is one glyph exactly when its second code point is a
    // variation selector.
    EXPECT_EQ(IsVariationSelector(GetParam().second), GetParam().expect != 0);
}
// The accepted range is U+E0100 to U+E01EF, tested at both ends and just outside. U+F0100 has the
// same low 16 bits as the first selector and must still fail; U+FE00 does not count here either.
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
    // The limit counts UTF-16 units, but the pattern size below is in UTF-8 bytes. A kana takes
    // three and the surrounding "%・" and "・%" eight, so kana patterns stay below 50000 bytes only
    // up to a limit of 16663.
    EXPECT_TRUE(CanBeReading(QString(kMaxReadingLength, QChar(u'か'))));
    EXPECT_FALSE(CanBeReading(QString(kMaxReadingLength + 1, QChar(u'か'))));
    // the longest text that passes still makes a pattern SQLite takes
    EXPECT_LT((QStringLiteral("%・") + QString(kMaxReadingLength, QChar(0xD842)) + QStringLiteral("・%")).toUtf8().size(),
              50000);
}
