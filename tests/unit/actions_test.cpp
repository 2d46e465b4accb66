// Texts that leave the program, and the variant collection.
#include "collect.h"
#include "copytext.h"
#include "entries.h"
#include "fixturedb.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {
// The base U+8FBB followed by the selector U+E0100, as one text.
const QString kGlyph = QString::fromUtf8("辻\U000E0100");
// The glyph text is the same whatever codes are passed. A result that differs from kGlyph must
// therefore have been made from base and selector, as in BasePlainBeyondBmp, where 0x20B9F yields
// 𠮟.
GlyphEntry glyph(char32_t base, char32_t selector)
{
    GlyphEntry e;
    e.glyph = kGlyph;
    e.base = base;
    e.selector = selector;
    return e;
}
}

// Short codes are padded to four digits, so A9 becomes 00A9, and longer ones keep all their
// digits. Zero stands for no code and gives an empty text, not a reference to U+0000.
TEST(CharacterReference, UpperCaseDigitsAtLeastFour)
{
    EXPECT_EQ(CharacterReference(0x8FBB), QStringLiteral("&#x8FBB;"));
    EXPECT_EQ(CharacterReference(0xE0100), QStringLiteral("&#xE0100;"));
    EXPECT_EQ(CharacterReference(0xA9), QStringLiteral("&#x00A9;"));
    EXPECT_EQ(CharacterReference(0), QString());
}

struct CopyCase {
    const char *name;
    GlyphList list;
    // Index into list, or unset when no entry is current, in which case scope Current copies
    // nothing. Scope All does not start from it: BaseRefsAll passes 1 and still expects both
    // entries.
    std::optional<int> current;
    CopyScope scope;
    TextForm form;
    // Base leaves the selector out even when the entry has one: in BaseRefsAll the second entry
    // has E010F, yet only &#x9089; is expected for it.
    GlyphPart part;
    QString expect;
};
// Without this, gtest would print the raw bytes of the struct in its messages.
void PrintTo(const CopyCase &c, std::ostream *os) { *os << c.name << " (" << c.list.size() << " entries)"; }
class CopyTable : public ::testing::TestWithParam<CopyCase> {};
TEST_P(CopyTable, Text)
{
    const auto &c = GetParam();
    EXPECT_EQ(CopyText(c.list, c.scope, c.current, c.part, c.form), c.expect);
}
using enum CopyScope;
using enum TextForm;
using enum GlyphPart;
// A selector of 0 means none and adds nothing. SelectedRefsAll shows both forms in one text: its
// first entry gives two references, its second only one, and nothing separates the entries.
INSTANTIATE_TEST_SUITE_P(Cases, CopyTable,
    ::testing::Values(
        CopyCase{"BasePlainAll", {glyph(0x8FBB, 0), glyph(0x8FBB, 0), glyph(0x8FBB, 0)}, 0, All, Characters,
                 Base, QStringLiteral("辻辻辻")},
        CopyCase{"SelectedRefs", {glyph(0x8FBB, 0xE0100)}, 0, Current, References, Glyph,
                 QStringLiteral("&#x8FBB;&#xE0100;")},
        CopyCase{"SelectedRefsNoSelector", {glyph(0x8FBB, 0)}, 0, Current, References, Glyph,
                 QStringLiteral("&#x8FBB;")},
        CopyCase{"BaseRefsAll", {glyph(0x8FBB, 0), glyph(0x9089, 0xE010F)}, 1, All, References, Base,
                 QStringLiteral("&#x8FBB;&#x9089;")},
        CopyCase{"BasePlainBeyondBmp", {glyph(0x20B9F, 0)}, 0, Current, Characters, Base, QString::fromUtf8("𠮟")},
        CopyCase{"BaseOfNoCode", {glyph(0x0, 0)}, 0, Current, Characters, Base, QString()},
        CopyCase{"NoCurrent", {glyph(0x8FBB, 0)}, std::nullopt, Current, Characters, Glyph, QString()},
        CopyCase{"SelectedPlainAll", {glyph(0x8FBB, 0xE0100), glyph(0x8FBB, 0xE0100)}, 0, All, Characters, Glyph,
                 kGlyph + kGlyph},
        CopyCase{"SelectedRefsAll", {glyph(0x8FBB, 0xE0100), glyph(0x9089, 0)}, 0, All, References, Glyph,
                 QStringLiteral("&#x8FBB;&#xE0100;&#x9089;")}),
    [](const auto &info) { return std::string(info.param.name); });

// Alt chooses a lookup and its absence an insertion, except that all three keys together do
// nothing. Shift outweighs Ctrl among the insertions: Shift with Ctrl inserts references just as
// Shift alone does, and only Ctrl alone inserts the base.
TEST(DoubleClickAction, ModifierTable)
{
    using A = DoubleClickAction;
    const Qt::KeyboardModifiers alt = Qt::AltModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    struct Case {
        Qt::KeyboardModifiers held;
        A action;
    };
    for (const Case c : {Case{alt | shift | ctrl, A::Nothing}, Case{alt, A::Unihan}, Case{alt | shift, A::Wiktionary},
                         Case{alt | ctrl, A::Chise}, Case{shift | ctrl, A::InsertReferences},
                         Case{shift, A::InsertReferences}, Case{ctrl, A::InsertBase}, Case{{}, A::InsertGlyph}})
        EXPECT_EQ(DoubleClickActionFor(c.held), c.action) << KeysText(c.held);
}

TEST(LookupURL, Addresses)
{
    // Default-constructed, so the addresses below also pin the built-in bases.
    const LookupBases b;
    EXPECT_EQ(LookupURL(DoubleClickAction::Unihan, glyph(0x20B9F, 0), b),
              QStringLiteral("https://www.unicode.org/cgi-bin/GetUnihanData.pl?codepoint=20B9F"));
    EXPECT_EQ(LookupURL(DoubleClickAction::Wiktionary, glyph(0x8FBB, 0), b),
              QStringLiteral("https://ja.wiktionary.org/wiki/辻"));
    // Here the character is percent-encoded from its UTF-8 bytes: U+8FBB is E8 BE BB. The Unihan
    // address takes the hexadecimal code point instead, and the Wiktionary one the character
    // itself.
    EXPECT_EQ(LookupURL(DoubleClickAction::Chise, glyph(0x8FBB, 0), b),
              QStringLiteral("https://www.chise.org/est/view/character/%E8%BE%BB"));
    EXPECT_EQ(LookupURL(DoubleClickAction::Chise, glyph(0x20B9F, 0), b),
              QStringLiteral("https://www.chise.org/est/view/character/%F0%A0%AE%9F"));
    EXPECT_EQ(MJSearchURL(b), QStringLiteral("https://moji.or.jp/mojikibansearch/detail"));
}

TEST(InsertionText, ThreeInsertions)
{
    // Base and selector are both set, so the three actions give three different texts: two
    // references, the bare 辻, and the glyph with its selector.
    const GlyphEntry e = glyph(0x8FBB, 0xE0100);
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertReferences, e), QStringLiteral("&#x8FBB;&#xE0100;"));
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertReferences, glyph(0x8FBB, 0)), QStringLiteral("&#x8FBB;"));
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertBase, e), QStringLiteral("辻"));
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertGlyph, e), kGlyph);
}

TEST(InsertionText, SelectorRuleIsTheCopysRule)
{
    const GlyphEntry e = glyph(0x8FBB, 0);
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertReferences, e), CopyText({e}, Current, 0, Glyph, References));
    // The literal is needed besides the comparison above, which would also hold if both functions
    // were wrong in the same way, say by writing a reference for selector 0.
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertReferences, e), QStringLiteral("&#x8FBB;"));
}

namespace {
// Stands in for the database lookup. The map is captured by value, so the returned function
// outlives the temporary it was built from; a character without an entry has an empty list of
// variants.
VariantLookup table(const QMap<QString, QStringList> &m)
{
    return [m](const QString &c) { return m.value(c); };
}
}

TEST(CollectVariants, PassesAndDuplicates)
{
    EXPECT_TRUE(CollectVariants("学", table({})).isEmpty()); // the base alone lists nothing
    // 学 leads to 學 and 學 back to 学. The way back adds nothing, which leaves two items.
    EXPECT_EQ(CollectVariants("学", table({{"学", {"學"}}, {"學", {"学"}}})).size(), 2);
    // a chain: each pass reaches one step further
    const auto chain = table({{"A", {"B"}}, {"B", {"C"}}, {"C", {"D"}}, {"D", {"E"}}});
    // Three passes find B, then C, then D. E would need a fourth, so it is left out although the
    // table links to it.
    EXPECT_EQ(CollectVariants("A", chain), (QStringList{"A", "B", "C", "D"}));
    // items the collation holds equal are listed once
    EXPECT_EQ(CollectVariants("a", table({{"a", {"A", "b"}}})).size(), 2);
}

TEST(VariantCopyText, CellsAndReferences)
{
    // Entries built from plain characters get their codes from the text. 𠮟 is a surrogate pair in
    // a QString and has to come out as the single code 20B9F, not as two halves.
    const GlyphList cells = VariantEntries({"©", "𠮟"});
    EXPECT_EQ(CopyText(cells, Current, 0, Glyph, References), QStringLiteral("&#x00A9;"));
    EXPECT_EQ(CopyText(cells, Current, 1, Glyph, References), QStringLiteral("&#x20B9F;"));
    EXPECT_EQ(CopyText(cells, All, 0, Glyph, References), QStringLiteral("&#x00A9;&#x20B9F;"));
    EXPECT_EQ(CopyText(cells, All, 0, Glyph, Characters), QString::fromUtf8("©𠮟"));
    EXPECT_EQ(CodeLine(cells[1]), QStringLiteral("U+20B9F"));
}

// The variant window's left edge is the main window's left plus its width, 100 + 577 = 677, and
// the top is carried over unchanged.
TEST(VariantWindowDock, FlushAtTheVisibleRightFrameEdge)
{
    // The frame is the visible one: no allowance for invisible borders, so
    // the title-bar buttons stay uncovered.
    EXPECT_EQ(DockVariantWindow(100, 50, 577), QPoint(677, 50));
}

struct DockCase {
    const char *name;
    QRect main;
    QSize frame;
    // The usable part of the screen, which need not start at 0: the second screen's begins at x
    // 1920. An empty rectangle means that it is not known.
    QRect area;
    QPoint expect;
};
void PrintTo(const DockCase &c, std::ostream *os) { *os << c.name; }
class DockInsideTheScreen : public ::testing::TestWithParam<DockCase> {};
TEST_P(DockInsideTheScreen, BesideTheMainWindowAndWhollyVisible)
{
    const auto &c = GetParam();
    const QPoint at = DockBeside(c.main, c.frame, c.area);
    EXPECT_EQ(at, c.expect);
    // Full visibility can only be asked for when an area is known and the frame fits into it;
    // otherwise the position alone is checked.
    if (!c.area.isEmpty() && c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height()) {
        EXPECT_TRUE(c.area.contains(QRect(at, c.frame)));
    }
}
// The right side is tried first: 100 + 563 = 663 leaves room for 256 more within 1920. From 1300
// the right edge would be 2119, so the window goes left, to 1300 - 256 = 1044. Where neither side
// has room, it is pushed against the area's right edge, 683 - 256 = 427, over the main window. A
// top of 700 is raised to 800 - 210 = 590 to keep the lower edge visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockInsideTheScreen,
    ::testing::Values(DockCase{"RoomAtTheRight", {100, 50, 563, 588}, {256, 210}, {0, 0, 1920, 1050}, {663, 50}},
                      DockCase{"NoRoomAtTheRightGoesLeft", {1300, 50, 563, 588}, {256, 210}, {0, 0, 1920, 1050}, {1044, 50}},
                      // 1024 x 768 at scale 1.5: 683 x 512 device-independent pixels
                      DockCase{"SmallScreenNoRoomEitherSide", {60, 0, 563, 512}, {256, 210}, {0, 0, 683, 512}, {427, 0}},
                      DockCase{"TopMovedIntoTheArea", {100, 700, 563, 300}, {256, 210}, {0, 0, 1920, 800}, {663, 590}},
                      DockCase{"SecondScreenArea", {2000, 30, 563, 588}, {256, 210}, {1920, 0, 1280, 1024}, {2563, 30}},
                      DockCase{"NoAreaKnown", {100, 50, 563, 588}, {256, 210}, {}, {663, 50}}),
    [](const auto &info) { return std::string(info.param.name); });

// A side longer than the area is cut to it, then the rectangle is moved in: height 554 becomes 512
// with its top at 0, and x 5000 becomes 683 - 300 = 383. A rectangle already inside stays as it
// is, and so does any rectangle when the area is empty.
TEST(FitInside, MovesAndShrinksIntoTheArea)
{
    const QRect area(0, 0, 683, 512);
    EXPECT_EQ(FitInside(QRect(-300, 900, 561, 554), area), QRect(0, 0, 561, 512));
    EXPECT_EQ(FitInside(QRect(5000, -40, 300, 200), area), QRect(383, 0, 300, 200));
    EXPECT_EQ(FitInside(QRect(10, 10, 300, 200), area), QRect(10, 10, 300, 200));
    EXPECT_EQ(FitInside(QRect(10, 10, 300, 200), QRect()), QRect(10, 10, 300, 200));
}

// The codes of a record's entry come from its code columns, and from its
// glyph where a damaged row's columns are not codes; copy and insertion
// follow them alike.
struct SelectorRuleCase {
    const char *name;
    const char *ucs;
    // Base and selector in hexadecimal, joined by an underscore. The field, or the part after the
    // underscore, may be empty, and both mean no selector.
    const char *ivs;
    const char *font;
    const char *references;
};
void PrintTo(const SelectorRuleCase &c, std::ostream *os) { *os << c.name; }
class SelectorRule : public ::testing::TestWithParam<SelectorRuleCase> {};
TEST_P(SelectorRule, CopyAndInsertionAgree)
{
    const auto &c = GetParam();
    // The entry is built from a record's columns rather than by glyph(), so this also tests how
    // the codes are read from them.
    const GlyphEntry e = FamilyEntry({QStringLiteral("MJ019924"), QString::fromUtf8(c.ucs), QString::fromUtf8(c.ivs),
                                      QString::fromUtf8(c.font), 5, QString(), QString()},
                                     {});
    const QString want = QString::fromLatin1(c.references);
    // One entry must give the same text as the current one, as the whole list and as an insertion.
    EXPECT_EQ(CopyText({e}, CopyScope::Current, 0, GlyphPart::Glyph, TextForm::References), want);
    EXPECT_EQ(CopyText({e}, CopyScope::All, 0, GlyphPart::Glyph, TextForm::References), want);
    EXPECT_EQ(InsertionText(DoubleClickAction::InsertReferences, e), want);
}
// XYZ is not hexadecimal, so the code is looked for in the glyph text: 辻 with U+E0100 supplies the
// selector, while 辻 alone supplies none and only the base is written. A base that cannot be read
// is replaced from the glyph in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, SelectorRule, ::testing::Values(
    SelectorRuleCase{"Selector", "U+8FBB", "8FBB_E0100", "辻\U000E0100", "&#x8FBB;&#xE0100;"},
    SelectorRuleCase{"NoSelector", "U+8FBB", "", "辻", "&#x8FBB;"},
    SelectorRuleCase{"EmptyAfterBase", "U+8FBB", "8FBB_", "辻", "&#x8FBB;"},
    SelectorRuleCase{"SelectorNotACodeTakenFromTheGlyph", "U+8FBB", "8FBB_XYZ", "辻\U000E0100", "&#x8FBB;&#xE0100;"},
    SelectorRuleCase{"SelectorNotACodeNorInTheGlyph", "U+8FBB", "8FBB_XYZ", "辻", "&#x8FBB;"},
    SelectorRuleCase{"BaseNotACodeTakenFromTheGlyph", "U+XYZ", "", "辻", "&#x8FBB;"}),
    [](const auto &info) { return std::string(info.param.name); });
