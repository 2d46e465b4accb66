// The composing line in the main window: glyphs added from each place,
// edited with the keyboard and an input method, copied (with the rich-text
// form), inserted through the platform's insertion, kept in the settings
// file; and the history of glyphs used, listed in the glyph grid.
#include "composecommands.h"
#include "composestrip.h"
#include "copytoast.h"
#include "dragdrop.h"
#include "drawnstrokes.h"
#include "formfixture.h"
#include "glyphview.h"
#include "handwritingpad.h"
#include "infopanel.h"
#include "variantwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
const QString kWata = u("渡");
const QString kE010F = u("邉\U000E010F");
const QString kE0110 = u("邉\U000E0110");
const QString kKa = u("\U0001B017"); // a hentaigana of か

// The platform with the texts its insertions left: the plain platform
// cannot paste, so each insertion ends with its text on the clipboard.
struct RecordingPlatform : TestPlatform {
    QStringList inserted;
    RecordingPlatform()
    {
        QObject::connect(this, &Platform::insertionImpossible,
                         [this] { inserted << QGuiApplication::clipboard()->text(); });
    }
};

struct LineFixture {
    LineFixture() : db{"schema.sql", "browse.sql", "search.sql", "compose.sql"}, variants(platform)
    {
        variants.showErrors = false;
        form = makeForm();
    }
    std::unique_ptr<MainWindow> makeForm()
    {
        auto w = std::make_unique<MainWindow>(
            TestWindowOptions(db.path(), settingsDir.filePath(QStringLiteral("glyvant.ini")), platform));
        w->setVariantWindow(&variants);
        w->resize(561, 515);
        return w;
    }
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The record's glyph current in the glyph grid.
    void select(const char *mjCode) { ASSERT_TRUE(form->recordList().locate(Column::MJcode, u(mjCode))); }
    // A command's key pressed where the focus is.
    void press(ComposeCommand command)
    {
        const QKeyCombination k = ComposeCommandOf(command).key[0];
        QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(at, k.key(), k.keyboardModifiers());
    }
    ComposeStrip *strip() const { return Part<ComposeStrip>(*form, "composeStrip"); }
    ComposeLineView *lineView() const { return Part<ComposeLineView>(*form, "composeLine"); }
    QStringList line() const { return form->composeLine().glyphs(); }
    GlyphGridView *grid() const { return Part<GlyphGridView>(*form, "glyphGrid"); }

    FixtureDb db;
    QTemporaryDir settingsDir;
    RecordingPlatform platform;
    VariantWindow variants;
    std::unique_ptr<MainWindow> form;
};
}

TEST(ComposeLineWindow, IsClosedUntilAGlyphIsAddedThenTakesAStripAboveTheLists)
{
    LineFixture f;
    f.showActive();
    EXPECT_FALSE(f.strip()->isVisible());
    const QRect gridBefore = f.grid()->geometry();
    f.select("MJ028000");
    f.grid()->setFocus();
    f.press(ComposeCommand::AddGlyph);
    EXPECT_TRUE(f.strip()->isVisible());
    EXPECT_EQ(f.line(), QStringList{kE010F});
    // Under the top bar, over the lists; nothing overlaps it.
    const QRect strip = f.strip()->geometry();
    EXPECT_EQ(strip.top(), Part<QWidget>(*f.form, "topBar")->geometry().bottom() + 1);
    for (const char *name : {"recordGrid", "codeLine", "glyphGrid"})
        EXPECT_FALSE(Part<QWidget>(*f.form, name)->geometry().intersects(strip)) << name;
    EXPECT_EQ(f.grid()->geometry().top(), gridBefore.top() + ComposeStrip::kHeight);
    // Closed, the lists take the room back and the line stays.
    Part<QToolButton>(*f.form, "closeLineButton")->click();
    EXPECT_FALSE(f.strip()->isVisible());
    EXPECT_EQ(f.grid()->geometry(), gridBefore);
    EXPECT_EQ(f.line(), QStringList{kE010F});
}

TEST(ComposeLineWindow, TakesTheGlyphOfEachPlaceTheFocusIs)
{
    LineFixture f;
    f.showActive();
    // The glyph grid: by key, by middle click, by the menu, by a drop.
    f.select("MJ006930"); // 学
    f.grid()->setFocus();
    f.press(ComposeCommand::AddGlyph);
    f.select("MJ028000");
    const QRect third = f.grid()->visualRect(f.grid()->model()->index(0, 2)); // 邉 E0111
    QTest::mouseClick(f.grid()->viewport(), Qt::MiddleButton, {}, third.center());
    f.select("MJ028001");
    f.form->contextMenu(MainWindow::MenuSite::GlyphGrid)->findChild<QAction *>(QStringLiteral("addToLine"))->trigger();
    f.lineView()->setCursorPosition(0);
    EXPECT_EQ(dragdrop::drop(f.lineView(), DropSite::GlyphGrid, kWata), DropSite::ComposeLine);
    EXPECT_EQ(f.line(), (QStringList{kWata, u("学"), u("邉\U000E0111"), kE0110}));

    // The variant window: its current variant.
    f.select("MJ006930");
    f.form->showVariantsOfCurrentGlyph();
    ASSERT_TRUE(f.variants.isVisible());
    auto *variantGrid = Part<GlyphGridView>(f.variants, "variantGrid");
    variantGrid->moveTo(1); // 學
    f.variants.activateWindow();
    variantGrid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == variantGrid; }));
    f.lineView()->setCursorPosition(f.line().size());
    f.press(ComposeCommand::AddGlyph);
    EXPECT_EQ(f.line().value(4), u("學"));
    // A middle click there takes the variant clicked, whatever has the focus.
    f.form->activateWindow();
    f.grid()->setFocus();
    QTest::mouseClick(variantGrid->viewport(), Qt::MiddleButton, {},
                      variantGrid->visualRect(variantGrid->model()->index(0, 0)).center());
    EXPECT_EQ(f.line().value(5), u("学"));
    f.lineView()->removeBeforeCursor();

    // The information panel: the glyph it shows.
    f.form->activateWindow();
    f.select("MJ028000");
    f.form->toggleInfoPanel();
    auto *panel = Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel");
    ASSERT_TRUE(panel->isVisible());
    panel->activateWindow();
    panel->glyphView->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == panel->glyphView; }));
    f.press(ComposeCommand::AddGlyph);
    EXPECT_EQ(f.line().value(5), kE010F);
    EXPECT_EQ(f.line().size(), 6);
}

TEST(ComposeLineWindow, TakesThePadsCandidate)
{
    if (FullDatabasePath().isEmpty())
        GTEST_SKIP() << "default database not built";
    if (FindHandwritingModel().isEmpty())
        GTEST_SKIP() << "handwriting model not installed (tegaki-zinnia-japanese)";
    QTemporaryDir dir;
    TestPlatform platform;
    MainWindow form(TestWindowOptions(FullDatabasePath(), dir.filePath(QStringLiteral("glyvant.ini")), platform));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.toggleHandwritingPad();
    auto *pad = form.findChild<HandwritingPad *>(QStringLiteral("handwritingPad"));
    ASSERT_TRUE(pad && pad->isVisible());
    for (const DrawnCharacter &c : DrawnCharacters()) {
        if (c.character != u("木"))
            continue;
        for (const Stroke &s : PenPaths(c, pad->area->width())) {
            QTest::mousePress(pad->area, Qt::LeftButton, {}, s.front().toPoint());
            for (size_t j = 1; j < s.size(); ++j)
                QTest::mouseMove(pad->area, s[j].toPoint());
            QTest::mouseRelease(pad->area, Qt::LeftButton, {}, s.back().toPoint());
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([pad] { return !pad->recognizing(); }, 30000)) << "no candidates in time";
    ASSERT_GE(pad->candidates().size(), 2u);
    // On the drawing: the best candidate; on the list: the one moved to.
    pad->area->setFocus();
    const QKeyCombination k = ComposeCommandOf(ComposeCommand::AddGlyph).key[0];
    QTest::keyClick(pad->area, k.key(), k.keyboardModifiers());
    pad->candidateList->setFocus();
    pad->candidateList->setCurrentRow(1);
    QTest::keyClick(pad->candidateList, k.key(), k.keyboardModifiers());
    EXPECT_EQ(form.composeLine().glyphs(), (QStringList{pad->candidates()[0].character, pad->candidates()[1].character}));
}

TEST(ComposeLineWindow, EditsWithTheKeysAndTakesTypedAndComposedText)
{
    LineFixture f;
    f.showActive();
    f.form->addToLine(kWata);
    f.form->addToLine(kE010F);
    f.form->addToLine(kKa);
    ComposeLineView *v = f.lineView();
    v->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->hasFocus(); }));
    EXPECT_EQ(v->cursorPosition(), 3);
    QTest::keyClick(v, Qt::Key_Left);
    QTest::keyClick(v, Qt::Key_Left, Qt::AltModifier); // 邉 moves before 渡
    EXPECT_EQ(f.line(), (QStringList{kE010F, kWata, kKa}));
    EXPECT_EQ(v->cursorPosition(), 1);
    QTest::keyClick(v, Qt::Key_Right, Qt::AltModifier); // and back
    EXPECT_EQ(f.line(), (QStringList{kWata, kE010F, kKa}));
    QTest::keyClick(v, Qt::Key_Delete); // the hentaigana after the cursor
    EXPECT_EQ(f.line(), (QStringList{kWata, kE010F}));
    QTest::keyClicks(v, QStringLiteral("ab"));
    QTest::keyClick(v, Qt::Key_Backspace);
    EXPECT_EQ(f.line(), (QStringList{kWata, kE010F, u("a")}));
    QTest::keyClick(v, Qt::Key_Home);
    // An input method's composition shows at the cursor and goes in when committed.
    QInputMethodEvent composing(u("さい"), {});
    QApplication::sendEvent(v, &composing);
    EXPECT_EQ(v->preeditText(), u("さい"));
    EXPECT_EQ(f.line().size(), 3);
    QInputMethodEvent committed;
    committed.setCommitString(u("齋"));
    QApplication::sendEvent(v, &committed);
    EXPECT_EQ(v->preeditText(), QString());
    EXPECT_EQ(f.line(), (QStringList{u("齋"), kWata, kE010F, u("a")}));
    EXPECT_TRUE(v->inputMethodQuery(Qt::ImEnabled).toBool());
    Part<QToolButton>(*f.form, "clearLineButton")->click();
    EXPECT_TRUE(f.line().isEmpty());
}

TEST(ComposeLineWindow, CopiesTheWholeLineWithItsRichFormAndAsReferences)
{
    LineFixture f;
    f.showActive();
    for (const QString &g : {kWata, kE010F, kKa})
        f.form->addToLine(g);
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    Part<QToolButton>(*f.form, "copyLineButton")->click();
    const QString text = kWata + kE010F + kKa;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), text); // plain targets get exactly the characters
    ASSERT_TRUE(mime->hasHtml());
    // Read as a word processor reads it: the same characters, in the glyph
    // font as installed, marked Japanese.
    EXPECT_TRUE(mime->html().contains(QStringLiteral("lang=\"ja\"")));
    QTextDocument doc;
    doc.setHtml(mime->html());
    EXPECT_EQ(doc.toPlainText(), text);
    const QTextCharFormat run = doc.begin().begin().fragment().charFormat();
    ASSERT_FALSE(run.fontFamilies().toStringList().isEmpty());
    const QString family = run.fontFamilies().toStringList().front();
    EXPECT_TRUE(family == u("IPAmj明朝") || family == u("IPAmjMincho")) << family.toStdString();
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().codes, u("3 文字"));

    // With the focus in the line, Ctrl+Shift+C copies the references.
    f.lineView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.lineView()->hasFocus(); }));
    QTest::keyClick(f.lineView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u("&#x6E21;&#x9089;&#xE010F;&#x1B017;"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
    QTest::keyClick(f.lineView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The line's copies are not uses of single glyphs: the history has only the adds.
    EXPECT_EQ(f.form->glyphHistory().recent(), (QStringList{kKa, kE010F, kWata}));
}

TEST(ComposeLineWindow, AGlyphCopyFromTheGridTheVariantsOrThePanelCarriesTheRichFormToo)
{
    LineFixture f;
    f.showActive();
    auto richText = [] {
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        if (!mime || !mime->hasHtml() || !mime->html().contains(QStringLiteral("lang=\"ja\"")))
            return QString();
        QTextDocument doc;
        doc.setHtml(mime->html());
        return doc.toPlainText();
    };
    f.select("MJ028001");
    f.form->copyCurrent(GlyphPart::Glyph, TextForm::Characters);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110);
    EXPECT_EQ(richText(), kE0110);
    f.form->copyCurrent(GlyphPart::Glyph, TextForm::References);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());

    f.select("MJ006930");
    f.form->showVariantsOfCurrentGlyph();
    Part<GlyphGridView>(f.variants, "variantGrid")->moveTo(1);
    f.variants.copyAs(TextForm::Characters);
    EXPECT_EQ(richText(), u("學"));

    f.select("MJ028000");
    f.form->toggleInfoPanel();
    auto *panel = Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel");
    QTest::keyClick(panel->glyphView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE010F);
    EXPECT_EQ(richText(), kE010F);
}

TEST(ComposeLineWindow, InsertsTheWholeLineThroughTheGlyphsInsertion)
{
    LineFixture f;
    f.showActive();
    f.form->addToLine(kWata);
    f.form->addToLine(kE010F);
    f.grid()->setFocus();
    f.press(ComposeCommand::InsertLine);
    ASSERT_EQ(f.platform.inserted, QStringList{kWata + kE010F});
    // The plain platform cannot paste: the text waits on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kWata + kE010F);
    // Enter in the line and its button do the same.
    f.lineView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.lineView()->hasFocus(); }));
    QTest::keyClick(f.lineView(), Qt::Key_Return);
    Part<QToolButton>(*f.form, "insertLineButton")->click();
    EXPECT_EQ(f.platform.inserted.size(), 3);
    EXPECT_EQ(f.platform.inserted.back(), kWata + kE010F);
    // An empty line inserts nothing.
    Part<QToolButton>(*f.form, "clearLineButton")->click();
    f.press(ComposeCommand::InsertLine);
    EXPECT_EQ(f.platform.inserted.size(), 3);
}

TEST(ComposeLineWindow, SurvivesARestartThroughTheSettingsFile)
{
    LineFixture f;
    for (const QString &g : {kWata, kE010F, u("・"), kKa})
        f.form->addToLine(g);
    f.form->togglePinned(kE0110);
    f.form->close();
    f.form.reset();
    const QString ini = ReadSettingsText(f.settingsDir.filePath(QStringLiteral("glyvant.ini")));
    EXPECT_TRUE(ini.contains(u("Glyphs=6E21 9089+E010F 30FB 1B017"))) << ini.toStdString();
    f.form = f.makeForm();
    f.showActive();
    EXPECT_EQ(f.line(), (QStringList{kWata, kE010F, u("・"), kKa}));
    EXPECT_TRUE(f.strip()->isVisible());
    EXPECT_EQ(f.form->glyphHistory().recent(), (QStringList{kKa, u("・"), kE010F, kWata}));
    EXPECT_EQ(f.form->glyphHistory().pinned(), QStringList{kE0110});
}

TEST(GlyphHistoryWindow, ListsThePinnedThenTheRecentGlyphsInTheGridTwoStepsAway)
{
    LineFixture f;
    f.showActive();
    EXPECT_TRUE(f.form->glyphHistory().recent().isEmpty());
    f.select("MJ028000");
    f.form->copyCurrent(GlyphPart::Glyph, TextForm::Characters);          // 邉 E010F copied
    f.form->actOnCurrentGlyph(DoubleClickAction::InsertReferences);        // inserted as references: the glyph counts
    f.select("MJ016330");
    f.form->actOnCurrentGlyph(DoubleClickAction::InsertGlyph);             // 渡 inserted
    f.form->addToLine(kKa);                                                // added to the line
    f.select("MJ028001");
    f.grid()->setFocus();
    f.press(ComposeCommand::PinGlyph);                                     // 邉 E0110 pinned
    EXPECT_EQ(f.form->glyphHistory().recent(), (QStringList{kKa, kWata, kE010F}));
    EXPECT_EQ(f.form->glyphHistory().pinned(), QStringList{kE0110});

    f.press(ComposeCommand::ShowHistory);
    EXPECT_EQ(ListedCodes(f.form->glyphs()), (QStringList{"MJ028001", "MJ090023", "MJ016330", "MJ028000"}));
    EXPECT_EQ(f.form->glyphs().front().category, u("固定"));
    EXPECT_TRUE(f.grid()->hasFocus());
    // The second step: a double-click inserts the glyph used before.
    f.grid()->moveTo(3);
    f.platform.inserted.clear();
    f.form->actOnDoubleClickedGlyph();
    EXPECT_EQ(f.platform.inserted, QStringList{kE010F});
    // The menu unpins what is pinned, and says so.
    f.grid()->moveTo(0);
    auto menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    QAction *pin = menu->findChild<QAction *>(QStringLiteral("pinGlyph"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->text(), u("固定を外す\tCtrl+Shift+H"));
    pin->trigger();
    EXPECT_TRUE(f.form->glyphHistory().pinned().isEmpty());
}
