// The other addresses of a glyph: the kana swap, the reading of codes, the
// fallback search and the information of one glyph, on a fixture and on the
// full default database.
#include "addressdata.h"
#include "addresssearch.h"
#include "dbformat.h"
#include "fixturedb.h"
#include "sqlrows.h"
#include "searchkey.h"

#include <gtest/gtest.h>

namespace {
// The literals here hold kana, kanji and selectors as UTF-8 bytes, so they are decoded explicitly.
// The pointer carries no length, so a text ends at its first zero byte.
QString u(const char *s) { return QString::fromUtf8(s); }

// Text for failure messages, such as "list MJ026190 MJ026191". It takes the optional itself, so an
// assertion can stream it on a miss as well as on a hit.
std::string describe(const std::optional<AddressHit> &hit)
{
    if (!hit)
        return "nothing";
    return std::string(hit->kind == AddressHit::Kind::FamilyAt ? "family at " : "list ") +
           hit->mjCodes.join(QLatin1Char(' ')).toStdString();
}
}

// ---------------------------------------------------------------- kana swap

struct SwapCase {
    // The name becomes the last part of the generated test name, so it has to be unique in its
    // table and made of ASCII letters, digits or underscores.
    const char *name, *in, *out;
};
// GoogleTest finds this overload by the argument's type and prints the parameter with it, which
// keeps the kana legible in a failure.
void PrintTo(const SwapCase &c, std::ostream *os) { *os << c.in << " -> " << c.out; }
class SwapKana : public ::testing::TestWithParam<SwapCase> {};
TEST_P(SwapKana, GivesTheOtherScript)
{
    EXPECT_EQ(swapKanaScript(u(GetParam().in)), u(GetParam().out));
}
// The swap cannot always be undone. ムー becomes むう because hiragana writes the long vowel out, and
// swapping back gives ムウ. After ン or ッ there is no vowel to write, so the mark stays. ㇰ likewise
// turns into an ordinary く, whose katakana is ク.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapKana,
    ::testing::Values(SwapCase{"HiraganaToKatakana", "へん", "ヘン"}, SwapCase{"KatakanaToHiragana", "マナブ", "まなぶ"},
                      SwapCase{"SmallKanaStaySmall", "きょうっ", "キョウッ"},
                      SwapCase{"SmallKatakanaStaySmall", "ジャァヵ", "じゃぁゕ"},
                      SwapCase{"VoicedAndSemiVoiced", "ぱぴぶゔ", "パピブヴ"},
                      SwapCase{"LongMarkStaysAfterNewKatakana", "めーとる", "メートル"},
                      SwapCase{"LongMarkBecomesTheVowelInHiragana", "ムーカーキーケーコー", "むうかあきいけえこう"},
                      SwapCase{"LongMarkAfterNOrSokuonStays", "ンーッー", "んーっー"},
                      SwapCase{"LongMarkAfterNonKanaStays", "Aー", "Aー"},
                      SwapCase{"IterationMarks", "ゝゞヽヾ", "ヽヾゝゞ"},
                      SwapCase{"SmallKatakanaExtensionsBecomeHiragana", "ㇰㇿ", "くろ"},
                      SwapCase{"MixedScriptsSwapEach", "へンな", "ヘんナ"},
                      SwapCase{"WildcardsAndKanjiUntouched", "%か_木", "%カ_木"},
                      SwapCase{"NoKanaUnchanged", "木12", "木12"}, SwapCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------- reading of codes

struct CodeCase {
    const char *name, *typed;
    // Every meaning the text can have, in the order the parser must give them; an empty list means
    // the text is no code.
    std::vector<CodeQuery> expect;
};
void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.typed; }
class CodeReading : public ::testing::TestWithParam<CodeCase> {};
// Whole lists are compared, so an extra query, a missing one or a different order fails as surely
// as a wrong code.
TEST_P(CodeReading, FindsEveryKindTheTextCanBe)
{
    // The search passes the text as the prepared search box holds it.
    EXPECT_EQ(parseCodeQueries(NormalizeSearchText(u(GetParam().typed))), GetParam().expect);
}
using K = CodeKind;
// For bare digits the length decides: six can be koseki and daikanwa, eight are toki, seven are
// nothing, and a leading zero rules out daikanwa. Naming a kind shuts out the others and allows
// short forms, which are padded: 戸籍 1340 gives 001340 and 登記 445000 gives 00445000. Expected codes
// are in the canonical spelling, so j+5c30 gives J+5C30 and 1-1-5 gives 1-01-05.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeReading,
    ::testing::Values(
        CodeCase{"SixDigitsAreKosekiAndDaikanwa", "445000", {{K::Koseki, "445000"}, {K::Daikanwa, "445000"}}},
        CodeCase{"LeadingZeroIsNoDaikanwaNumber", "001340", {{K::Koseki, "001340"}}},
        CodeCase{"EightDigitsAreToki", "00445000", {{K::Toki, "00445000"}}},
        CodeCase{"ShortNumberIsDaikanwa", "7594", {{K::Daikanwa, "7594"}}},
        CodeCase{"DaikanwaSupplement", "補611", {{K::Daikanwa, "補611"}}},
        CodeCase{"DaikanwaPrimes", "11606'", {{K::Daikanwa, "11606'"}}},
        CodeCase{"DaikanwaTypographicPrime", "11606′", {{K::Daikanwa, "11606'"}}},
        CodeCase{"JukiWithPlus", "J+9089", {{K::Juki, "J+9089"}}},
        CodeCase{"JukiWithoutPlus", "J9089", {{K::Juki, "J+9089"}}},
        CodeCase{"JukiLowerCase", "j+5c30", {{K::Juki, "J+5C30"}}},
        CodeCase{"JukiFullWidth", "Ｊ＋９０８９", {{K::Juki, "J+9089"}}},
        CodeCase{"NyukanWithPrefix", "0x5063", {{K::NyukanSeiji, "0x5063"}, {K::NyukanGaiji, "0x5063"}}},
        CodeCase{"NyukanFiveDigits", "0x2000b", {{K::NyukanSeiji, "0x2000B"}, {K::NyukanGaiji, "0x2000B"}}},
        CodeCase{"JisX0213", "1-78-21", {{K::JisX0213, "1-78-21"}}},
        CodeCase{"JisX0213Unpadded", "1-1-5", {{K::JisX0213, "1-01-05"}}},
        CodeCase{"JisX0213WithLongMarks", "１ー７８ー２１", {{K::JisX0213, "1-78-21"}}},
        CodeCase{"JisX0213OutOfRange", "3-78-21", {}},
        CodeCase{"JisX0212", "16-01", {{K::JisX0212, "16-01"}}},
        CodeCase{"KosekiNamed", "戸籍 001340", {{K::Koseki, "001340"}}},
        CodeCase{"KosekiNamedPadded", "戸籍統一文字番号：1340", {{K::Koseki, "001340"}}},
        CodeCase{"TokiNamed", "登記 445000", {{K::Toki, "00445000"}}},
        CodeCase{"JukiNamed", "住基 J+5C30", {{K::Juki, "J+5C30"}}},
        CodeCase{"JukiNamedBareHex", "住基ネット 5c30", {{K::Juki, "J+5C30"}}},
        CodeCase{"NyukanNamedBothKinds", "入管 5063", {{K::NyukanSeiji, "0x5063"}, {K::NyukanGaiji, "0x5063"}}},
        CodeCase{"NyukanGaijiNamed", "入管外字 E578", {{K::NyukanGaiji, "0xE578"}}},
        CodeCase{"JisX0213Named", "JIS X 0213 1-78-21", {{K::JisX0213, "1-78-21"}}},
        CodeCase{"JisX0212Named", "X0212 16-1", {{K::JisX0212, "16-01"}}},
        CodeCase{"DaikanwaNamed", "大漢和 7594", {{K::Daikanwa, "7594"}}},
        CodeCase{"NamedKindTakesNoOther", "大漢和 445000", {{K::Daikanwa, "445000"}}},
        CodeCase{"NamedKindWithBadCode", "戸籍 12345678", {}}, CodeCase{"SevenDigitsAreNoCode", "1234567", {}},
        CodeCase{"ReadingIsNoCode", "へん", {}}, CodeCase{"CodePointTextIsNoCode", "U+9089", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A typed code point yields only the character it names, not the typed text as well. A single
// character, with or without a selector, is its own candidate, and text of several characters
// yields none.
TEST(AliasCandidates, TheTextAndTheCharacterOfATypedCodePoint)
{
    EXPECT_EQ(aliasCandidates(u("U+FA67")), QStringList{QString(QChar(0xFA67))});
    EXPECT_EQ(aliasCandidates(u("FA67")), QStringList{QString(QChar(0xFA67))});
    EXPECT_EQ(aliasCandidates(QString(QChar(0xFA67))), QStringList{QString(QChar(0xFA67))});
    // This character lies beyond the BMP and takes two UTF-16 units, so it is built with fromUcs4;
    // a single QChar could not hold it.
    EXPECT_EQ(aliasCandidates(u("2F800")), QStringList{QString::fromUcs4(U"\U0002F800", 1)});
    // The base and its selector stay together as one candidate, because the selector is what tells
    // this glyph from others of the same base.
    EXPECT_EQ(aliasCandidates(u("博\U000E010A")), QStringList{u("博\U000E010A")});
    EXPECT_TRUE(aliasCandidates(u("へんな")).isEmpty());
    EXPECT_TRUE(aliasCandidates(u("110000")).isEmpty()); // beyond Unicode
    EXPECT_TRUE(aliasCandidates(u("D800")).isEmpty());   // a surrogate is no character
}

TEST(ParseComponents, TwoOrMoreIdeographsOrComponentsWithMultiplicity)
{
    // Repeated characters merge into one part with a count, so 木木 is one entry with count 2 and
    // not two entries.
    const auto twice = parseComponents(u("木木"));
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->size(), 1u);
    EXPECT_EQ(twice->front().part, u("木"));
    EXPECT_EQ(twice->front().count, 2);
    // Five characters give five parts: 氵 and its radical form ⺡ are not merged here, although the
    // search for ⺡可 further down does fold them. 𠆢 takes two UTF-16 units yet counts as one part.
    const auto mixed = parseComponents(u("氵可㇒⺡𠆢"));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->size(), 5u);
    // a compatibility ideograph stands for its ideograph
    const auto compat = parseComponents(QString(QChar(0xFA67)) + u("木"));
    ASSERT_TRUE(compat);
    EXPECT_EQ(compat->front().part, u("逸"));
    // One ideograph alone is no component search, and a single kana or digit spoils the whole text
    // instead of being skipped.
    EXPECT_FALSE(parseComponents(u("木")));
    EXPECT_FALSE(parseComponents(u("木か")));
    EXPECT_FALSE(parseComponents(u("木1")));
}

// ------------------------------------------------- the fallback, on a fixture

struct AddressCase {
    const char *name, *typed;
    // Compared only when something is expected; in rows that expect nothing it is just a filler.
    AddressHit::Kind kind;
    QStringList expect; // empty: nothing found
};
void PrintTo(const AddressCase &c, std::ostream *os) { *os << c.typed; }
class FindByOtherAddress : public ::testing::TestWithParam<AddressCase> {
protected:
    // Runs once before the first row, so all rows share one database file built from the three
    // scripts. Each row opens its own connection, and a row that wrote to the file would disturb
    // the later ones.
    static void SetUpTestSuite() { fixture = new FixtureDb({"schema.sql", "search.sql", "addresses.sql"}); }
    static void TearDownTestSuite()
    {
        delete fixture;
        fixture = nullptr;
    }
    // Static because GoogleTest creates a new test object for each row, while the database has to
    // outlive them all.
    static FixtureDb *fixture;
};
FixtureDb *FindByOtherAddress::fixture = nullptr;

TEST_P(FindByOtherAddress, FindsTheGlyphsOfTheAddress)
{
    Database db;
    db.open(fixture->path());
    const AddressCase &c = GetParam();
    // The text goes through the same normalization as in the code reading tests, which is why
    // full-width Ｊ＋９０８９ can be expected to find the same glyph as J+9089.
    const auto hit = findByOtherAddress(NormalizeSearchText(u(c.typed)), db);
    // A row without codes demands no hit at all. It returns here because there is nothing to
    // dereference below.
    if (c.expect.isEmpty()) {
        EXPECT_FALSE(hit) << describe(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, c.kind) << describe(hit);
    // The order counts too, since string lists are compared element by element.
    EXPECT_EQ(hit->mjCodes, c.expect);
}
const auto Family = AddressHit::Kind::FamilyAt, List = AddressHit::Kind::ResultList;
// Part counts are minimums: 木木 finds both MJ014001 and MJ014002, the latter being 森, but 木木木
// leaves only 森. All parts must sit in one character, so 木可 finds nothing although 木寸 and ⺡可 each
// find one. 123456 is read as koseki and as daikanwa and lists a glyph for each; with 大漢和 in front
// only MJ000200 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindByOtherAddress,
    ::testing::Values(
        AddressCase{"CompatibilityIdeograph", "\xEF\xA9\xA7", Family, {"MJ030303"}},
        AddressCase{"CompatibilityCode", "FA67", Family, {"MJ030303"}},
        AddressCase{"CompatibilityUPlusCode", "U+FA67", Family, {"MJ030303"}},
        AddressCase{"CompatibilityLowerCaseCode", "u+fa67", Family, {"MJ030303"}},
        AddressCase{"StandardizedVariant", "逸\xEF\xB8\x81", Family, {"MJ030303"}},
        AddressCase{"DuplicatedIvs", "博\U000E010A", Family, {"MJ059399"}},
        AddressCase{"OtherSelectorOfTheSameBaseIsNoAlias", "博\U000E010B", Family, {}},
        AddressCase{"Koseki", "445000", List, {"MJ026190"}},
        AddressCase{"Toki", "00445000", List, {"MJ026190"}},
        AddressCase{"Juki", "J+9089", List, {"MJ026190"}},
        AddressCase{"JukiWithoutPlusLowerCase", "j9089", List, {"MJ026190"}},
        AddressCase{"JukiFullWidth", "Ｊ＋９０８９", List, {"MJ026190"}},
        AddressCase{"NyukanSeiji", "0x9089", List, {"MJ026190"}},
        AddressCase{"NyukanGaiji", "入管外字E578", List, {"MJ026191"}},
        AddressCase{"JisX0213ListsEveryGlyphOfTheCode", "1-78-21", List, {"MJ026190", "MJ026191"}},
        AddressCase{"DaikanwaSupplement", "補611", List, {"MJ026190"}},
        AddressCase{"DaikanwaPrime", "大漢和 11606'", List, {"MJ026191"}},
        AddressCase{"KosekiNamedReachesANumberThatIsAlsoAnMjCode", "戸籍 001340", List, {"MJ000002"}},
        AddressCase{"NumberOfTwoKindsListsBoth", "123456", List, {"MJ000100", "MJ000200"}},
        AddressCase{"NamedKindListsOnlyThatKind", "大漢和123456", List, {"MJ000200"}},
        AddressCase{"TwiceTheSamePartFindsForestAndGrove", "木木", List, {"MJ014001", "MJ014002"}},
        AddressCase{"TwoParts", "木寸", List, {"MJ013614"}},
        AddressCase{"RadicalFormFoldedOntoItsIdeograph", "⺡可", List, {"MJ015173"}},
        AddressCase{"ThreeTimesOnlyTheForest", "木木木", List, {"MJ014002"}},
        AddressCase{"PartsThatNoCharacterHoldsTogether", "木可", List, {}},
        AddressCase{"APartNoCharacterHolds", "木水", List, {}},
        AddressCase{"CodeOfNoGlyph", "999999", List, {}}, AddressCase{"AReading", "ないよみ", List, {}},
        AddressCase{"NamedKindWithoutCode", "戸籍", List, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain TEST that shares only its name with the class above: it does not derive from it and
// builds its own database, because it needs shrinkmap.sql as well.
TEST(FindByOtherAddress, ShrinkPrefixListsTheGlyphsReducingToTheCharacterByTable)
{
    FixtureDb fixture({"schema.sql", "search.sql", "addresses.sql", "shrinkmap.sql"});
    Database db;
    db.open(fixture.path());
    struct Case {
        const char *typed;
        // Empty means no shrink result. Another kind of hit is tolerated, since 縮退木 is also three
        // ideographs and could be read as components.
        QStringList expect;
    };
    const Case cases[] = {
        {"縮退 辺", {"MJ026190", "MJ026191"}}, {"縮退U+8FBA", {"MJ026190", "MJ026191"}},
        {"縮退 u+8fba", {"MJ026190", "MJ026191"}}, {"縮退8FBA", {"MJ026190", "MJ026191"}},
        {"縮退河", {"MJ059399"}}, {"縮退 邉", {"MJ026190", "MJ026191"}},
        {"縮退", {}}, {"縮退木", {}}, {"縮退 辺辺", {}}, {"縮退U+110000", {}},
    };
    for (const Case &c : cases) {
        // Unlike the table above, the text also passes through ParseSearchKey, so the prefix has
        // to survive that step for the shrink search to see it.
        const auto hit = findByOtherAddress(ParseSearchKey(NormalizeSearchText(u(c.typed))).text, db);
        // Only the start of the matched text shows that the hit came from the shrink map, as an
        // ordinary list has the same kind. The test for a hit comes first so that nothing empty is
        // dereferenced.
        const bool shrink = hit && hit->matched.startsWith(u("縮退先"));
        EXPECT_EQ(shrink ? hit->mjCodes : QStringList(), c.expect) << c.typed << " " << describe(hit);
    }
    const auto hit = findByOtherAddress(u("縮退辺"), db);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, AddressHit::Kind::ResultList);
    // Pins the complete wording: the character with its code point, then the tables and their
    // entries. A change to a label, a number or the separators fails here.
    EXPECT_EQ(hit->matched, u("縮退先 辺 (U+8FBA)：戸籍統一文字情報 親字・正字 1，辞書類等による関連字 1"));
}

TEST(FindByOtherAddressOnAnOlderDatabase, FindsNothingAndSaysWhatNeedsARebuild)
{
    // Without addresses.sql the file reports version 0 and has no address tables. The search must
    // then come back empty instead of failing on a missing table.
    FixtureDb old({"schema.sql", "search.sql"});
    Database db;
    db.open(old.path());
    EXPECT_EQ(db.formatVersion(), 0);
    EXPECT_FALSE(db.hasAddressTables());
    // The samples touch different paths: a bare number, a prefixed code, a compatibility code
    // point, components and a JIS position. They are already in normalized spelling and are passed
    // as they are.
    for (const char *typed : {"445000", "J+9089", "FA67", "木木", "1-78-21"})
        EXPECT_FALSE(findByOtherAddress(u(typed), db)) << typed;
    // The notice has to name what is lacking, here the registry codes and the components, and tell
    // the user to rebuild the database.
    const QString notice = outdatedDatabaseNotice(db);
    EXPECT_TRUE(notice.contains(u("戸籍")));
    EXPECT_TRUE(notice.contains(u("部品")));
    EXPECT_TRUE(notice.contains(u("作り直して")));

    FixtureDb current({"schema.sql", "search.sql", "addresses.sql"});
    Database now;
    now.open(current.path());
    // The middle stage: the address tables are there but the shrink map is not, so this version is
    // checked against its own constant and not against the newest one.
    EXPECT_EQ(now.formatVersion(), kAddressTablesVersion);
    EXPECT_TRUE(now.hasAddressTables());
    // only what the file lacks: the shrink map
    const QString shrinkOnly = outdatedDatabaseNotice(now);
    EXPECT_FALSE(shrinkOnly.contains(u("部品")));
    EXPECT_TRUE(shrinkOnly.contains(u("縮退")));
    EXPECT_TRUE(shrinkOnly.contains(u("作り直して")));

    FixtureDb newest({"schema.sql", "search.sql", "addresses.sql", "shrinkmap.sql"});
    Database full;
    full.open(newest.path());
    // All four scripts together must reach the newest version. Raising kDatabaseFormatVersion
    // therefore calls for a fixture script that raises the stored version too, or this line fails.
    EXPECT_EQ(full.formatVersion(), kDatabaseFormatVersion);
    EXPECT_TRUE(outdatedDatabaseNotice(full).isEmpty());
}

// False is a promise that a search would find nothing, while true only means that it might.
// Whatever cannot be settled by looking up one whole reading must therefore give true.
TEST(ReadingMayMatch, FalseOnlyForAWholeReadingThatIsNowhere)
{
    FixtureDb current({"schema.sql", "search.sql", "addresses.sql"});
    Database db;
    db.open(current.path());
    const auto R = ReadingScope::Readings, RN = ReadingScope::ReadingsAndRadicalNames;
    struct Case {
        const char *name, *reading;
        ReadingScope scope;
        bool may;
    };
    // The fixture holds ヘン but not へん, so the scripts are kept apart. きへん is known only as a
    // radical name, so its answer depends on the scope. Wildcards, a dotted pair and an empty text
    // are not single whole readings and give true.
    const Case cases[] = {
        {"a reading", "ヘン", R, true},
        {"a reading in the other script", "へん", R, false},
        {"a radical name among readings", "きへん", R, false},
        {"a radical name with radical names", "きへん", RN, true},
        {"ASCII case ignored as LIKE does", "POUND", R, true},
        {"percent wildcard", "へ%", R, true},
        {"underscore wildcard", "へ_", R, true},
        {"two readings with their dot", "ヘン・あたり", R, true},
        {"empty", "", R, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readingMayMatch(db, QString::fromUtf8(c.reading), c.scope), c.may) << c.name;
    FixtureDb old({"schema.sql", "search.sql"});
    Database older;
    older.open(old.path());
    // The same へん gave false above. A file without the address tables has nothing to rule it out
    // with, so the answer falls back to true.
    EXPECT_TRUE(readingMayMatch(older, u("へん"), R));
}

// ------------------------------------------------------ one glyph's story

class GlyphInfoTest : public ::testing::Test {
protected:
    // Declared before db, so it is destroyed after it and the connection goes away before the file
    // it reads. Each test gets a fresh pair.
    FixtureDb fixture{"schema.sql", "search.sql", "addresses.sql"};
    Database db;
    void SetUp() override { db.open(fixture.path()); }
};

// Values the database does not have must be unset, not empty texts or zeros. Comparing an unset
// optional with a value is simply false, so the EXPECT_EQ lines check presence as well and need no
// dereference.
TEST_F(GlyphInfoTest, EveryKnownValueAndNoEmptyOnes)
{
    const auto g = glyphInfo(db, u("MJ026190"));
    ASSERT_TRUE(g);
    // The glyph carries its selector, while the code point names the base alone; the selector
    // stands apart as bare hexadecimal without U+.
    EXPECT_EQ(g->glyph, u("邉\U000E010F"));
    EXPECT_EQ(g->codePoint, u("U+9089"));
    EXPECT_EQ(g->selector, u("E010F"));
    EXPECT_EQ(g->koseki, u("445000"));
    EXPECT_EQ(g->toki, u("00445000"));
    EXPECT_EQ(g->juki, u("J+9089"));
    EXPECT_EQ(g->nyukanSeiji, u("0x9089"));
    EXPECT_FALSE(g->nyukanGaiji);
    EXPECT_EQ(g->jisX0213, u("1-78-21"));
    EXPECT_FALSE(g->jisX0212);
    EXPECT_EQ(g->daikanwa, u("補611"));
    EXPECT_EQ(g->nihongoKanjiJiten, 12705);
    EXPECT_EQ(g->shinDaijiten, 17314);
    EXPECT_FALSE(g->daijigen);
    EXPECT_EQ(g->daikangorin, 11667);
    EXPECT_FALSE(g->compatibilityIdeograph);
    // Stops the test on a wrong size, because the indexing below is unchecked. The radical the
    // glyph is filed under comes first, and further ones follow with filedUnder false.
    ASSERT_EQ(g->radicals.size(), 2u);
    EXPECT_EQ(g->radicals[0].number, 162);
    EXPECT_EQ(g->radicals[0].character, u("辵"));
    EXPECT_EQ(g->radicals[0].innerStrokes, 15);
    EXPECT_TRUE(g->radicals[0].filedUnder);
    EXPECT_EQ(g->radicals[1].number, 85);
    EXPECT_EQ(g->radicals[1].character, u("水"));
    EXPECT_FALSE(g->radicals[1].filedUnder);
    EXPECT_EQ(g->totalStrokes, 18);
    EXPECT_EQ(g->readings, (QStringList{u("ヘン"), u("あたり")}));
    EXPECT_FALSE(g->kanjiPolicy);
    EXPECT_EQ(g->meaning, u("edge, margin, side, border"));
    EXPECT_EQ(g->description, u("⿺辶𮍛"));
    EXPECT_EQ(g->components.size(), 2u);
    // The fixture holds just two glyphs of this family; the full database gives 16 for the same
    // glyph.
    EXPECT_EQ(g->familySize, 2);
    EXPECT_FALSE(g->variantCount);
    EXPECT_EQ(g->version, u("1"));
    EXPECT_EQ(g->note, u("MJ026190・MJ026191は同一字形"));
    EXPECT_FALSE(g->hentaigana);
    EXPECT_FALSE(g->kanaSource);
}

TEST_F(GlyphInfoTest, ComponentsCountedOldNewPartnerAndVariants)
{
    const auto forest = glyphInfo(db, u("MJ014002"));
    ASSERT_TRUE(forest);
    // Fatal on purpose, as front() of an empty list is undefined.
    ASSERT_FALSE(forest->components.empty());
    EXPECT_EQ(forest->components.front().part, u("十")); // the most frequent first
    EXPECT_EQ(forest->components.front().count, 3);
    EXPECT_EQ(forest->kanjiPolicy, u("常用漢字"));
    EXPECT_FALSE(forest->selector);
    EXPECT_TRUE(forest->partners.empty());
    const auto learn = glyphInfo(db, u("MJ006930"));
    ASSERT_TRUE(learn);
    ASSERT_EQ(learn->partners.size(), 1u);
    // The role describes the partner and not the glyph asked about: 學 is the old form belonging to
    // MJ006930.
    EXPECT_EQ(learn->partners[0].role, FormPartner::Role::OldForm);
    EXPECT_EQ(learn->partners[0].character, u("學"));
    EXPECT_EQ(learn->variantCount, 1);
    const auto compat = glyphInfo(db, u("MJ030303"));
    ASSERT_TRUE(compat);
    // The same two addresses by which the fallback search reaches MJ030303 are reported back here,
    // so both directions agree.
    EXPECT_EQ(compat->compatibilityIdeograph, QString(QChar(0xFA67)));
    EXPECT_EQ(compat->standardizedVariant, u("逸\xEF\xB8\x81"));
    ASSERT_EQ(compat->radicals.size(), 1u); // no MJ list in the fixture: the record's radical
    EXPECT_FALSE(compat->radicals[0].innerStrokes);
    const auto strokeless = glyphInfo(db, u("MJ059399"));
    ASSERT_TRUE(strokeless);
    ASSERT_EQ(strokeless->radicals.size(), 1u);
    // An unknown stroke count is left unset and is not given as 0, which could be taken for a
    // radical with no further strokes.
    EXPECT_FALSE(strokeless->radicals[0].innerStrokes);
    EXPECT_FALSE(strokeless->readings.size());
}

// A hentaigana is described by its source kanji and sound values and has no radicals, so code that
// takes the first radical must check for one.
TEST_F(GlyphInfoTest, HentaiganaHasItsSourceKanjiAndSoundValues)
{
    const auto g = glyphInfo(db, u("MJ090023"));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->hentaigana);
    EXPECT_EQ(g->codePoint, u("U+1B017"));
    EXPECT_EQ(g->kanaSource, u("加"));
    EXPECT_EQ(g->koseki, u("900230"));
    EXPECT_EQ(g->soundValues, QStringList{u("か")});
    EXPECT_TRUE(g->radicals.empty());
    // A code that is in no table gives an empty result, not a record full of blanks.
    EXPECT_FALSE(glyphInfo(db, u("MJ999999")));
}

// With only the older tables the basic facts still come back: glyph, readings, the record's own
// radical and a family of one. What the newer tables would supply stays unset or empty.
TEST(GlyphInfoOnAnOlderDatabase, WhatTheFiveTablesHold)
{
    FixtureDb old({"schema.sql", "search.sql"});
    Database db;
    db.open(old.path());
    const auto g = glyphInfo(db, u("MJ014002"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->glyph, u("森"));
    EXPECT_EQ(g->readings, (QStringList{u("シン"), u("もり")}));
    ASSERT_EQ(g->radicals.size(), 1u);
    EXPECT_EQ(g->radicals[0].number, 75);
    EXPECT_EQ(g->radicals[0].character, u("木"));
    EXPECT_FALSE(g->radicals[0].innerStrokes);
    EXPECT_FALSE(g->koseki);
    EXPECT_FALSE(g->meaning);
    EXPECT_TRUE(g->components.empty());
    EXPECT_EQ(g->familySize, 1);
}

// -------------------------------------------- the full default database

class FullDatabaseAddresses : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = FullDatabasePath();
        // Skipping in SetUp also keeps the test body from running, so no test queries a database
        // that was never opened.
        if (path.isEmpty())
            GTEST_SKIP() << "default database not built";
        db.open(path);
    }
    std::optional<AddressHit> find(const QString &typed) { return findByOtherAddress(NormalizeSearchText(typed), db); }
    QString ucsOf(const QString &mj)
    {
        return SelectText(db, "select ucs from mj where MJcode=:Val1", {{"Val1", mj}});
    }
    Database db;
};

TEST_F(FullDatabaseAddresses, RegistryCodesOfOneGlyph)
{
    // Seven spellings of registry codes must each lead to this one glyph and no other.
    for (const char *typed : {"445000", "00445000", "J+9089", "j9089", "住基 J+9089", "補611", "戸籍 445000"}) {
        const auto hit = find(u(typed));
        ASSERT_TRUE(hit) << typed;
        EXPECT_EQ(hit->kind, AddressHit::Kind::ResultList) << typed;
        EXPECT_EQ(hit->mjCodes, QStringList{u("MJ026190")}) << typed;
    }
    const auto jis = find(u("1-78-21"));
    ASSERT_TRUE(jis);
    // A plane, row and cell can belong to several glyphs: six here, against two in the fixture,
    // all of them forms of U+9089.
    EXPECT_EQ(jis->mjCodes.size(), 6);
    for (const QString &mj : jis->mjCodes)
        EXPECT_EQ(ucsOf(mj), u("U+9089")) << mj.toStdString();
    EXPECT_EQ(jis->mjCodes.value(0), u("MJ026190")); // the exact glyph leads the family order
    const auto dkw = find(u("大漢和 7594"));
    ASSERT_TRUE(dkw);
    EXPECT_EQ(dkw->mjCodes, QStringList{u("MJ010321")});
    // The kind is named because, as the fixture table has it, the bare number is also an MJ code.
    const auto koseki = find(u("戸籍 001340"));
    ASSERT_TRUE(koseki);
    EXPECT_EQ(koseki->mjCodes, QStringList{u("MJ000002")});
}

TEST_F(FullDatabaseAddresses, CompatibilityFormsAndDuplicatedIvs)
{
    for (const QString &typed : {u("U+FA67"), u("FA67"), QString(QChar(0xFA67)), u("逸\xEF\xB8\x81")}) {
        const auto hit = find(typed);
        ASSERT_TRUE(hit) << typed.toStdString();
        EXPECT_EQ(hit->kind, AddressHit::Kind::FamilyAt);
        EXPECT_EQ(hit->mjCodes, QStringList{u("MJ030303")}) << typed.toStdString();
    }
    const auto dup = find(u("博\U000E010A"));
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->mjCodes, QStringList{u("MJ059399")});
    // U+FA27 (﨧) is an ideograph of its own with MJ glyphs: the code search
    // finds it before any fallback runs.
    EXPECT_EQ(ucsOf(u("MJ030237")), u("U+FA27"));
}

TEST_F(FullDatabaseAddresses, ComponentsInStrokeOrder)
{
    // The default glyph of a character, looked up in the database so that the test does not depend
    // on fixed MJ codes.
    auto defaultOf = [this](const char *ch) {
        return SelectText(db, "select MJcode from basechar where font=:Val1", {{"Val1", u(ch)}});
    };
    const auto twoTrees = find(u("木木"));
    ASSERT_TRUE(twoTrees);
    EXPECT_TRUE(twoTrees->mjCodes.contains(defaultOf("林")));
    EXPECT_TRUE(twoTrees->mjCodes.contains(defaultOf("森")));
    // Meaningful only after the two checks above: indexOf gives -1 for a missing code, which would
    // pass as coming first. 林 has 8 strokes and 森 has 12.
    EXPECT_LT(twoTrees->mjCodes.indexOf(defaultOf("林")), twoTrees->mjCodes.indexOf(defaultOf("森")));
    const auto village = find(u("木寸"));
    ASSERT_TRUE(village);
    EXPECT_TRUE(village->mjCodes.contains(defaultOf("村")));
    const auto river = find(u("氵可"));
    ASSERT_TRUE(river);
    EXPECT_TRUE(river->mjCodes.contains(defaultOf("河")));
    // stroke count never falls along the list
    int last = 0;
    for (const QString &mj : village->mjCodes) {
        const int k = SelectText(db, "select kakusu from mj where MJcode=:Val1", {{"Val1", mj}}).toInt();
        // Equal counts are allowed, since many characters share a stroke count.
        EXPECT_LE(last, k) << mj.toStdString();
        last = k;
    }
}

TEST_F(FullDatabaseAddresses, TheOtherKanaScriptFindsAReading)
{
    const QString swapped = swapKanaScript(u("へん"));
    ASSERT_EQ(swapped, u("ヘン"));
    // Readings are stored with a dot on both sides, so the pattern %・ヘン・% matches ヘン as a whole
    // reading and not as part of a longer one.
    const auto withReading = [this](const QString &reading) {
        return SelectRows(db, "select * from mj where yomi like :Val1 order by kakusu ",
                          {{"Val1", u("%・") + reading + u("・%")}})
            .size();
    };
    EXPECT_GT(withReading(swapped), withReading(u("へん")));
    // the index says so without the scan, both ways
    EXPECT_FALSE(readingMayMatch(db, u("へん"), ReadingScope::Readings));
    EXPECT_TRUE(readingMayMatch(db, swapped, ReadingScope::Readings));
    // A reading with a long mark must be found in the index as it is written.
    EXPECT_TRUE(readingMayMatch(db, u("メートル"), ReadingScope::Readings));
    EXPECT_FALSE(readingMayMatch(db, u("ないよみ"), ReadingScope::ReadingsAndRadicalNames));
}

TEST_F(FullDatabaseAddresses, RadicalsAgreeWithUnihanWhereMjListsIt)
{
    // 集 under 隹 (172), 化 under 匕 (21), 全 under 入 (11); every radical
    // MJ lists stays in the information.
    for (const auto &[ucs, radical] : {std::pair{"U+96C6", 172}, {"U+5316", 21}, {"U+5168", 11}}) {
        const auto rows = SelectRows(db, "select * from mj where ucs=:Val1 order by ivs", {{"Val1", u(ucs)}});
        // Stops before rows[0] is read if the character is missing.
        ASSERT_GT(rows.size(), 0u) << ucs;
        const QString mj = rows[0].text(QStringLiteral("MJcode"));
        EXPECT_EQ(rows[0].integer(QStringLiteral("busyuNo")), radical) << ucs;
        const auto info = glyphInfo(db, mj);
        ASSERT_TRUE(info);
        // The record names one main radical; at least one more must survive in the information, so
        // a correction of the main one may not drop the others.
        EXPECT_GE(info->radicals.size(), 2u) << ucs;
    }
    const auto hen = glyphInfo(db, u("MJ026190"));
    ASSERT_TRUE(hen);
    EXPECT_EQ(hen->koseki, u("445000"));
    EXPECT_EQ(hen->juki, u("J+9089"));
    EXPECT_EQ(hen->meaning, u("edge, margin, side, border"));
    EXPECT_EQ(hen->familySize, 16);
}

// A stroke is no radical's form (𡿨 is no 巛, 乛 and 𠃌 no 乙) unless a source
// calls it the same character (the koseki register pairs 乚 with 乙); 西 is
// drawn otherwise than 襾, so the characters that hold 西 hold no 襾.
TEST_F(FullDatabaseAddresses, StrokesAndOwnShapesAreNoRadicalForms)
{
    // All characters whose default glyph is in the result, joined into one text. The codes are
    // passed as one JSON array, such as ["MJ014001","MJ014002"], so a single bound parameter
    // serves a list of any length.
    auto chars = [this](const char *typed) {
        const auto hit = find(u(typed));
        if (!hit)
            return QString();
        return SelectText(db, "select group_concat(font, '') from basechar where MJcode in "
                              "(select value from json_each(:Val1))",
                          {{"Val1", u("[\"") + hit->mjCodes.join(u("\",\"")) + u("\"]")}});
    };
    // For each search, a character that must not be found and one that must still be. The second
    // guards against mending a false match by losing true ones.
    const struct {
        const char *typed, *never, *still;
    } cases[] = {
        {"川頁", "頫", "順"}, {"辶巛", "逃", "巡"}, {"巛水", "洮", "汌"},
        {"乛亅", "扎", "了"}, {"人襾", "偤", "価"}, {"乙子", "", "乳"}, {"臼子", "", "學"},
    };
    for (const auto &c : cases) {
        const QString found = chars(c.typed);
        // Rows without a forbidden character skip this check, because contains() is true for an
        // empty text.
        if (*c.never)
            EXPECT_FALSE(found.contains(u(c.never))) << c.typed << " finds " << c.never;
        EXPECT_TRUE(found.contains(u(c.still))) << c.typed << " lost " << c.still;
    }
    const auto formsOf = [this](const char *form) {
        // Forms are stored as code point numbers. toUcs4 is needed because 𡿨 and 𠃌 lie beyond the
        // BMP, where the first QChar would be only half a surrogate pair.
        return SelectRows(db, "select part from partform where form=:Val1", {{"Val1", qint64(u(form).toUcs4().value(0))}})
            .size();
    };
    for (const char *own : {"𡿨", "乛", "𠃌", "西"})
        EXPECT_EQ(formsOf(own), 0u) << own;
    // Exactly one part each: none would lose the form, and two would make it ambiguous.
    EXPECT_EQ(formsOf("乚"), 1u);
    EXPECT_EQ(formsOf("覀"), 1u);
    EXPECT_EQ(formsOf("氵"), 1u);
}
