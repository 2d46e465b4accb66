// Texts with more than one reading: a name and components, each offered
// beside the other; look-alike parts offered beside a strict component
// search that finds little; Latin words searched in the English meanings.
#include "fixturedb.h"
#include "lookalikes.h"
#include "meanings.h"
#include "recordlist.h"
#include "search.h"

#include <gtest/gtest.h>

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

TEST(LatinWords, OnlyLettersBetweenBlanksHyphensAndApostrophes)
{
    const std::pair<const char *, std::optional<QStringList>> cases[] = {
        {"cat", QStringList{"cat"}},
        {"Big  Cat", QStringList{"Big", "Cat"}},
        {"ｃａｔ", QStringList{"cat"}},
        {"well-being", QStringList{"well", "being"}},
        {"cat2", std::nullopt},
        {"u+9089", std::nullopt},
        {"猫", std::nullopt},
        {"ねこ", std::nullopt},
        {" - ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[typed, words] : cases)
        EXPECT_EQ(LatinWords(u(typed)), words) << typed;
}

TEST(MeaningRank, WholeWordsExactSenseFirst)
{
    const struct {
        const char *definition, *typed;
        std::optional<int> rank;
    } cases[] = {
        {"cat", "cat", 0},
        {"Cat", "CAT", 0},
        {"village, hamlet; uncouth, vulgar", "village", 0},
        {"village, hamlet; uncouth, vulgar", "hamlet", 0},
        {"unit of distance; village; lane", "village", 1},
        {"village school; teach", "village", 2},
        {"gate of a village", "village", 3},
        {"a black cat; a cat that is big", "big cat", 4},
        {"big cat", "big cat", 0},
        {"catch, seize, arrest", "cat", std::nullopt},
        {"scatter; disperse", "cat", std::nullopt},
        {"cats", "cat", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MeaningRank(u(c.definition), *LatinWords(u(c.typed))), c.rank) << c.definition << " / " << c.typed;
}

TEST(MeaningRank, CommonCharactersAndFewerSensesFirst)
{
    std::vector<MeaningRow> rows{
        {"MJ4", "village, hamlet; rustic", 7, {}, {}, U'\u90A8'},
        {"MJ3", "village", 11, {}, {}, U'\u9588'},
        {"MJ2", "village, hamlet; camp; station", 4, {}, u("常用漢字"), U'\u5C6F'},
        {"MJ1", "village, hamlet; uncouth, vulgar", 7, {}, u("常用漢字"), U'\u6751'},
        {"MJ5", "village school", 9, u("1-16-01"), {}, U'\u5EA0'},
        {"MJ6", "school", 9, {}, u("常用漢字"), U'\u6821'},
    };
    QStringList order;
    for (const MeaningRow &r : RankedByMeaning(rows, {u("village")}))
        order << r.mjcode;
    EXPECT_EQ(order, (QStringList{"MJ1", "MJ2", "MJ3", "MJ4", "MJ5"}));
}

TEST(LookAlikes, GroupsBothWaysAndNoneForOthers)
{
    EXPECT_EQ(LookAlikesOf(U'\u571F'), (std::vector<char32_t>{U'\u571F', U'\u58EB'})); // 土 士
    EXPECT_EQ(LookAlikesOf(U'\u58EB'), (std::vector<char32_t>{U'\u58EB', U'\u571F'}));
    EXPECT_EQ(LookAlikesOf(U'\u5DF2').size(), 3u); // 已 己 巳
    EXPECT_EQ(LookAlikesOf(U'\u6C34'), std::vector<char32_t>{U'\u6C34'}); // 水 has none
    EXPECT_TRUE(LooseParts({{u("水"), 1}, {u("可"), 1}}).empty());
    const auto loose = LooseParts({{u("土"), 2}, {u("口"), 1}});
    ASSERT_EQ(loose.size(), 2u);
    EXPECT_EQ(loose[0].count, 2);
    EXPECT_EQ(looseMatched(loose), u("似た部品 土/士×2 + 口"));
}

class TextReadings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture = new FixtureDb({"schema.sql", "readings.sql"}); }
    static void TearDownTestSuite() { delete fixture; }
    void SetUp() override
    {
        data.open(fixture->path());
        records = std::make_unique<RecordList>(&data.database());
        records->open(RecordOrder::CodePoint);
    }
    SearchOutcome search(const char *typed, TextReading reading = TextReading::Chosen)
    {
        SearchKey key = ParseSearchKey(NormalizeSearchText(u(typed)));
        key.words = LatinWords(u(typed)).value_or(QStringList{});
        return Search(key, {}, data, *records, reading);
    }
    static FixtureDb *fixture;
    CharacterData data;
    std::unique_ptr<RecordList> records;
};
FixtureDb *TextReadings::fixture = nullptr;

// Which reading comes first, what the line says, and the other reading one
// offer away, both ways.
TEST_F(TextReadings, ANameAndItsComponentsEachOfferTheOther)
{
    using K = SearchOutcome::Kind;
    using R = TextReading;
    const struct {
        const char *typed;
        R reading;
        K kind;
        QStringList listed;
        const char *matched;
        const char *offerLabel; // nullptr: nothing offered
        R offered;
    } cases[] = {
        // whole characters with families of their own: the name first
        {"木寸", R::Chosen, K::Family, {"MJ000004", "MJ000003"}, "文字ごと 木・寸", "部品 木 + 寸 1 字", R::Components},
        {"木寸", R::Components, K::ResultList, {"MJ000005"}, "部品 木 + 寸", "文字ごと 木・寸 2 字", R::Characters},
        {"木寸", R::Characters, K::Family, {"MJ000004", "MJ000003"}, "文字ごと 木・寸", "部品 木 + 寸 1 字",
         R::Components},
        {"水可", R::Chosen, K::Family, {"MJ000008", "MJ000002"}, "文字ごと 水・可", "部品 水 + 可 1 字", R::Components},
        // a side form says components, though 氵 has a record of its own
        {"氵可", R::Chosen, K::ResultList, {"MJ000009"}, "部品 氵 + 可", "文字ごと 氵・可 2 字", R::Characters},
        {"氵可", R::Characters, K::Family, {"MJ000010", "MJ000002"}, "文字ごと 氵・可", "部品 氵 + 可 1 字",
         R::Components},
        // nothing holds 土 and 口: the name, the look-alike 士口 offered
        {"土口", R::Chosen, K::Family, {"MJ000011", "MJ000001"}, "文字ごと 土・口", "似た部品 土/士 + 口 1 字",
         R::LookAlikes},
        {"土口", R::LookAlikes, K::ResultList, {"MJ000013"}, "似た部品 土/士 + 口", "文字ごと 土・口 2 字",
         R::Characters},
        // the strict search never holds the look-alike
        {"土口", R::Components, K::Empty, {}, "部品 土 + 口 0 字", "似た部品 土/士 + 口 1 字", R::LookAlikes},
        {"士口", R::Components, K::ResultList, {"MJ000013"}, "部品 士 + 口", "文字ごと 士・口 2 字", R::Characters},
        // no other reading: nothing offered
        {"田中", R::Chosen, K::Family, {"MJ000014", "MJ000015"}, "文字ごと 田・中", nullptr, R::Chosen},
    };
    for (const auto &c : cases) {
        const SearchOutcome o = search(c.typed, c.reading);
        const std::string at = std::string(c.typed) + " as " + std::to_string(int(c.reading));
        EXPECT_EQ(o.kind, c.kind) << at;
        EXPECT_EQ(ListedCodes(o.entries), c.listed) << at;
        EXPECT_EQ(o.matched, u(c.matched)) << at;
        if (!c.offerLabel) {
            EXPECT_FALSE(o.offer) << at;
            continue;
        }
        ASSERT_TRUE(o.offer) << at;
        EXPECT_EQ(o.offer->label, u(c.offerLabel)) << at;
        EXPECT_EQ(o.offer->reading, c.offered) << at;
        EXPECT_EQ(o.offer->text, u(c.typed)) << at;
    }
}

// Picked in the palette, components come first, the name offered beside.
TEST_F(TextReadings, PalettePicksListComponentsFirst)
{
    const SearchOutcome picked = ComponentList({{u("木"), 1}, {u("寸"), 1}}, data, *records);
    EXPECT_EQ(ListedCodes(picked.entries), QStringList{"MJ000005"});
    ASSERT_TRUE(picked.offer);
    EXPECT_EQ(picked.offer->reading, TextReading::Characters);
    const SearchOutcome none = ComponentList({{u("土"), 1}, {u("口"), 1}}, data, *records);
    EXPECT_EQ(none.kind, SearchOutcome::Kind::Empty);
    ASSERT_TRUE(none.offer);
    EXPECT_EQ(none.offer->reading, TextReading::LookAlikes);
}

TEST_F(TextReadings, LatinWordsFindTheirMeaningsBestFirst)
{
    const struct {
        const char *typed;
        QStringList listed;
        const char *matched;
    } cases[] = {
        {"cat", {"MJ000016", "MJ000017"}, "意味 cat"},
        {"Cat", {"MJ000016", "MJ000017"}, "意味 Cat"},
        {"village", {"MJ000005", "MJ000018", "MJ000021", "MJ000019"}, "意味 village"},
        {"catch", {"MJ000020"}, "意味 catch"},
        {"yellow river", {"MJ000009"}, "意味 yellow river"},
        {"river yellow", {"MJ000009"}, "意味 river yellow"},
    };
    for (const auto &c : cases) {
        const SearchOutcome o = search(c.typed);
        EXPECT_EQ(o.kind, SearchOutcome::Kind::ResultList) << c.typed;
        EXPECT_EQ(ListedCodes(o.entries), c.listed) << c.typed;
        EXPECT_EQ(o.matched, u(c.matched)) << c.typed;
    }
    // a word no meaning holds whole finds nothing
    EXPECT_EQ(search("ca").kind, SearchOutcome::Kind::Empty);
    EXPECT_EQ(search("vill").kind, SearchOutcome::Kind::Empty);
}
}

// ------------------------------------------------ the full default database

namespace {
// The 103 most common Japanese surnames, by the usual rankings of
// registered names (rank 1 佐藤 to 103), as test data.
const char *const kCommonSurnames[] = {
    "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田", "山田", "佐々木",
    "山口", "松本", "井上", "木村", "林",   "斎藤", "清水", "山崎", "森",   "池田", "橋本", "阿部", "石川",
    "山下", "中島", "石井", "小川", "前田", "岡田", "長谷川", "藤田", "後藤", "近藤", "村上", "遠藤", "青木",
    "坂本", "斉藤", "福田", "太田", "西村", "藤井", "金子", "岡本", "藤原", "中野", "三浦", "原田", "中川",
    "松田", "竹内", "小野", "田村", "中山", "和田", "石田", "森田", "上田", "原",   "内田", "柴田", "酒井",
    "宮崎", "横山", "高木", "安藤", "宮本", "大野", "小島", "谷口", "今井", "工藤", "高田", "増田", "丸山",
    "杉山", "村田", "大塚", "新井", "小山", "平野", "藤本", "河野", "上野", "野口", "武田", "松井", "千葉",
    "岩崎", "菅原", "木下", "久保", "佐野", "野村", "松尾", "市川", "菊地", "杉本", "古川", "大西",
};
static_assert(std::size(kCommonSurnames) == 103);

QString glyphs(const SearchOutcome &o)
{
    QString s;
    for (const GlyphEntry &e : o.entries)
        s += e.glyph.isEmpty() ? QString() : QString::fromUcs4(&e.base, 1);
    return s;
}
}

class FullDatabaseReadings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        data.open(FullDatabasePath());
        records = std::make_unique<RecordList>(&data.database());
        records->open(RecordOrder::CodePoint);
    }
    SearchOutcome search(const QString &typed, TextReading reading = TextReading::Chosen)
    {
        SearchKey key = ParseSearchKey(NormalizeSearchText(typed));
        key.words = LatinWords(typed).value_or(QStringList{});
        return Search(key, {}, data, *records, reading);
    }
    // The outcome reached with at most one offer run (the F3 key), and how
    // many it took; nullopt when neither shows the reading.
    std::optional<std::pair<SearchOutcome, int>> reach(const QString &typed, TextReading wanted)
    {
        const SearchOutcome first = search(typed);
        const bool isWanted = wanted == TextReading::Characters ? first.matched.startsWith(u("文字ごと"))
                                                                : first.matched.startsWith(u("部品"));
        if (isWanted || (wanted == TextReading::Characters && typed.toUcs4().size() == 1 && first.kind == SearchOutcome::Kind::Family))
            return std::pair{first, 0};
        if (!first.offer || first.offer->reading != wanted)
            return std::nullopt;
        return std::pair{search(first.offer->text, first.offer->reading), 1};
    }
    CharacterData data;
    std::unique_ptr<RecordList> records;
};

// Each surname shows each character's family, not a component list: all of
// them at once, where before 35 were components.
TEST_F(FullDatabaseReadings, EveryCommonSurnameReachesItsFamilies)
{
    int atOnce = 0;
    for (const char *name : kCommonSurnames) {
        const auto r = reach(u(name), TextReading::Characters);
        ASSERT_TRUE(r) << name << ": " << search(u(name)).matched.toStdString();
        EXPECT_EQ(r->first.kind, SearchOutcome::Kind::Family) << name;
        // every character's family is there
        for (const uint c : u(name).toUcs4())
            if (c != 0x3005)
                EXPECT_TRUE(glyphs(r->first).contains(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1)))
                    << name;
        atOnce += r->second == 0;
    }
    EXPECT_EQ(atOnce, 103);
}

// The component examples the README gives reach their lists in one key at most.
TEST_F(FullDatabaseReadings, ReadmeComponentExamplesReachTheirLists)
{
    const std::pair<const char *, const char *> cases[] = {
        {"木寸", "村"}, {"氵可", "河"}, {"木木", "林森"}, {"水可", "河"}, {"金同", "銅"}, {"艸化", "花"},
        {"艹化", "花"}, {"⽔可", "河"}, {"⺡可", "河"}, {"日月", "廟"}, {"木木木", "糜"},
    };
    for (const auto &[typed, found] : cases) {
        const auto r = reach(u(typed), TextReading::Components);
        ASSERT_TRUE(r) << typed;
        EXPECT_EQ(r->first.kind, SearchOutcome::Kind::ResultList) << typed;
        EXPECT_TRUE(r->first.matched.startsWith(u("部品"))) << typed;
        for (const uint c : u(found).toUcs4())
            EXPECT_TRUE(glyphs(r->first).contains(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1)))
                << typed << " lists no " << found;
        // and the offer leads back where there is a name
        if (r->second == 1) {
            ASSERT_TRUE(r->first.offer) << typed;
            EXPECT_EQ(r->first.offer->reading, TextReading::Characters) << typed;
        }
    }
}

// 土口 holds no 吉; the loose search, offered, does.
TEST_F(FullDatabaseReadings, LookAlikePartsAreOfferedNeverMixedIn)
{
    const SearchOutcome strict = search(u("土口"), TextReading::Components);
    EXPECT_FALSE(glyphs(strict).contains(u("吉")));
    const SearchOutcome loose = search(u("土口"), TextReading::LookAlikes);
    EXPECT_TRUE(glyphs(loose).contains(u("吉")));
    EXPECT_TRUE(loose.matched.startsWith(u("似た部品")));
    // few or none strict: the loose search is offered beside the components
    const SearchOutcome few = search(u("⺡未木"));
    ASSERT_TRUE(few.offer);
    EXPECT_EQ(few.offer->reading, TextReading::LookAlikes);
    EXPECT_GT(search(few.offer->text, few.offer->reading).count(), few.count());
}

TEST_F(FullDatabaseReadings, EnglishWordsFindTheirCharactersFirst)
{
    const SearchOutcome cat = search(u("cat"));
    ASSERT_FALSE(cat.entries.empty());
    EXPECT_EQ(glyphs(cat).left(1), u("猫"));
    EXPECT_EQ(cat.matched, u("意味 cat"));
    const SearchOutcome village = search(u("village"));
    ASSERT_FALSE(village.entries.empty());
    EXPECT_EQ(glyphs(village).left(1), u("村"));
    // a code reading wins where there is one: FACE is U+FACE
    EXPECT_NE(search(u("face")).matched.left(2), u("意味"));
}
