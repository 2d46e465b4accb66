// Texts that leave the program, and the variant collection.
#include "collect.h"
#include "copytext.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {
TFontInfo glyph(const char *ucs, const char *ivs)
{
    TFontInfo e;
    e.ucs = QString::fromLatin1(ucs);
    e.ivs = QString::fromLatin1(ivs);
    return e;
}
const QString kGlyph = QString::fromUtf8("辻\U000E0100");
}

TEST(CodeToCharRef, KeepsStoredDigits)
{
    EXPECT_EQ(CodeToCharRef("$8FBB"), QStringLiteral("&#x8FBB;"));
    EXPECT_EQ(CodeToCharRef("$E0100"), QStringLiteral("&#xE0100;"));
    EXPECT_EQ(CodeToCharRef("$e0100"), QStringLiteral("&#xe0100;"));
}

struct CopyCase {
    const char *name;
    TGlyphList list;
    std::optional<int> current;
    bool all, refs, base;
    QString expect;
};
class CopyTable : public ::testing::TestWithParam<CopyCase> {};
TEST_P(CopyTable, Text)
{
    const auto &c = GetParam();
    QStringList cells;
    for (size_t i = 0; i < c.list.size(); ++i)
        cells << kGlyph;
    const QString got = c.base ? BaseCopyText(c.list, c.current, c.all, c.refs)
                               : SelectedCopyText(c.list, cells, c.current, c.all, c.refs);
    EXPECT_EQ(got, c.expect);
}
INSTANTIATE_TEST_SUITE_P(Cases, CopyTable,
    ::testing::Values(
        CopyCase{"BasePlainAll", {glyph("$8FBB", "$0"), glyph("$8FBB", "$0"), glyph("$8FBB", "$0")}, 0, true, false, true,
                 QStringLiteral("辻辻辻")},
        CopyCase{"SelectedRefs", {glyph("$8FBB", "$E0100")}, 0, false, true, false, QStringLiteral("&#x8FBB;&#xE0100;")},
        CopyCase{"SelectedRefsNoSelector", {glyph("$8FBB", "$0")}, 0, false, true, false, QStringLiteral("&#x8FBB;")},
        CopyCase{"SelectedRefsTrimmed", {glyph("$8FBB", "$0 ")}, 0, false, true, false, QStringLiteral("&#x8FBB;")},
        CopyCase{"BaseRefsAll", {glyph("$8FBB", "$0"), glyph("$9089", "$E010F")}, 1, true, true, true,
                 QStringLiteral("&#x8FBB;&#x9089;")},
        CopyCase{"BasePlainBeyondBmp", {glyph("$20B9F", "$0")}, 0, false, false, true, QString::fromUtf8("𠮟")},
        CopyCase{"BaseOfNoCode", {glyph("$0", "$0")}, 0, false, false, true, QString()},
        CopyCase{"NoCurrent", {glyph("$8FBB", "$0")}, std::nullopt, false, false, false, QString()},
        CopyCase{"SelectedPlainAll", {glyph("$8FBB", "$E0100"), glyph("$8FBB", "$E0100")}, 0, true, false, false,
                 kGlyph + kGlyph},
        CopyCase{"SelectedRefsAll", {glyph("$8FBB", "$E0100"), glyph("$9089", "$0")}, 0, true, true, false,
                 QStringLiteral("&#x8FBB;&#xE0100;&#x9089;")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CopyText, CodeThatIsNotANumberThrows)
{
    EXPECT_THROW(BaseCopyText({glyph("$XYZ", "$0")}, 0, false, false), CodeError);
}

TEST(DoubleClickAction, ModifierTable)
{
    using A = DblClickAction;
    struct Case {
        bool alt, shift, ctrl;
        A action;
    };
    for (const Case c : {Case{true, true, true, A::Nothing}, Case{true, false, false, A::Unihan},
                         Case{true, true, false, A::Wiktionary}, Case{true, false, true, A::Chise},
                         Case{false, true, true, A::InsertReferences}, Case{false, true, false, A::InsertReferences},
                         Case{false, false, true, A::InsertBase}, Case{false, false, false, A::InsertGlyph}})
        EXPECT_EQ(DoubleClickAction(c.alt, c.shift, c.ctrl), c.action) << c.alt << c.shift << c.ctrl;
}

TEST(LookupURL, Addresses)
{
    const LookupBases b;
    EXPECT_EQ(LookupURL(DblClickAction::Unihan, glyph("$20B9F", "$0"), b),
              QStringLiteral("https://www.unicode.org/cgi-bin/GetUnihanData.pl?codepoint=20B9F"));
    EXPECT_EQ(LookupURL(DblClickAction::Wiktionary, glyph("$8FBB", "$0"), b), QStringLiteral("https://ja.wiktionary.org/wiki/辻"));
    EXPECT_EQ(LookupURL(DblClickAction::Chise, glyph("$8FBB", "$0"), b),
              QStringLiteral("https://www.chise.org/est/view/character/%E8%BE%BB"));
    EXPECT_EQ(LookupURL(DblClickAction::Chise, glyph("$20B9F", "$0"), b),
              QStringLiteral("https://www.chise.org/est/view/character/%F0%A0%AE%9F"));
    EXPECT_EQ(MJSearchURL(b), QStringLiteral("https://moji.or.jp/mojikibansearch/detail"));
}

TEST(InsertionText, ThreeInsertions)
{
    const TFontInfo e = glyph("$8FBB", "$E0100");
    EXPECT_EQ(InsertionText(DblClickAction::InsertReferences, e, kGlyph), QStringLiteral("&#x8FBB;&#xE0100;"));
    EXPECT_EQ(InsertionText(DblClickAction::InsertReferences, glyph("$8FBB", "$0"), kGlyph), QStringLiteral("&#x8FBB;"));
    EXPECT_EQ(InsertionText(DblClickAction::InsertBase, e, kGlyph), QStringLiteral("辻"));
    EXPECT_EQ(InsertionText(DblClickAction::InsertGlyph, e, kGlyph), kGlyph);
}

namespace {
VariantLookup table(const QMap<QString, QStringList> &m)
{
    return [m](const QString &c) { return m.value(c); };
}
}

TEST(CollectVariants, PassesAndDuplicates)
{
    EXPECT_TRUE(CollectVariants("学", table({})).isEmpty()); // the base alone lists nothing
    EXPECT_EQ(CollectVariants("学", table({{"学", {"學"}}, {"學", {"学"}}})).size(), 2);
    // a chain: each pass reaches one step further
    const auto chain = table({{"A", {"B"}}, {"B", {"C"}}, {"C", {"D"}}, {"D", {"E"}}});
    EXPECT_EQ(CollectVariants("A", chain), (QStringList{"A", "B", "C", "D"}));
    // items the collation holds equal are listed once
    EXPECT_EQ(CollectVariants("a", table({{"a", {"A", "b"}}})).size(), 2);
}

TEST(VariantCopyText, CellsAndReferences)
{
    const QStringList cells{"©", "𠮟"};
    EXPECT_EQ(VariantCopyText(cells, 0, false, true), QStringLiteral("&#x00A9;"));
    EXPECT_EQ(VariantCopyText(cells, 1, false, true), QStringLiteral("&#x20B9F;"));
    EXPECT_EQ(VariantCopyText(cells, 0, true, true), QStringLiteral("&#x00A9;&#x20B9F;"));
    EXPECT_EQ(VariantCopyText(cells, 0, true, false), QString::fromUtf8("©𠮟"));
    EXPECT_EQ(DockVariantWindow(100, 50, 577), QPoint(667, 50));
}

struct SelectorRuleCase {
    const char *name;
    const char *ivs;
    const char *references;
};
void PrintTo(const SelectorRuleCase &c, std::ostream *os) { *os << c.name; }
class SelectorRule : public ::testing::TestWithParam<SelectorRuleCase> {};
TEST_P(SelectorRule, CopyAndInsertionAgree)
{
    const TFontInfo e = glyph("$8FBB", GetParam().ivs);
    const QString want = QString::fromLatin1(GetParam().references);
    EXPECT_EQ(SelectedCopyText({e}, {kGlyph}, 0, false, true), want);
    EXPECT_EQ(SelectedCopyText({e}, {kGlyph}, 0, true, true), want);
    EXPECT_EQ(InsertionText(DblClickAction::InsertReferences, e, kGlyph), want);
    EXPECT_EQ(HasSelector(e.ivs), want.count(QLatin1Char(';')) == 2);
}
INSTANTIATE_TEST_SUITE_P(Cases, SelectorRule, ::testing::Values(
    SelectorRuleCase{"Selector", "$E0100", "&#x8FBB;&#xE0100;"},
    SelectorRuleCase{"NoSelector", "$0", "&#x8FBB;"},
    SelectorRuleCase{"NoSelectorWithBlank", "$0 ", "&#x8FBB;"},
    SelectorRuleCase{"NoSelectorWithControls", "\t$0\n", "&#x8FBB;"},
    SelectorRuleCase{"Empty", "", "&#x8FBB;"},
    SelectorRuleCase{"OnlyBlanks", "  ", "&#x8FBB;"},
    SelectorRuleCase{"SelectorConvertedAsStored", " $E0100", "&#x8FBB; &#xE0100;"}),
    [](const auto &info) { return std::string(info.param.name); });
