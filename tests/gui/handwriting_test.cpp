// The handwriting pad in the main window: drawn with the mouse, over the
// real model and the full database.
#include "drawnstrokes.h"
#include "formfixture.h"
#include "handwritingpad.h"
#include "mainwindow.h"
#include "testplatform.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
class Pad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        if (FindHandwritingModel().isEmpty())
            GTEST_SKIP() << "handwriting model not installed (tegaki-zinnia-japanese)";
        MainWindowOptions o = TestWindowOptions(FullDatabasePath(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The window's parts, by name.
    template <class T = QWidget>
    T *part(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit *box() const { return part<QLineEdit>("searchBox"); }
    QWidget *glyphGrid() const { return part("glyphGrid"); }
    QToolButton *padButton() const { return part<QToolButton>("handwritingButton"); }
    HandwritingPad *open()
    {
        QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
        HandwritingPad *pad = form->findChild<HandwritingPad *>(QStringLiteral("handwritingPad"));
        EXPECT_TRUE(pad && pad->isVisible());
        return pad;
    }
    // The character's strokes, pressed, moved along and released as a hand does.
    static void draw(HandwritingPad *pad, const char *character, int strokes = -1)
    {
        for (const DrawnCharacter &c : DrawnCharacters()) {
            if (c.character != QString::fromUtf8(character))
                continue;
            const auto paths = PenPaths(c, pad->area->width());
            for (int i = 0; i < int(paths.size()) && (strokes < 0 || i < strokes); ++i) {
                const Stroke &s = paths[size_t(i)];
                QTest::mousePress(pad->area, Qt::LeftButton, {}, s.front().toPoint());
                for (size_t j = 1; j < s.size(); ++j)
                    QTest::mouseMove(pad->area, s[j].toPoint());
                QTest::mouseRelease(pad->area, Qt::LeftButton, {}, s.back().toPoint());
            }
            settle(pad);
            return;
        }
        ADD_FAILURE() << "no such drawn character " << character;
    }
    // Until the candidates of the latest stroke are listed.
    static void settle(const HandwritingPad *pad)
    {
        EXPECT_TRUE(QTest::qWaitFor([pad] { return !pad->recognizing(); }, 30000)) << "no candidates in time";
    }
    static QStringList listed(const HandwritingPad *pad)
    {
        QStringList out;
        for (int i = 0; i < pad->candidateList->count(); ++i)
            out << pad->candidateList->item(i)->text();
        return out;
    }
    QTemporaryDir dir;
    TestPlatform platform;
    std::unique_ptr<MainWindow> form;
};
}

TEST_F(Pad, OpensByKeyAndButtonBesideTheGridNeverOverIt)
{
    const int before = form->height();
    const QRect grid = glyphGrid()->geometry();
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad);
    EXPECT_TRUE(padButton()->isChecked());
    EXPECT_TRUE(pad->area->hasFocus());
    // the window grows by the pad (the screen has room), the grid keeps its size
    EXPECT_GT(form->height(), before);
    EXPECT_EQ(glyphGrid()->geometry(), grid);
    for (QWidget *w : {glyphGrid(), part("recordGrid"), part("copyBaseButton"), part("copyGlyphButton"), part("searchBox")})
        EXPECT_FALSE(w->geometry().translated(w->parentWidget()->mapTo(form.get(), QPoint())).intersects(pad->geometry()))
            << w->objectName().toStdString();
    EXPECT_TRUE(form->rect().contains(pad->geometry()));

    // the button closes it and gives the height back; and opens it again
    padButton()->click();
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(padButton()->isChecked());
    EXPECT_EQ(form->height(), before);
    padButton()->click();
    EXPECT_TRUE(pad->isVisible());
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(form->height(), before);
}

// A window too short for the pad and a grid grows, whatever the screen has.
TEST_F(Pad, AShortWindowGrowsSoThePadNeverReachesOverTheLists)
{
    form->resize(form->width(), 230);
    QTRY_COMPARE(form->height(), 230);
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad);
    QTRY_VERIFY(form->height() >= 400);
    for (QWidget *w : {glyphGrid(), part("recordGrid"), part("codeLine"), part("readingLine")})
        EXPECT_LE(w->geometry().bottom(), pad->geometry().top()) << w->objectName().toStdString();
    EXPECT_GT(glyphGrid()->height(), 100);
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(form->height(), 230);
}

TEST_F(Pad, EveryStrokeIsRecognisedAsItIsDrawn)
{
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad && pad->modelReady());
    EXPECT_EQ(pad->candidateList->count(), 0);
    draw(pad, "木", 1);
    EXPECT_EQ(pad->strokeCount(), 1);
    EXPECT_EQ(listed(pad).value(0), QStringLiteral("一"));
    pad->clear();
    for (const char *c : {"十", "口", "木", "山"}) {
        draw(pad, c);
        EXPECT_TRUE(listed(pad).mid(0, 10).contains(QString::fromUtf8(c))) << c << ": " << listed(pad).join(QString()).toStdString();
        pad->clear();
        EXPECT_EQ(pad->candidateList->count(), 0);
    }
}

TEST_F(Pad, UndoAndClearTakeStrokesAway)
{
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad);
    draw(pad, "十");
    ASSERT_EQ(pad->strokeCount(), 2);
    ASSERT_EQ(listed(pad).value(0), QStringLiteral("十"));
    pad->undoButton->click();
    EXPECT_EQ(pad->strokeCount(), 1);
    settle(pad);
    EXPECT_EQ(listed(pad).value(0), QStringLiteral("一"));
    // Ctrl+Z in the pad; the search box keeps its own
    QTest::keyClick(pad->area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pad->strokeCount(), 0);
    EXPECT_EQ(pad->candidateList->count(), 0);
    QTest::keyClick(pad->area, Qt::Key_Z, Qt::ControlModifier); // nothing left: nothing happens
    EXPECT_EQ(pad->strokeCount(), 0);

    draw(pad, "口");
    pad->clearButton->click();
    EXPECT_EQ(pad->strokeCount(), 0);
    EXPECT_EQ(pad->candidateList->count(), 0);
    // Esc clears first, then closes
    draw(pad, "口");
    QTest::keyClick(pad->area, Qt::Key_Escape);
    EXPECT_EQ(pad->strokeCount(), 0);
    EXPECT_TRUE(pad->isVisible());
    QTest::keyClick(pad->area, Qt::Key_Escape);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_TRUE(box()->hasFocus());
}

// A candidate chosen is searched as typed: the box holds it and the grid
// shows its family.
TEST_F(Pad, ACandidateChosenSearchesItsFamily)
{
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad);
    draw(pad, "木");
    ASSERT_TRUE(listed(pad).contains(QStringLiteral("木")));
    // arrows to the candidate, Enter searches it
    QTest::keyClick(pad->area, Qt::Key_Tab);
    ASSERT_TRUE(pad->candidateList->hasFocus());
    while (pad->candidateList->currentItem()->text() != QStringLiteral("木"))
        QTest::keyClick(pad->candidateList, Qt::Key_Right);
    QTest::keyClick(pad->candidateList, Qt::Key_Return);
    EXPECT_EQ(box()->text(), QStringLiteral("木"));
    ASSERT_FALSE(form->glyphs().empty());
    EXPECT_EQ(form->glyphs().front().glyph, QStringLiteral("木"));
    EXPECT_TRUE(pad->isVisible()); // the drawing stays for another pick
    EXPECT_EQ(pad->strokeCount(), 4);

    // a click on another, with Shift held: still the plain search
    pad->clear();
    draw(pad, "十");
    platform.held = Qt::ShiftModifier;
    const QListWidgetItem *first = pad->candidateList->item(0);
    ASSERT_EQ(first->text(), QStringLiteral("十"));
    QTest::mouseClick(pad->candidateList->viewport(), Qt::LeftButton, {},
                      pad->candidateList->visualItemRect(first).center());
    platform.held = {};
    EXPECT_EQ(box()->text(), QStringLiteral("十"));
    ASSERT_FALSE(form->glyphs().empty());
    EXPECT_EQ(form->glyphs().front().glyph, QStringLiteral("十"));

    // Enter on the drawing: the first candidate
    pad->clear();
    draw(pad, "口");
    pad->area->setFocus();
    QTest::keyClick(pad->area, Qt::Key_Return);
    EXPECT_EQ(box()->text(), listed(pad).value(0));
}

TEST_F(Pad, VariantsTheModelLacksAreMarkedAsSuch)
{
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad);
    draw(pad, "高");
    ASSERT_EQ(listed(pad).value(0), QStringLiteral("高"));
    const int at = int(listed(pad).indexOf(QStringLiteral("髙")));
    ASSERT_GE(at, 0) << listed(pad).join(QString()).toStdString();
    EXPECT_EQ(pad->candidates()[size_t(at)].source, PadCandidate::Source::Variant);
    EXPECT_TRUE(pad->candidateList->item(at)->toolTip().contains(QStringLiteral("高 の異体字")));
    EXPECT_EQ(pad->candidateList->item(0)->toolTip(), QStringLiteral("高: 候補 1"));
    QTest::mouseClick(pad->candidateList->viewport(), Qt::LeftButton, {},
                      pad->candidateList->visualItemRect(pad->candidateList->item(at)).center());
    EXPECT_EQ(box()->text(), QStringLiteral("髙"));
    ASSERT_FALSE(form->glyphs().empty());
    EXPECT_EQ(form->glyphs().front().glyph.left(1), QStringLiteral("髙"));
}

// A scribble of a long coiled stroke, of the kind that once kept the model
// busy for minutes: the window takes keys and draws on while it is
// recognised, the candidates come, and a newer stroke's are never covered
// by an older one's.
TEST_F(Pad, ALongScribbleLeavesTheWindowAnswering)
{
    HandwritingPad *pad = open();
    ASSERT_TRUE(pad && pad->modelReady());
    const Stroke spiral = Spiral(2000, 40, pad->area->width());
    QTest::mousePress(pad->area, Qt::LeftButton, {}, spiral.front().toPoint());
    for (size_t i = 1; i < spiral.size(); ++i)
        QTest::mouseMove(pad->area, spiral[i].toPoint());
    QTest::mouseRelease(pad->area, Qt::LeftButton, {}, spiral.back().toPoint());
    EXPECT_EQ(pad->strokeCount(), 1);
    // the window answers: a key into the search box
    box()->setFocus();
    box()->clear();
    QTest::keyClicks(box(), QStringLiteral("ki"));
    EXPECT_EQ(box()->text(), QStringLiteral("ki"));
    settle(pad);
    EXPECT_EQ(pad->candidateList->count() > 0, true);

    // two strokes drawn at once, the second before the first is answered:
    // the list is the second's, and stays so
    pad->clear();
    for (const DrawnCharacter &c : DrawnCharacters())
        if (c.character == QStringLiteral("十"))
            for (const Stroke &s : PenPaths(c, pad->area->width())) {
                QTest::mousePress(pad->area, Qt::LeftButton, {}, s.front().toPoint());
                for (size_t j = 1; j < s.size(); ++j)
                    QTest::mouseMove(pad->area, s[j].toPoint());
                QTest::mouseRelease(pad->area, Qt::LeftButton, {}, s.back().toPoint());
            }
    ASSERT_EQ(pad->strokeCount(), 2);
    settle(pad);
    EXPECT_EQ(listed(pad).value(0), QStringLiteral("十"));
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(pad).value(0), QStringLiteral("十"));
}

// Without the model the program works as before; the pad says why it cannot draw.
TEST_F(Pad, MissingModelIsSaidAndTheRestWorks)
{
    const QByteArray old = qgetenv("GLYVANT_HANDWRITING_MODEL");
    qputenv("GLYVANT_HANDWRITING_MODEL", dir.filePath(QStringLiteral("none.model")).toUtf8());
    HandwritingPad *pad = open();
    qputenv("GLYVANT_HANDWRITING_MODEL", old);
    if (old.isEmpty())
        qunsetenv("GLYVANT_HANDWRITING_MODEL");
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->modelReady());
    EXPECT_TRUE(pad->message->isVisible());
    EXPECT_TRUE(pad->message->text().startsWith(QStringLiteral("手書き認識のモデルが見つかりません．")));
    EXPECT_FALSE(pad->area->isEnabled());
    EXPECT_FALSE(pad->candidateList->isVisible());
    box()->setText(QStringLiteral("木"));
    part<QToolButton>("searchButton")->click();
    ASSERT_FALSE(form->glyphs().empty());
    EXPECT_EQ(form->glyphs().front().glyph, QStringLiteral("木"));
    QTest::keyClick(pad, Qt::Key_Escape);
    EXPECT_FALSE(pad->isVisible());
}
