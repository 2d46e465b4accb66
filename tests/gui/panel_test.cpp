// The information panel, the large glyph and the copy message as widgets.
#include "copytoast.h"
#include "fixturedb.h"
#include "glyphview.h"
#include "infopanel.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Decodes the literal as UTF-8. A variation selector such as U+E0110 lies above U+FFFF and takes
// two QChars, so 邉 with its selector is a string of length 3.
QString u(const char *s) { return QString::fromUtf8(s); }

// The fields left unset here matter as much as the filled ones: the tests expect no line for
// koseki, toki, jisX0213, meaning, note, kanaSource or the shrink rows, so filling one of them
// changes what they check.
GlyphInfo sample()
{
    GlyphInfo g;
    g.mjCode = QStringLiteral("MJ060248");
    g.glyph = u("邉\U000E0110");
    g.codePoint = QStringLiteral("U+9089");
    g.selector = QStringLiteral("E0110");
    g.juki = QStringLiteral("J+BD69");
    g.totalStrokes = 18;
    g.readings = QStringList{u("ヘン"), u("あたり")};
    g.radicals = {{162, u("辵"), 15, true}};
    g.familySize = 16;
    return g;
}

// Rows and columns that hold ink, as the bounding box of dark pixels.
QRect inkOf(QWidget &w)
{
    // grab() renders the widget at its present size, so it gets its preferred size first.
    w.resize(w.sizeHint());
    QImage img = w.grab().toImage();
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. Dark pixels at
    // (3,5) and (10,7) yield a box 8 wide and 3 high; an image without ink leaves width and height
    // 0.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
}

TEST(InfoPanel, ShowsEveryValueSelectableAndLeavesEmptyOnesOut)
{
    GlyphInfoPanel panel;
    panel.showInfo(sample());
    for (const char *key : {"mjCode", "codePoint", "selector", "juki", "radicals", "totalStrokes", "readings", "familySize"}) {
        QLabel *v = panel.valueLabel(QLatin1String(key));
        ASSERT_NE(v, nullptr) << key;
        EXPECT_TRUE(v->textInteractionFlags() & Qt::TextSelectableByMouse) << key;
        EXPECT_TRUE(v->textInteractionFlags() & Qt::TextSelectableByKeyboard) << key;
        EXPECT_FALSE(v->accessibleName().isEmpty()) << key;
    }
    EXPECT_EQ(panel.valueLabel(QStringLiteral("mjCode"))->text(), QStringLiteral("MJ060248"));
    // An empty field gets no label at all, not a blank one, so the lookup by key returns null.
    for (const char *key : {"koseki", "toki", "jisX0213", "meaning", "note", "kanaSource"})
        EXPECT_EQ(panel.valueLabel(QLatin1String(key)), nullptr) << key;
    // Searches the widget tree by object name as well, in case a label exists that the lookup by
    // key does not know.
    EXPECT_TRUE(panel.findChildren<QLabel *>(QStringLiteral("value_koseki")).isEmpty());

    // the next selection replaces every line
    GlyphInfo other;
    other.mjCode = QStringLiteral("MJ010390");
    other.glyph = u("学");
    other.codePoint = QStringLiteral("U+5B66");
    panel.showInfo(other);
    EXPECT_EQ(panel.valueLabel(QStringLiteral("juki")), nullptr);
    // The two are mjCode and codePoint; the glyph goes to the glyph view, and zero strokes or
    // family size make no line. No events run after showInfo, so the old labels must have left the
    // panel by the time it returns.
    EXPECT_EQ(panel.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^value_"))).size(), 2);
    EXPECT_EQ(panel.glyphView->glyph(), u("学"));
}

TEST(InfoPanel, EveryCopyGoesToTheClipboardAndIsReported)
{
    GlyphInfoPanel panel;
    panel.show();
    panel.showInfo(sample());
    // Attached after showInfo, so the count below covers the copies made from here on.
    QSignalSpy copied(&panel, &GlyphInfoPanel::copied);
    QClipboard *clip = QGuiApplication::clipboard();

    QLabel *juki = panel.valueLabel(QStringLiteral("juki"));
    juki->setFocus();
    QTest::keyClick(juki, Qt::Key_C, Qt::ControlModifier); // nothing selected: the whole value
    EXPECT_EQ(clip->text(), QStringLiteral("J+BD69"));

    juki->setSelection(0, 2);
    QTest::keyClick(juki, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clip->text(), QStringLiteral("J+"));

    panel.glyphView->setFocus();
    QTest::keyClick(panel.glyphView, Qt::Key_C, Qt::ControlModifier); // the glyph with its selector
    EXPECT_EQ(clip->text(), u("邉\U000E0110"));

    panel.copyAllButton->click();
    // Name and value are joined by a tab and lines by a newline. The selector, stored as E0110, is
    // written with its U+ prefix.
    EXPECT_TRUE(clip->text().startsWith(u("MJ文字図形名\tMJ060248\n符号位置\tU+9089\n異体字セレクタ\tU+E0110")));
    // Two copies from the juki label, one from the glyph and one from the button. Asserted,
    // because the lines below index into the list.
    ASSERT_EQ(copied.size(), 4);
    EXPECT_EQ(copied.at(0).at(0).toString(), QStringLiteral("J+BD69"));
    EXPECT_EQ(copied.at(2).at(0).toString(), u("邉\U000E0110"));
}

TEST(InfoPanel, NothingToShowSaysWhyAndEscCloses)
{
    GlyphInfoPanel panel;
    panel.show();
    // Filled first, so that showNothing has fields and a glyph to clear.
    panel.showInfo(sample());
    panel.showNothing(u("部首の一覧です"));
    EXPECT_TRUE(panel.fields().empty());
    EXPECT_TRUE(panel.glyphView->isHidden());
    EXPECT_EQ(panel.reasonLabel->text(), u("部首の一覧です"));
    EXPECT_FALSE(panel.copyAllButton->isEnabled());

    QSignalSpy closed(&panel, &GlyphInfoPanel::closedByUser);
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed.size(), 1);
}

TEST(LargeGlyph, DrawsTheExactVariationGlyphAtLeast160Pixels)
{
    GlyphView base(GlyphInfoPanel::kGlyphCell), variant(GlyphInfoPanel::kGlyphCell);
    base.setGlyph(u("邉"));
    variant.setGlyph(u("邉\U000E0110"));
    // Without the font the comparisons below would say nothing about the selector, so the test
    // stops here.
    ASSERT_TRUE(variant.glyphPainter().valid()) << "IPAmj明朝 is not installed";
    // the selector picks another glyph of the font, and the drawing shows it
    EXPECT_NE(base.glyphPainter().glyphIndexes(base.glyph()), variant.glyphPainter().glyphIndexes(variant.glyph()));
    EXPECT_NE(base.grab().toImage(), variant.grab().toImage());
    const QRect ink = inkOf(variant);
    // The longer side counts, since a glyph need not fill both directions: ink of 150x165 would
    // pass.
    EXPECT_GE(std::max(ink.width(), ink.height()), 160) << ink.width() << "x" << ink.height();
}

TEST(CopyMessage, ShowsWithoutTakingFocusOrClicksThenFades)
{
    QWidget window;
    window.resize(560, 500);
    auto *field = new QLabel(&window);
    // A QLabel takes no focus by default; this one needs it to show that the message leaves focus
    // where it was.
    field->setFocusPolicy(Qt::StrongFocus);
    CopyToast toast(&window);
    toast.setTimings(30, 30);
    window.show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    toast.showNotice(copyNotice(u("邉\U000E0110"), CopyTarget::Clipboard));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.accessibleName(), u("邉\U000E0110 U+9089 U+E0110 をクリップボードにコピーしました"));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents));
    // A child's geometry is in its parent's coordinates, so it compares directly with the window's
    // rect.
    EXPECT_TRUE(window.rect().contains(toast.geometry())); // inside its window, at the lower edge
    EXPECT_GT(toast.geometry().top(), window.height() / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 10000));

    // a second copy while the first message fades shows the new one in full
    toast.setTimings(1000, 1000);
    // With the long timings, and no event loop run between the two calls, the first message is
    // still up when the second replaces it.
    toast.showNotice(copyNotice(u("辻"), CopyTarget::PreviousWindow));
    toast.showNotice(copyNotice(u("&#x8FBB;"), CopyTarget::Clipboard));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.notice().codes, QStringLiteral("&#x8FBB;"));
}

TEST(InfoPanel, ShrinkRowsShowEachTargetWithItsAuthorityAndLeadToTheGlyphsReducingToIt)
{
    GlyphInfoPanel panel;
    panel.show();
    GlyphInfo g = sample();
    // The third value packs the JIS position as plane*10000 + row*100 + cell: 17821 reads 1-78-21.
    // The last two are rank and hops, and a zero is left out of the text, as the first row shows.
    g.shrinkRows = {{ShrinkTable::JisInclusion, U'邉', 17821, 0, 0},
                    {ShrinkTable::KosekiParent, U'辺', 14253, 0, 1},
                    {ShrinkTable::Notice582Second, U'邊', 17820, 2, 0}};
    panel.showInfo(g);
    QLabel *v = panel.valueLabel(QStringLiteral("shrink"));
    ASSERT_NE(v, nullptr);
    // in the map's order, each with its code points, JIS code, table and rank or hops
    EXPECT_EQ(panel.valueText(v), u("邉 (U+9089) 1-78-21　JIS包摂規準・UCS統合規則\n"
                                    "辺 (U+8FBA) 1-42-53　戸籍統一文字情報 親字・正字　ホップ数 1\n"
                                    "邊 (U+908A) 1-78-20　法務省告示582号別表第四 二　順位 2"));
    EXPECT_TRUE(v->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(v->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    EXPECT_TRUE(v->text().contains(QStringLiteral("href=\"target:1\"")));
    // copyable like every value
    QSignalSpy copied(&panel, &GlyphInfoPanel::copied);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(copied.count(), 1);
    // With nothing selected the whole value is copied, as plain text without the markup.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel.valueText(v));
    EXPECT_TRUE(infoFieldsText(panel.fields()).contains(u("縮退\t邉 (U+9089) 1-78-21")));
    // a click on a target asks for the glyphs reducing to it
    QSignalSpy asked(&panel, &GlyphInfoPanel::reducingGlyphsRequested);
    // Emitting the label's signal stands in for the click. The number counts rows from 0, so
    // target:1 is the second row, 辺.
    emit v->linkActivated(QStringLiteral("target:1"));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<char32_t>(), U'辺');
    // There are three rows, so index 7 names none and must ask for nothing.
    emit v->linkActivated(QStringLiteral("target:7"));
    EXPECT_EQ(asked.count(), 1);
    // a glyph without rows has no such line
    panel.showInfo(sample());
    // The same panel held a shrink line a moment ago, so this also shows that the old line goes
    // away.
    EXPECT_EQ(panel.valueLabel(QStringLiteral("shrink")), nullptr);
}
