// The component palette in the main window: opened by its key and its
// button, worked by keyboard, its picks shown in the glyph grid as the
// component search shows them; beside the grid, never over it.
#include "componentpalettewindow.h"
#include "formfixture.h"
#include "infopanel.h"
#include "variantwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 10000));
}

ComponentPaletteWindow *paletteOf(MainWindow *w) { return w->findChild<ComponentPaletteWindow *>(QStringLiteral("componentPalette")); }

int indexOf(const ComponentPaletteWindow *p, const char *utf8)
{
    return p->palette().indexOf(QString::fromUtf8(utf8).toUcs4().front());
}

// Moves the table's current cell to the component with arrow keys alone.
void walkTo(ComponentTable *table, int target)
{
    while (table->current() < target)
        QTest::keyClick(table, Qt::Key_Right);
    while (table->current() > target)
        QTest::keyClick(table, Qt::Key_Left);
}
}

TEST(ComponentPalette, CtrlPOpensItAndTheKeyboardPicksNarrowsAndCloses)
{
    FormFixture f{"schema.sql", "palette.sql"};
    showActive(f.form.get());
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_P, Qt::ControlModifier);
    ComponentPaletteWindow *p = paletteOf(f.form.get());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->isVisible(); }, 10000));
    ASSERT_EQ(p->palette().components().size(), 7u); // 丁口寸木水可林
    ComponentTable *table = p->table;
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }, 10000)) << "the table takes the keys at once";

    walkTo(table, indexOf(p, "木"));
    QTest::keyClick(table, Qt::Key_Space);
    // 木 村 林 森 by stroke count, as the component search lists them
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ000004", "MJ000005", "MJ000006", "MJ000007"}));
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("部品 木"))) << Part<QLabel>(*f.form, "searchNote")->text().toStdString();
    EXPECT_EQ(p->foundLabel->text(), QStringLiteral("4 字"));
    // 水 never meets 木: dimmed, and Space on it picks nothing
    const int water = indexOf(p, "水");
    EXPECT_FALSE(p->palette().possible(water));
    walkTo(table, water);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(p->palette().picks().size(), 1u);
    walkTo(table, indexOf(p, "寸"));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000005"}); // 村
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("部品 木 + 寸")));
    EXPECT_EQ(p->pickRow->findChildren<QToolButton *>(QStringLiteral("palettePick")).size(), 2);
    // Backspace takes back the last pick
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ000004", "MJ000005", "MJ000006", "MJ000007"}));
    EXPECT_EQ(p->pickRow->findChildren<QToolButton *>(QStringLiteral("palettePick")).size(), 1);
    // a click on a pick's button too; the grid keeps what it showed
    p->pickRow->findChildren<QToolButton *>(QStringLiteral("palettePick")).front()->click();
    EXPECT_TRUE(p->palette().picks().empty());
    EXPECT_TRUE(p->palette().possible(water));
    EXPECT_EQ(f.listedCodes().size(), 4);
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 10000));
}

TEST(ComponentPaletteButton, TheSearchBoxButtonOpensAndClosesIt)
{
    FormFixture f{"schema.sql", "palette.sql"};
    showActive(f.form.get());
    auto *button = Part<SearchBox>(*f.form, "searchBox")->findChild<QToolButton *>(QStringLiteral("paletteButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Ctrl+P")));
    button->click();
    ComponentPaletteWindow *p = paletteOf(f.form.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->isVisible(); }, 10000));
    button->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 10000));
}

namespace {
// A window manager that reports the main window's frame as it was before the
// window grew: it has not framed the new size yet.
class LaggingFramePlatform : public TestPlatform {
public:
    const QWidget *main = nullptr;
    std::optional<QRect> before;
    QRect frameGeometry(const QWidget *window) const override
    {
        return window == main && before ? *before : TestPlatform::frameGeometry(window);
    }
};
}

TEST(ComponentPalettePlacement, AWindowThatGrowsNeverReachesThePaletteWhileItsFrameIsNotYetKnown)
{
    FixtureDb db{"schema.sql", "palette.sql"};
    QTemporaryDir settings;
    LaggingFramePlatform platform;
    MainWindow form(TestWindowOptions(db.path(), settings.filePath(QStringLiteral("glyvant.ini")), platform));
    platform.main = &form;
    showActive(&form);
    // At the screen's top, short: the palette's place is below the window.
    const QRect area = form.screen()->availableGeometry();
    form.setGeometry(QRect(area.topLeft() + (form.geometry().topLeft() - form.frameGeometry().topLeft()), QSize(form.width(), 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().top() == area.top() && form.height() == 300; }, 10000));
    form.toggleComponentPalette();
    ComponentPaletteWindow *p = paletteOf(&form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->isVisible(); }, 10000));
    ASSERT_GE(p->frameGeometry().top(), form.frameGeometry().bottom()) << "the palette is not below the window";
    platform.before = form.frameGeometry();
    // Grown by as much as the handwriting pad adds, leaving room below.
    form.resize(form.width(), 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->frameGeometry().intersects(form.frameGeometry()); }, 10000))
        << "palette " << p->frameGeometry().y() << "+" << p->frameGeometry().height() << ", window "
        << form.frameGeometry().y() << "+" << form.frameGeometry().height();
}

namespace {
class NoPlacementPlatform : public TestPlatform {
public:
    bool canPlaceWindows() const override { return false; }
};
}

TEST(ComponentPalettePane, WhereWindowsCannotBePlacedItIsAPaneBesideTheGrid)
{
    FixtureDb db{"schema.sql", "palette.sql"};
    QTemporaryDir dir;
    NoPlacementPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
    MainWindow w(o);
    showActive(&w);
    const QRect own(0, 0, MainWindow::kMainClientWidth, w.height());
    w.toggleComponentPalette();
    ComponentPaletteWindow *p = paletteOf(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.width() > MainWindow::kMainClientWidth && p->isVisible(); }, 10000));
    EXPECT_EQ(p->window(), &w);
    const QRect at = p->geometry().translated(p->parentWidget()->pos());
    EXPECT_FALSE(at.intersects(own));
    w.toggleInfoPanel(); // the panel below it, the two apart
    ASSERT_TRUE(QTest::qWaitFor([&] { return Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->isVisible(); }, 10000));
    QCoreApplication::processEvents();
    const QRect palette = p->geometry(), panel = Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->geometry();
    EXPECT_FALSE(palette.intersects(panel));
    EXPECT_LT(palette.top(), panel.top());
    w.toggleInfoPanel();
    w.toggleComponentPalette();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.width() == MainWindow::kMainClientWidth; }, 10000));
}

// A file whose stroke table is missing: said once, with the way back, and
// the palette opens and closes empty after that without another word.
TEST(ComponentPaletteOnCraftedFile, AMissingTableIsSaidOnceNotAtEveryOpening)
{
    FixtureDb db{FixtureText("schema.sql") + FixtureText("palette.sql") + QStringLiteral("drop table partstroke;")};
    QTemporaryDir dir;
    TestPlatform platform;
    MainWindow w(TestWindowOptions(db.path(), dir.filePath(QStringLiteral("glyvant.ini")), platform));
    showActive(&w);
    w.toggleComponentPalette();
    const QString said = w.lastError();
    EXPECT_TRUE(said.contains(QStringLiteral("作り直す"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("partstroke"))) << said.toStdString();
    ComponentPaletteWindow *p = paletteOf(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->isVisible(); }, 10000));
    EXPECT_TRUE(p->palette().components().empty());
    EXPECT_TRUE(p->loaded()) << "tried once, not at every opening";
    w.toggleComponentPalette();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 10000));
    w.toggleComponentPalette();
    EXPECT_EQ(w.lastError(), said);
    // and the lists work as before
    EXPECT_TRUE(p->isVisible());
}

// ---- on the full database ----

class PaletteOnFullDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        MainWindowOptions o = TestWindowOptions(FullDatabasePath(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
        showActive(form.get());
        QTest::keyClick(Part<SearchBox>(*form, "searchBox"), Qt::Key_P, Qt::ControlModifier);
        p = paletteOf(form.get());
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->isVisible(); }, 10000));
        ASSERT_GT(p->palette().components().size(), 250u);
    }
    QStringList typedSearch(const QString &text)
    {
        Part<SearchBox>(*form, "searchBox")->setText(text);
        Part<QToolButton>(*form, "searchButton")->click();
        return ListedCodes(form->glyphs());
    }
    QTemporaryDir dir;
    TestPlatform platform;
    std::unique_ptr<MainWindow> form;
    ComponentPaletteWindow *p = nullptr;
};

TEST_F(PaletteOnFullDatabase, PicksListWhatTheTypedComponentsListAndDimTheRest)
{
    ComponentTable *table = p->table;
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }, 10000)) << "the table takes the keys at once";
    // 金: walked to by arrows, picked by Space; 同 by Enter.
    walkTo(table, indexOf(p, "金"));
    QTest::keyClick(table, Qt::Key_Space);
    ASSERT_EQ(p->palette().picks().size(), 1u);
    const QStringList gold = ListedCodes(form->glyphs());
    EXPECT_GT(gold.size(), 500);
    EXPECT_TRUE(Part<QLabel>(*form, "searchNote")->text().contains(QStringLiteral("部品 金"))) << Part<QLabel>(*form, "searchNote")->text().toStdString();
    walkTo(table, indexOf(p, "同"));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(p->palette().picks().size(), 2u);
    const QStringList picked = ListedCodes(form->glyphs());
    EXPECT_TRUE(Part<QLabel>(*form, "searchNote")->text().contains(QStringLiteral("部品 金 + 同")));
    EXPECT_EQ(p->foundLabel->text(), QStringLiteral("%1 字").arg(picked.size()));
    // the same list as the components typed into the search box, which
    // reads them as a name first and offers the components
    typedSearch(QStringLiteral("金同"));
    EXPECT_TRUE(form->runOfferedSearch());
    EXPECT_EQ(picked, ListedCodes(form->glyphs()));
    // 雨 cannot occur with 金 and 同: dimmed, and Space on it picks nothing
    const int rain = indexOf(p, "雨");
    EXPECT_FALSE(p->palette().possible(rain));
    walkTo(table, rain);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(p->palette().picks().size(), 2u);
    QTest::keyClick(table, Qt::Key_Backspace);
    ASSERT_EQ(p->palette().picks().size(), 1u);
    EXPECT_EQ(ListedCodes(form->glyphs()), gold);
}

TEST_F(PaletteOnFullDatabase, ArrowsMoveByRowAndPickingTwiceAsksForTwo)
{
    ComponentTable *table = p->table;
    table->setFocus();
    walkTo(table, indexOf(p, "木"));
    const QRect tree = table->cellRect(table->current());
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_GT(table->cellRect(table->current()).top(), tree.top());
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(table->cellRect(table->current()).top(), tree.top());
    walkTo(table, indexOf(p, "木"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Space);
    EXPECT_TRUE(Part<QLabel>(*form, "searchNote")->text().contains(QStringLiteral("木×3")));
    EXPECT_EQ(ListedCodes(form->glyphs()), typedSearch(QStringLiteral("木木木")));
}
