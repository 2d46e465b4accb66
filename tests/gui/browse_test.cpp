// The main window over a fixture database: record browsing, selection,
// select-all, reordering, copy, insertion and the glyph rendering.
#include "formfixture.h"
#include "glyphpainter.h"
#include "recordgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
const QString kE010F = QString::fromUtf8("邉\U000E010F");
const QString kE0110 = QString::fromUtf8("邉\U000E0110");
const QString kE0111 = QString::fromUtf8("邉\U000E0111");

QPoint centre(GlyphGridView *g, int column, int row) { return g->visualRect(g->model()->index(row, column)).center(); }
bool highlighted(const MainWindow &w, int column, int row)
{
    return w.glyphModel().index(row, column).data(GlyphModel::HighlightRole).toBool();
}
}

TEST(Browse, StartShowsTheFirstRecordsFamilyAndCount)
{
    FormFixture f{"schema.sql", "browse.sql"};
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010"));
    EXPECT_EQ(f.title(), QStringLiteral("Glyvant　検索数 : 1 件"));
    EXPECT_EQ(f.form->searchBox->text(), QStringLiteral("9089")); // not searched at start-up
    EXPECT_EQ(f.form->codeLine->text(), QStringLiteral(" MJ000010   U+4E00   "));
    EXPECT_EQ(f.form->readingLine->text(), QStringLiteral("  1 画　イチ・ひと"));
    EXPECT_TRUE(f.form->copyBaseButton->isEnabled());
    EXPECT_TRUE(f.form->stayOnTop());
}

TEST(Browse, OldAndNewFormsListedTogetherFromEitherSide)
{
    FormFixture f{"schema.sql", "browse.sql"};
    for (const char *ucs : {"U+5B66", "U+5B78"}) {
        ASSERT_TRUE(f.locate(Column::Ucs, ucs));
        EXPECT_EQ(f.listedCodes(), (QStringList{"MJ006930", "MJ006950", "MJ006931", "MJ006951"})) << ucs;
        QStringList marks;
        for (const auto &e : f.form->glyphs())
            marks << e.newForm;
        EXPECT_EQ(marks, (QStringList{"5B66", "", "5B66", ""}));
        EXPECT_EQ(f.titleCount(), 4);
    }
    EXPECT_EQ(f.cell(), std::make_pair(1, 0)); // 學 (MJ006950) is the second entry
}

TEST(Browse, FamilyWithoutPairSelectsTheCurrentGlyphAtItsIndex)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028002"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    for (const auto &e : f.form->glyphs())
        EXPECT_TRUE(e.newForm.isEmpty());
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(f.form->codeLine->text(), QStringLiteral(" MJ028002   U+9089   E0111"));
    EXPECT_EQ(f.cellText(0, 0), kE010F);
    EXPECT_EQ(f.cellText(2, 0), kE0111);
    EXPECT_EQ(f.form->glyphGrid->model()->rowCount(), 1);
    EXPECT_EQ(f.form->glyphGrid->rowHeight(0), 82);
}

TEST(Browse, SingleGlyphAndShortReading)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
    EXPECT_EQ(f.cell(), std::make_pair(0, 0));
    EXPECT_EQ(f.form->readingLine->text(), QStringLiteral("  1 画　"));
}

TEST(Browse, EmptyResultDisplay)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.search(QStringLiteral("ない"));
    EXPECT_TRUE(f.form->glyphs().empty());
    EXPECT_EQ(f.titleCount(), 0);
    EXPECT_EQ(f.form->glyphGrid->model()->rowCount(), 1);
    EXPECT_TRUE(f.form->codeLine->text().isEmpty());
    EXPECT_FALSE(f.form->copyBaseButton->isEnabled());
    EXPECT_FALSE(f.form->copyGlyphButton->isEnabled());
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010")); // the record list stays
    // and its next move shows a family again
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
}

TEST(Browse, CtrlClickOnTheTitleReordersKeepingRecordAndGrid)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    const QString title = f.title();
    const QStringList codes = f.listedCodes();
    RecordList &records = f.form->recordList();
    f.platform.held = Qt::ControlModifier;
    f.form->recordTitleClicked(0);
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::StrokesAndRadical);
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    EXPECT_EQ(records.row(0).mjcode, QStringLiteral("MJ000010"));
    EXPECT_EQ(records.row(2).mjcode, QStringLiteral("MJ057000")); // 5 strokes after the two of 1
    EXPECT_EQ(f.title(), title);
    EXPECT_EQ(f.listedCodes(), codes);
    EXPECT_EQ(f.form->recordGrid->currentIndex().row(), records.current());
    // the header click, as the user makes it
    f.form->show();
    QHeaderView *header = f.form->recordGrid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 5));
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint);
    EXPECT_EQ(records.row(2).mjcode, QStringLiteral("MJ006930"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers{}, Qt::ShiftModifier | Qt::ControlModifier,
                                    Qt::ControlModifier | Qt::AltModifier}) {
        f.platform.held = m;
        f.form->recordTitleClicked(0);
        EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint) << KeysText(m);
    }
    f.platform.held = Qt::ControlModifier;
    f.form->recordTitleClicked(1); // only the first column reacts
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint);
    // a move by the user shows its family: the reordering left nothing behind
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
}

TEST(Browse, FailedReorderLeavesRecordMovesShowingFamilies)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->characterData().close(); // the next open fails
    f.platform.held = Qt::ControlModifier;
    EXPECT_THROW(f.form->recordTitleClicked(0), DbError);
    f.form->characterData().open(f.db.path());
    f.form->recordList().open(RecordOrder::CodePoint);
    ASSERT_TRUE(f.locate(Column::Ucs, "U+9089"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
}

TEST(Browse, ClickOnTheCurrentRecordShowsItsGlyphsAgain)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QStringLiteral("0"), Qt::ShiftModifier); // every radical
    EXPECT_EQ(f.titleCount(), 10);
    f.form->show();
    RecordGrid *grid = f.form->recordGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000010"});
    EXPECT_EQ(f.titleCount(), 1);
}

TEST(GlyphGrid, EmptyCellsRefuseSelection)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->resize(561, 515);
    GlyphGridView *g = f.form->glyphGrid;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 4, 0));
    EXPECT_EQ(f.cell(), std::make_pair(1, 0));
    EXPECT_TRUE(f.form->codeLine->text().isEmpty());
    EXPECT_FALSE(f.form->copyGlyphButton->isEnabled());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 2, 0));
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(f.form->codeLine->text(), QStringLiteral(" MJ028002   U+9089   E0111"));
}

TEST(GlyphGrid, SelectAllCopyAndLeaving)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    GlyphGridView *g = f.form->glyphGrid;
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_TRUE(f.form->glyphModel().allSelected());
    EXPECT_TRUE(f.form->codeLine->text().isEmpty());
    EXPECT_TRUE(highlighted(*f.form, 0, 0) && highlighted(*f.form, 2, 0));
    EXPECT_FALSE(highlighted(*f.form, 3, 0));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(g, Qt::Key_C); // no Ctrl needed in this state
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE010F + kE0110 + kE0111);
    f.platform.held = Qt::ShiftModifier;
    f.form->copyBase();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#x9089;&#x9089;"));
    f.platform.held = {};
    QTest::keyClick(g, Qt::Key_Left); // onto an empty cell: refused, but the state ends
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    QTest::keyClick(g, Qt::Key_A);
    f.form->resize(561, 515);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 1, 0));
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    EXPECT_EQ(f.form->codeLine->text(), QStringLiteral(" MJ028001   U+9089   E0110"));
}

TEST(GlyphGrid, KeyAWithOneGlyphAndCtrlC)
{
    FormFixture f{"schema.sql", "browse.sql"};
    GlyphGridView *g = f.form->glyphGrid;
    QSignalSpy copies(g, &GlyphGridView::copyRequested);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(g, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // C alone copies nothing
    EXPECT_EQ(copies.count(), 0);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("一"));
    f.platform.held = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x4E00;"));
    EXPECT_EQ(copies.count(), 2);
}

TEST(Copy, ButtonsPlainReferencesAndNothingToCopy)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    QClipboard *cb = QGuiApplication::clipboard();
    f.form->copyGlyphButton->click();
    EXPECT_EQ(cb->text(), kE0110);
    f.form->copyBaseButton->click();
    EXPECT_EQ(cb->text(), QStringLiteral("邉"));
    f.platform.held = Qt::ShiftModifier;
    f.form->copyGlyphButton->click();
    EXPECT_EQ(cb->text(), QStringLiteral("&#x9089;&#xE0110;"));
    f.platform.held = Qt::ControlModifier | Qt::AltModifier; // Ctrl or Alt change nothing
    f.form->copyGlyphButton->click();
    EXPECT_EQ(cb->text(), kE0110);
    ASSERT_TRUE(f.locate(Column::Ucs, "U+20B9F"));
    f.platform.held = {};
    f.form->copyBaseButton->click();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    EXPECT_EQ(cb->text().size(), 2);

    f.search(QStringLiteral("ない")); // nothing listed: silent, clipboard kept
    f.form->copyGlyph();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    EXPECT_TRUE(f.form->lastError().isEmpty());
}

TEST(Copy, WarningWhenTheCurrentCellHoldsNoGlyph)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.listHentaigana("か");                          // two columns, four entries
    f.search(QString());                              // five columns again, no fill
    EXPECT_EQ(f.form->glyphModel().columnCount(), 5);
    f.form->glyphGrid->setCurrentCellUnchecked(4, 0); // a cell whose index lies past the list
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f.form->copyGlyph();
    EXPECT_EQ(f.form->lastError(), QStringLiteral("文字が選択されていません．"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_FALSE(f.form->glyphModel().entryAt(f.form->glyphModel().index(0, 4)).has_value());
}

TEST(DoubleClick, LookupsAndInsertionText)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::Ucs, "U+20B9F"));
    f.platform.held = Qt::ControlModifier; // the base character
    f.form->actOnDoubleClickedGlyph();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("𠮟"));
    f.platform.held = Qt::AltModifier; // Unihan
    f.form->actOnDoubleClickedGlyph();
    f.platform.held = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier; // all three: nothing
    f.form->actOnDoubleClickedGlyph();
    ASSERT_EQ(f.platform.opened.size(), 1);
    EXPECT_TRUE(f.platform.opened[0].endsWith(QStringLiteral("codepoint=20B9F")));
    f.form->show();
    QTest::mouseClick(f.form->mjSearchIcon, Qt::LeftButton);
    EXPECT_EQ(f.platform.opened.last(), QStringLiteral("https://moji.or.jp/mojikibansearch/detail"));
}

TEST(DoubleClick, OnTheGridActs)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->resize(561, 515);
    f.platform.held = Qt::AltModifier;
    QTest::mouseDClick(f.form->glyphGrid->viewport(), Qt::LeftButton, {}, centre(f.form->glyphGrid, 1, 0));
    ASSERT_EQ(f.platform.opened.size(), 1);
    EXPECT_TRUE(f.platform.opened[0].endsWith(QStringLiteral("codepoint=9089")));
}

TEST(Settings, CloseWritesTheFourKeys)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->searchBox->setText(QString::fromUtf8("邉\U000E0110 を"));
    f.form->close();
    const WindowSettings s = LoadWindowSettings(f.settingsDir.filePath(QStringLiteral("glyvant.ini")));
    EXPECT_EQ(s.Text, QString::fromUtf8("邉\U000E0110 を"));
    EXPECT_GT(s.Height, 0);
}

TEST(Settings, UnwritableSettingsFileIsReportedAndTheWindowStillCloses)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    TestPlatform platform;
    MainWindowOptions o;
    o.databasePath = db.path();
    o.settingsPath = db.folder() + QStringLiteral("/missing-folder/glyvant.ini");
    o.platform = &platform;
    o.showErrors = false;
    MainWindow form(o);
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(form.lastError().contains(QStringLiteral("設定ファイル")));
}

TEST(Database, UnusableFileGivesAMessageAndAWindowThatStillWorks)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("IPAmj.db3")));
    junk.open(QIODevice::WriteOnly);
    junk.write("not sqlite at all");
    junk.close();
    TestPlatform platform;
    MainWindowOptions o;
    o.databasePath = junk.fileName();
    o.settingsPath = dir.filePath(QStringLiteral("glyvant.ini"));
    o.platform = &platform;
    o.showErrors = false;
    MainWindow form(o);
    EXPECT_TRUE(form.lastError().contains(QStringLiteral("データベースを開けませんでした")));
    form.searchBox->setText(QStringLiteral("9089"));
    form.searchButton->click(); // a message, no crash
    form.relocateCurrentRecord();
    form.copyBase();
    EXPECT_TRUE(form.close());
}

TEST(GlyphPainter, SelectorsPickTheirOwnGlyph)
{
    QFont font(QStringLiteral("IPAmj明朝"));
    font.setPixelSize(64);
    GlyphPainter p(font);
    ASSERT_TRUE(p.valid()) << "the IPAmj Mincho font is not installed";
    auto render = [&](const QString &text) {
        QImage img(80, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        p.draw(painter, QRectF(0, 0, 80, 80), text, Qt::black);
        return img;
    };
    const QImage base = render(QStringLiteral("邉"));
    EXPECT_NE(p.glyphIndexes(kE010F), p.glyphIndexes(kE0110));
    EXPECT_NE(render(kE010F), render(kE0110));
    // a selector the font does not map draws the base glyph
    EXPECT_EQ(render(QString::fromUtf8("邉\U000E01EF")), base);
    EXPECT_NE(render(kE0110), base);
}

TEST(Frame, DoubleClickOnTheTopBarTogglesStayOnTop)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->show();
    QWidget *bar = f.form->findChild<QWidget *>(QStringLiteral("topBar"));
    ASSERT_NE(bar, nullptr);
    const QPoint empty(330, 40); // between the buttons
    ASSERT_EQ(bar->childAt(empty), nullptr);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(f.form->stayOnTop());
    EXPECT_FALSE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.form->stayOnTopMark->text().isEmpty());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.form->stayOnTop());
    EXPECT_TRUE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // a double-click on a button is the button's
    QTest::mouseDClick(bar, Qt::LeftButton, {}, f.form->hentaiganaButton->geometry().center());
    EXPECT_TRUE(f.form->stayOnTop());
}

TEST(Frame, WidthIsFixedHeightIsFree)
{
    FormFixture f{"schema.sql", "browse.sql"};
    EXPECT_EQ(f.form->minimumWidth(), 561);
    EXPECT_EQ(f.form->maximumWidth(), 561);
    f.form->resize(700, 600);
    EXPECT_EQ(f.form->width(), 561);
    EXPECT_EQ(f.form->height(), 600);
}

TEST(Insertion, WithoutAnXServerTheTextStaysOnTheClipboardWithANotice)
{
    FormFixture f{"schema.sql", "browse.sql"};
    QSignalSpy started(&f.platform, &Platform::insertionStarted);
    QSignalSpy impossible(&f.platform, &Platform::insertionImpossible);
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->actOnDoubleClickedGlyph();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110);
    ASSERT_EQ(impossible.count(), 1);
    EXPECT_TRUE(impossible.at(0).at(0).toString().contains(QStringLiteral("クリップボード")));
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(f.form->stayOnTop());
}
