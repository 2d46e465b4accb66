// The search without a window: every row of the search table, and the
// hentaigana list, on the search function and a record list.
#include "fixturedb.h"
#include "searchcases.h"

#include <gtest/gtest.h>

namespace {
// Member order matters here: path() needs the fixture built, and records keeps a pointer to the
// database inside data, so data is declared before it. They are destroyed in reverse, the record
// list first.
struct SearchData {
    SearchData()
    {
        data.open(fx.path());
        records.open(RecordOrder::CodePoint);
    }
    FixtureDb fx{"schema.sql", "browse.sql", "search.sql"};
    CharacterData data;
    RecordList records{&data.database()};
};
}

class SearchDecision : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchDecision, FindsWhatTheTableSays)
{
    // The box text is what normalising should make of the typed input, and the search is run on
    // that text, not on the raw one.
    const SearchCase &c = GetParam();
    SearchData s;
    const QString text = NormalizeSearchText(QString::fromUtf8(c.input));
    EXPECT_EQ(text, QString::fromUtf8(c.box));
    const SearchOutcome o = Search(ParseSearchKey(text), c.held, s.data, s.records);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(ListedCodes(o.entries), c.listed);
    // A hentaigana found by kana is listed with its parent kana after it, so MJ090023, U+304B,
    // MJ090024, U+304B are four entries but count as two.
    EXPECT_EQ(o.count(), c.listed.size() / (c.kind == SearchOutcome::Kind::Hentaigana ? 2 : 1));
    if (c.current) {
        // The outcome names a column and a text, not a row. The test looks the row up itself, and
        // stops before reading an absent locate or a row of -1.
        ASSERT_TRUE(o.locate.has_value());
        const int row = s.records.find(o.locate->column, o.locate->text);
        ASSERT_GE(row, 0);
        EXPECT_EQ(s.records.row(row).mjcode, QString::fromLatin1(c.current));
        // the located record's glyph is the current entry
        EXPECT_TRUE(CodeLine(o.entries[size_t(o.selected)]).startsWith(QString::fromLatin1(c.current)))
            << o.selected;
    } else if (c.kind == SearchOutcome::Kind::Empty) {
        // the record list stays on its record
        ASSERT_TRUE(o.locate.has_value());
        EXPECT_EQ(o.locate->text, QStringLiteral("MJ000010"));
    } else {
        EXPECT_FALSE(o.locate.has_value());
    }
    EXPECT_EQ(s.records.current(), 0); // the search only says where to go
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchDecision, ::testing::ValuesIn(SearchCases()), SearchCaseName);

TEST(SearchDecision, ErrorsOfTheDatabaseReachTheCaller)
{
    SearchData s;
    // Closing comes after the constructor has opened both the data and the list, so the DbError
    // can only come from the search itself and not from setting up.
    s.data.close();
    EXPECT_THROW(Search(ParseSearchKey(QStringLiteral("木")), Qt::ControlModifier, s.data, s.records), DbError);
}

// The count is of hentaigana, not of entries: か lists four codes and counts 2.
struct HentaiganaCase {
    const char *name;
    const char *text;
    QStringList listed;
    int columns;
    int count;
};
void PrintTo(const HentaiganaCase &c, std::ostream *os) { *os << c.name << ": \"" << c.text << '"'; }
class HentaiganaListing : public ::testing::TestWithParam<HentaiganaCase> {};

TEST_P(HentaiganaListing, ListsByText)
{
    const HentaiganaCase &c = GetParam();
    SearchData s;
    const SearchOutcome o = HentaiganaList(QString::fromUtf8(c.text), s.data, s.records);
    EXPECT_EQ(ListedCodes(o.entries), c.listed);
    EXPECT_EQ(o.columns, c.columns);
    EXPECT_EQ(o.count(), c.count);
    EXPECT_EQ(o.kind, c.count ? SearchOutcome::Kind::Hentaigana : SearchOutcome::Kind::Empty);
}

// The text 0 lists the three glyphs without parents in five columns. A kana, its code or a reading
// lists pairs in two columns, and a search that finds nothing keeps five.
INSTANTIATE_TEST_SUITE_P(Cases, HentaiganaListing,
    ::testing::Values(HentaiganaCase{"All", "0", {"MJ090001", "MJ090023", "MJ090024"}, 5, 3},
                      HentaiganaCase{"OfAKana", "か", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
                      HentaiganaCase{"OfACode", "304B", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
                      HentaiganaCase{"ByReading", "あ", {"MJ090001", "U+3042"}, 2, 1},
                      HentaiganaCase{"None", "zz", {}, 5, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HentaiganaListing, EntriesShowGlyphAndParent)
{
    SearchData s;
    const SearchOutcome o = HentaiganaList(QStringLiteral("か"), s.data, s.records);
    // The size is asserted first because the next lines index the entries directly.
    ASSERT_EQ(o.entries.size(), 4u);
    EXPECT_EQ(o.entries[0].glyph, QString::fromUtf8("𛀗"));
    EXPECT_EQ(o.entries[1].glyph, QStringLiteral("か"));
    EXPECT_EQ(o.entries[0].readingLine, QStringLiteral("か   音価 : か"));
}

TEST(FamilyOf, OldAndNewFormsTogetherWithTheRecordCurrent)
{
    SearchData s;
    const int row = s.records.find(RecordList::Column::MJcode, QStringLiteral("MJ006950"));
    const SearchOutcome o = FamilyOf(s.records.row(row), s.data);
    EXPECT_EQ(o.kind, SearchOutcome::Kind::Family);
    EXPECT_EQ(ListedCodes(o.entries), (QStringList{"MJ006930", "MJ006950", "MJ006931", "MJ006951"}));
    // Index 1 is the place of MJ006950, the record asked for, in the family listed above. It need
    // not come first.
    EXPECT_EQ(o.selected, 1);
    EXPECT_FALSE(o.locate.has_value());
}
