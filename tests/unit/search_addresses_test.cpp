// The other addresses of a glyph through the search: they answer only where
// every other interpretation finds nothing, and change no earlier result.
#include "fixturedb.h"
#include "searchcases.h"

#include <gtest/gtest.h>

namespace {
struct AddressCase {
    const char *name;
    const char *input;
    Qt::KeyboardModifiers held;
    SearchOutcome::Kind kind;
    QStringList listed;
    const char *current; // the record the list moves to; nullptr when it stays
};
void PrintTo(const AddressCase &c, std::ostream *os) { *os << c.name << ": \"" << c.input << "\" with " << KeysText(c.held); }

const std::vector<AddressCase> &AddressCases()
{
    using K = SearchOutcome::Kind;
    const Qt::KeyboardModifiers None{}, Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier;
    const QStringList escape{"MJ025993", "MJ030303"};
    static const std::vector<AddressCase> cases{
        // registry and standard codes: every glyph carrying the code
        {"KosekiNumber", "445000", None, K::ResultList, {"MJ026190"}, "MJ026190"},
        {"JukiCode", "J+9089", None, K::ResultList, {"MJ026190"}, "MJ026190"},
        {"JukiCodeFullWidthLower", "ｊ＋９０８９", None, K::ResultList, {"MJ026190"}, "MJ026190"},
        {"TokiNumber", "00445000", None, K::ResultList, {"MJ026190"}, "MJ026190"},
        {"JisX0213", "1-78-21", None, K::ResultList, {"MJ026190", "MJ026191"}, "MJ026190"},
        {"KindNamedDaikanwa", "大漢和 補611", None, K::ResultList, {"MJ026190"}, "MJ026190"},
        {"NumberOfTwoKinds", "123456", None, K::ResultList, {"MJ000100", "MJ000200"}, "MJ000100"},
        // an MJ code wins over the 戸籍 number; the kind name reaches the other
        {"MJCodeBeforeKoseki", "001340", None, K::Family, {"MJ001340"}, "MJ001340"},
        {"KindNamedKoseki", "戸籍 001340", None, K::ResultList, {"MJ000002"}, "MJ000002"},
        // other texts of one glyph: its family, at that glyph
        {"CompatibilityCode", "FA67", None, K::Family, escape, "MJ030303"},
        {"CompatibilityUPlus", "U+FA67", None, K::Family, escape, "MJ030303"},
        {"CompatibilityCharacter", "\uFA67", None, K::Family, escape, "MJ030303"},
        {"StandardizedVariant", "\u9038\uFE01", None, K::Family, escape, "MJ030303"},
        {"DuplicatedIvs", "\u535A\U000E010A", None, K::Family, {"MJ059399"}, "MJ059399"},
        // components: default glyphs by stroke count
        {"TwoComponents", "木寸", None, K::ResultList, {"MJ013614"}, "MJ013614"},
        {"ComponentTwice", "木木", None, K::ResultList, {"MJ014001", "MJ014002"}, "MJ014001"},
        {"RadicalFormComponent", "氵可", None, K::ResultList, {"MJ015173"}, "MJ015173"},
        // the other kana script
        {"HiraganaForKatakanaReading", "へん", None, K::ResultList, {"MJ026190", "MJ026191"}, "MJ026190"},
        {"HiraganaForKatakanaReadingCtrl", "へん", Ctrl, K::ResultList, {"MJ026190", "MJ026191"}, "MJ026190"},
        {"KatakanaForHiraganaReading", "モリ", None, K::ResultList, {"MJ014002"}, "MJ014002"},
        {"KatakanaRadicalName", "シンニョウ", Shift, K::Radicals, {"U+8FB6", "U+8FB5"}, nullptr},
        // what was found before is found the same
        {"GlyphUnchanged", "木", None, K::Family, {"MJ014000"}, "MJ014000"},
        {"ReadingUnchanged", "もり", None, K::ResultList, {"MJ014002"}, "MJ014002"},
        {"RadicalRecordsUnchanged", "木", Ctrl, K::ResultList,
         {"MJ014000", "MJ013614", "MJ014001", "MJ014002", "MJ014003"}, "MJ014000"},
        {"NothingAnywhere", "ぬぬぬ", None, K::Empty, {}, nullptr},
        // a name nothing else finds: the family of each character in turn
        {"NameFamilyByFamily", "河村", None, K::Family, {"MJ015173", "MJ013614"}, "MJ015173"},
        {"NameInTheOtherOrder", "村河", None, K::Family, {"MJ013614", "MJ015173"}, "MJ013614"},
        {"NameWithKanaIsNoName", "河の村", None, K::Empty, {}, nullptr},
        {"SeventeenCharactersAreNoName", "河村河村河村河村河村河村河村河村河", None, K::Empty, {}, nullptr},
        // with Shift or Ctrl, a first character without a radical means nothing
        {"CompatibilityCodeCtrl", "FA67", Ctrl, K::Empty, {}, nullptr},
        {"JukiCodeShift", "J+9089", Shift, K::Empty, {}, nullptr},
        {"NameCtrl", "河村", Ctrl, K::Empty, {}, nullptr},
    };
    return cases;
}

std::string AddressCaseName(const ::testing::TestParamInfo<AddressCase> &info) { return info.param.name; }
}

class SearchByOtherAddress : public ::testing::TestWithParam<AddressCase> {
protected:
    static void SetUpTestSuite()
    {
        fixture = new FixtureDb({"schema.sql", "search.sql", "addresses.sql", "search-addresses.sql"});
    }
    static void TearDownTestSuite() { delete fixture; }
    static FixtureDb *fixture;
};
FixtureDb *SearchByOtherAddress::fixture = nullptr;

TEST_P(SearchByOtherAddress, FindsOnlyWhereNothingElseDoes)
{
    const AddressCase &c = GetParam();
    CharacterData data;
    data.open(fixture->path());
    RecordList records{&data.database()};
    records.open(RecordOrder::CodePoint);
    const SearchOutcome o =
        Search(ParseSearchKey(NormalizeSearchText(QString::fromUtf8(c.input))), c.held, data, records);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(ListedCodes(o.entries), c.listed);
    if (c.current) {
        ASSERT_TRUE(o.locate.has_value());
        const int row = records.find(o.locate->column, o.locate->text);
        ASSERT_GE(row, 0);
        EXPECT_EQ(records.row(row).mjcode, QString::fromLatin1(c.current));
        EXPECT_TRUE(CodeLine(o.entries[size_t(o.selected)]).startsWith(QString::fromLatin1(c.current)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchByOtherAddress, ::testing::ValuesIn(AddressCases()), AddressCaseName);

// The list a reading finds stays as typed; the other kana script is offered
// with its count, to be run with the same keys.
TEST(SearchByOtherAddress, ReadingOffersTheOtherKanaScript)
{
    FixtureDb db({"schema.sql", "search.sql", "addresses.sql", "search-addresses.sql"});
    CharacterData data;
    data.open(db.path());
    RecordList records{&data.database()};
    records.open(RecordOrder::CodePoint);
    struct Case {
        const char *typed;
        Qt::KeyboardModifiers held;
        QStringList listed;
        std::optional<FollowUp> offer;
        const char *matched;
    };
    const Qt::KeyboardModifiers None{}, Ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"ほう", None, {"MJ001341"}, FollowUp{"ホウ", None, "ホウ 2 字"}, "読み ほう"},
        {"ホウ", None, {"MJ001342", "MJ001343"}, FollowUp{"ほう", None, "ほう 1 字"}, "読み ホウ"},
        {"ほう", Ctrl, {"MJ001341"}, FollowUp{"ホウ", Ctrl, "ホウ 2 字"}, "読み ほう"},
        {"ほう3", Ctrl, {"MJ001341"}, FollowUp{"ホウ3", Ctrl, "ホウ 1 字"}, "読み ほう"},
        // only one script finds: that one is listed, nothing offered
        {"へん", None, {"MJ026190", "MJ026191"}, std::nullopt, "読み ヘン"},
    };
    for (const Case &c : cases) {
        const SearchOutcome o = Search(ParseSearchKey(QString::fromUtf8(c.typed)), c.held, data, records);
        EXPECT_EQ(ListedCodes(o.entries), c.listed) << c.typed;
        EXPECT_EQ(o.offer, c.offer) << c.typed;
        EXPECT_EQ(o.matched, QString::fromUtf8(c.matched)) << c.typed;
    }
}

// The line over the grid names what the text was found as.
TEST(SearchByOtherAddress, SaysWhatMatched)
{
    FixtureDb db({"schema.sql", "search.sql", "addresses.sql", "search-addresses.sql"});
    CharacterData data;
    data.open(db.path());
    RecordList records{&data.database()};
    records.open(RecordOrder::CodePoint);
    const std::pair<const char *, const char *> cases[] = {
        {"445000", "戸籍統一文字番号 445000"}, {"123456", "戸籍統一文字番号 123456・大漢和 123456"},
        {"木寸", "部品 木 + 寸"},           {"木木", "部品 木×2"},
        {"FA67", "互換・異体の符号 U+FA67"},    {"河村", "文字ごと 河・村"},
    };
    for (const auto &[typed, matched] : cases)
        EXPECT_EQ(Search(ParseSearchKey(NormalizeSearchText(QString::fromUtf8(typed))), {}, data, records).matched,
                  QString::fromUtf8(matched))
            << typed;
    // a number found as a code point that is also a dictionary number: that
    // reading is offered, and finds its glyph
    const SearchOutcome code = Search(ParseSearchKey(QStringLiteral("9089")), {}, data, records);
    EXPECT_EQ(code.kind, SearchOutcome::Kind::Family);
    EXPECT_EQ(code.matched, QStringLiteral("U+9089"));
    ASSERT_TRUE(code.offer.has_value());
    EXPECT_EQ(code.offer->label, QStringLiteral("大漢和 9089 1 字"));
    const SearchOutcome other = Search(ParseSearchKey(NormalizeSearchText(code.offer->text)), code.offer->held, data, records);
    EXPECT_EQ(ListedCodes(other.entries), QStringList{"MJ001343"});
    EXPECT_EQ(other.matched, QStringLiteral("大漢和 9089"));
    // no other reading: nothing offered
    EXPECT_FALSE(Search(ParseSearchKey(QStringLiteral("U+9038")), {}, data, records).offer.has_value());
}

TEST(SearchByOtherAddress, AnOlderDatabaseStillSearchesAsBefore)
{
    FixtureDb old({"schema.sql", "search.sql"});
    CharacterData data;
    data.open(old.path());
    RecordList records{&data.database()};
    records.open(RecordOrder::CodePoint);
    for (const char *input : {"445000", "木寸", "FA67"})
        EXPECT_EQ(Search(ParseSearchKey(NormalizeSearchText(QString::fromUtf8(input))), {}, data, records).kind,
                  SearchOutcome::Kind::Empty)
            << input;
    EXPECT_EQ(Search(ParseSearchKey(QStringLiteral("もり")), {}, data, records).kind, SearchOutcome::Kind::ResultList);
}
