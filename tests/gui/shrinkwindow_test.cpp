// The conversion window: a text in, the result to copy and the report as a table.
#include "database.h"
#include "fixturedb.h"
#include "shrinkwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
template<typename W>
W *part(QWidget &w, const char *name)
{
    W *p = w.findChild<W *>(QLatin1String(name));
    // A fatal assertion cannot be used in a function that returns a value, so a missing widget is
    // reported by name and the null pointer still goes back to the caller.
    EXPECT_NE(p, nullptr) << name;
    return p;
}
}

TEST(ShrinkWindow, ConvertsTheTextShowsTheReportAndCopiesTheResult)
{
    FixtureDb fixture({"schema.sql", "search.sql", "addresses.sql", "shrinkmap.sql"});
    Database db;
    db.open(fixture.path());
    ShrinkWindow w(db);
    w.show();
    // Two of the characters carry variation selectors, and U+2B9E4 lies outside the BMP, so one
    // character may take up to four UTF-16 units.
    part<QPlainTextEdit>(w, "shrinkInput")->setPlainText(QStringLiteral("渡邉\U000E010F☃\n\U0002B9E4\U000E0100"));
    part<QComboBox>(w, "shrinkTarget")->setCurrentIndex(0); // JIS X 0208
    part<QComboBox>(w, "shrinkTables")->setCurrentIndex(2); // the koseki table first
    QTest::mouseClick(part<QToolButton>(w, "shrinkConvert"), Qt::LeftButton);
    // 渡 is already in the target set and stays. ☃ has no replacement and stays too, instead of
    // being dropped, and the line break is kept.
    EXPECT_EQ(w.resultText(), QStringLiteral("渡辺☃\n河"));
    auto *report = part<QTableWidget>(w, "shrinkReport");
    // One row for each character that needed attention: 邉, ☃ and U+2B9E4. 渡 gets none.
    ASSERT_EQ(report->rowCount(), 3);
    // A cell that was never filled has no item, so it reads as an empty string here.
    auto cell = [report](int r, int c) { return report->item(r, c) ? report->item(r, c)->text() : QString(); };
    EXPECT_EQ(cell(0, 2), QStringLiteral("U+9089 U+E010F"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("MJ026190"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("辺"));
    EXPECT_EQ(cell(0, 7), QStringLiteral("戸籍統一文字情報 親字・正字"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("ホップ数 1"));
    EXPECT_TRUE(cell(0, 9).startsWith(QStringLiteral("邊 U+908A")));
    EXPECT_TRUE(cell(1, 9).startsWith(QStringLiteral("未解決"))); // ☃: no MJ glyph
    // This character stands on the second line of the input.
    EXPECT_EQ(cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("河")); // the best rank of notice 582
    EXPECT_EQ(cell(2, 8), QStringLiteral("順位 1"));
    // Two replaced and one unresolved account for the three rows.
    EXPECT_TRUE(part<QLabel>(w, "shrinkStatus")->text().contains(QStringLiteral("縮退 2 字，未解決 1 字")));

    QSignalSpy copied(&w, &ShrinkWindow::copied);
    QTest::mouseClick(part<QToolButton>(w, "shrinkCopy"), Qt::LeftButton);
    EXPECT_EQ(copied.count(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.resultText());

    // BMP UCS: ☃ is held, 邉 by JIS inclusion
    part<QComboBox>(w, "shrinkTarget")->setCurrentIndex(3);
    part<QComboBox>(w, "shrinkTables")->setCurrentIndex(0);
    QTest::mouseClick(part<QToolButton>(w, "shrinkConvert"), Qt::LeftButton);
    // 邉 now stays but loses its selector, while U+2B9E4 is above U+FFFF, outside this target, and
    // still becomes 河.
    EXPECT_EQ(w.resultText(), QStringLiteral("渡邉☃\n河"));
}

TEST(ShrinkWindow, AnOlderDatabaseSaysARebuildBringsTheMap)
{
    // The same files as above without shrinkmap.sql. The window must open on such a database and
    // fail only when asked to convert.
    FixtureDb fixture({"schema.sql", "search.sql", "addresses.sql"});
    Database db;
    db.open(fixture.path());
    ShrinkWindow w(db);
    part<QPlainTextEdit>(w, "shrinkInput")->setPlainText(QStringLiteral("邉\U000E010F"));
    QTest::mouseClick(part<QToolButton>(w, "shrinkConvert"), Qt::LeftButton);
    EXPECT_TRUE(w.resultText().isEmpty());
    EXPECT_TRUE(part<QLabel>(w, "shrinkStatus")->text().contains(QStringLiteral("作り直して")));
    // With no result there is nothing to copy, so the button must not overwrite the clipboard with
    // an empty text.
    EXPECT_FALSE(part<QToolButton>(w, "shrinkCopy")->isEnabled());
}
