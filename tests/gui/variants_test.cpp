// The variant window and its opener in the main window.
#include "dragdrop.h"
#include "formfixture.h"
#include "variantwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
// A main window over three SQL fixtures, joined to a variant window and left on U+5B66 as the
// current record. Tests act through a click, a drop, a key or a direct call, then read the outcome
// from the variant window's model, its code line or the clipboard. The modifiers a click is judged
// by are the ones written to platform.held.
struct VariantFixture : FormFixture {
    // The base is built before the members, so platform exists when variants takes it, and on the
    // way out variants goes first.
    VariantFixture() : FormFixture{"schema.sql", "browse.sql", "search.sql"}, variants(platform)
    {
        variants.showErrors = false;
        form->setVariantWindow(&variants);
        form->resize(561, 515);
        locate(Column::Ucs, "U+5B66"); // 学 and 學
    }
    // Glyphs in model order, so a comparison checks the order of the list as well as its content.
    QStringList shown() const
    {
        QStringList out;
        for (const auto &e : variants.model().entries())
            out << e.glyph;
        return out;
    }
    // A click on the current glyph, with the keys the test holds.
    void clickCurrentGlyph()
    {
        GlyphGridView *g = Part<GlyphGridView>(*form, "glyphGrid");
        // The event carries no modifiers, so whatever the click does with keys comes from
        // platform.held. The cell's rectangle is in viewport coordinates, hence the viewport is
        // the target.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->currentCell()).center());
    }
    VariantWindow variants;
};
}

TEST(VariantOpener, OnlyShiftCtrlClickOrADropOpens)
{
    struct Case {
        Qt::KeyboardModifiers held;
        bool opens;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // Shift and Ctrl must both be down, and Alt on top of them does no harm: the test is for these
    // two keys being among those held, not for an exact match.
    for (const Case c : {Case{shift | ctrl, true}, Case{shift | ctrl | alt, true}, Case{shift, false},
                         Case{ctrl, false}, Case{{}, false}}) {
        // A new fixture for each case, since a window opened by an earlier one would still be
        // visible where the next expects it closed.
        VariantFixture f;
        f.platform.held = c.held;
        f.clickCurrentGlyph();
        EXPECT_EQ(f.variants.isVisible(), c.opens) << KeysText(c.held);
        if (c.opens) {
            // The base character is listed too, ahead of its variants.
            EXPECT_EQ(f.shown(), (QStringList{"学", "學", "斈"}));
            EXPECT_EQ(Part<QLineEdit>(f.variants, "codeLine")->text(), QStringLiteral("U+5B66")); // the base is selected
        }
    }
    // a glyph dragged onto the variant window: keys not looked at
    VariantFixture f;
    f.form->showVariantsOfCurrentGlyph();
    EXPECT_TRUE(f.variants.isVisible());
}

TEST(VariantOpener, GlyphDraggedOntoTheVariantGridListsItsVariants)
{
    VariantFixture f;
    // drop() returns the site the mime data names once the events are handled, so this shows that
    // the variant grid wrote itself down as the target. No real drag runs here, which is why the
    // end signal is emitted by hand below.
    EXPECT_EQ(dragdrop::drop(Part<GlyphGridView>(f.variants, "variantGrid"), DropSite::GlyphGrid, QStringLiteral("学")), DropSite::VariantGrid);
    // the main grid hears where its drag ended
    emit Part<GlyphGridView>(*f.form, "glyphGrid")->dragEnded(DropSite::VariantGrid);
    EXPECT_TRUE(f.variants.isVisible());
    EXPECT_EQ(f.shown(), (QStringList{"学", "學", "斈"}));
}

TEST(VariantOpener, EmptyCellAndCharacterWithoutVariants)
{
    VariantFixture f;
    f.platform.held = Qt::ShiftModifier | Qt::ControlModifier;
    ASSERT_TRUE(f.locate(Column::Ucs, "U+9089"));
    f.clickCurrentGlyph();
    // The window opens even with nothing to list. The base is left out as well, unlike 学 above, so
    // the code line is empty and the copy button is off.
    EXPECT_TRUE(f.variants.isVisible());
    EXPECT_EQ(f.variants.count(), 0);
    EXPECT_TRUE(Part<QLineEdit>(f.variants, "codeLine")->text().isEmpty());
    EXPECT_FALSE(Part<QToolButton>(f.variants, "copyButton")->isEnabled());
    // Called directly, because a disabled button would not pass a click on.
    f.variants.copySelected(); // nothing to copy: nothing happens
    EXPECT_TRUE(f.variants.lastWarning().isEmpty());
}

TEST(VariantWindow, CopyInEveryState)
{
    VariantFixture f;
    // The second argument names the glyph to select, here the middle one. 𠮟 takes two UTF-16
    // units, so U+20B9F comes out right only if the code is built from the whole code point.
    f.variants.showVariants({QStringLiteral("©"), QString::fromUtf8("𠮟"), QStringLiteral("学")}, QString::fromUtf8("𠮟"));
    EXPECT_EQ(Part<QLineEdit>(f.variants, "codeLine")->text(), QStringLiteral("U+20B9F"));
    QClipboard *cb = QGuiApplication::clipboard();
    Part<QToolButton>(f.variants, "copyButton")->click();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    // Shift changes what the same button copies: a numeric reference in place of the character.
    f.platform.held = Qt::ShiftModifier;
    Part<QToolButton>(f.variants, "copyButton")->click();
    EXPECT_EQ(cb->text(), QStringLiteral("&#x20B9F;"));
    f.platform.held = {};
    // A selects the whole list, after which a plain C copies it in list order.
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_A);
    EXPECT_TRUE(f.variants.selectedAll());
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_C);
    EXPECT_EQ(cb->text(), QString::fromUtf8("©𠮟学"));
    f.platform.held = Qt::ShiftModifier;
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_C, Qt::ShiftModifier); // Shift held with the key
    // References have at least four hex digits: © is A9 and becomes 00A9, while 20B9F keeps its
    // five. They follow each other with no separator.
    EXPECT_EQ(cb->text(), QStringLiteral("&#x00A9;&#x20B9F;&#x5B66;"));
    f.platform.held = {};
    f.variants.showVariants({QStringLiteral("©")}, QStringLiteral("©"));
    EXPECT_FALSE(f.variants.selectedAll()); // a new listing never starts selected
    EXPECT_EQ(Part<QLineEdit>(f.variants, "codeLine")->text(), QStringLiteral("U+00A9"));
    // C without Ctrl copies only while the whole list is selected, so the clipboard still holds
    // the three references from before.
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_C); // C alone copies nothing
    EXPECT_EQ(cb->text(), QStringLiteral("&#x00A9;&#x20B9F;&#x5B66;"));
    // Ctrl comes with the key event here, as platform.held is empty, and the one selected glyph is
    // copied.
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("©"));
}

TEST(VariantWindow, EscapeInEitherGridHides)
{
    VariantFixture f;
    f.form->showVariantsOfCurrentGlyph();
    ASSERT_TRUE(f.variants.isVisible());
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_Escape);
    EXPECT_FALSE(f.variants.isVisible());
    // Opened again because the first Escape hid it. This time the key goes to the main window's
    // grid and still hides the other window.
    f.form->showVariantsOfCurrentGlyph();
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_Escape);
    EXPECT_FALSE(f.variants.isVisible());
}

TEST(VariantWindow, FixedWidthAndDocking)
{
    VariantFixture f;
    // Equal limits mean that the width cannot be changed.
    EXPECT_EQ(f.variants.minimumWidth(), f.variants.maximumWidth());
    // flush at the main window's right frame edge while there is room
    const QRect area = f.variants.screen()->availableGeometry();
    // Left edge at 10 plus a width of 300 puts the variant window at 310, with its top level with
    // the main window's.
    f.variants.dockTo(QRect(area.left() + 10, area.top() + 20, 300, 400));
    EXPECT_EQ(f.variants.pos(), QPoint(area.left() + 310, area.top() + 20));
    // at the left edge where the right one would leave the screen
    f.variants.dockTo(QRect(area.right() - 299, area.top() + 20, 300, 400));
    // QRect::right() is left + width - 1, so a left edge at right - 299 with a width of 300 ends
    // on the screen's last column. The window then goes its own width to the left of that edge.
    EXPECT_EQ(f.variants.pos(), QPoint(area.right() - 299 - f.variants.width(), area.top() + 20));
}

TEST(VariantWindow, DroppedVariantIsSearched)
{
    VariantFixture f;
    // The glyph is a character with its variation selector. Both reach the search box, and the
    // selector picks the record: E0111 gives MJ028002.
    dragdrop::drop(Part<GlyphGridView>(*f.form, "glyphGrid"), DropSite::VariantGrid, QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028002"));
    // accepts() sends the drag's entering alone, so nothing is searched. Each grid takes glyphs
    // from the other and refuses its own.
    EXPECT_TRUE(dragdrop::accepts(Part<GlyphGridView>(*f.form, "glyphGrid"), DropSite::VariantGrid));
    EXPECT_FALSE(dragdrop::accepts(Part<GlyphGridView>(*f.form, "glyphGrid"), DropSite::GlyphGrid));
    EXPECT_TRUE(dragdrop::accepts(Part<GlyphGridView>(f.variants, "variantGrid"), DropSite::GlyphGrid));
    EXPECT_FALSE(dragdrop::accepts(Part<GlyphGridView>(f.variants, "variantGrid"), DropSite::VariantGrid));
}
