// The main window over a fixture database: refill, selection, select-all,
// re-sorting, copy and the glyph rendering.
#include "codepoint.h"
#include "formfixture.h"
#include "glyphpainter.h"
#include "itaijilistform.h"
#include "paster.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
const QString kE010F = QString::fromUtf8("邉\U000E010F");
const QString kE0110 = QString::fromUtf8("邉\U000E0110");
const QString kE0111 = QString::fromUtf8("邉\U000E0111");

void locate(FormFixture &f, const char *column, const char *value)
{
    ASSERT_TRUE(f.form->FDQuery1.Locate(QString::fromLatin1(column), QString::fromUtf8(value)));
}
}

TEST(Browse, StartShowsTheFirstRecordsFamilyAndCount)
{
    FormFixture f{"schema.sql", "browse.sql"};
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010"));
    EXPECT_EQ(f.title(), QStringLiteral("Glyvant　検索数 : 1 件"));
    EXPECT_EQ(f.form->Edit_Search->text(), QStringLiteral("9089")); // not searched at start-up
    EXPECT_EQ(f.form->Edit_ucsivs->text(), QStringLiteral(" MJ000010   U+4E00   "));
    EXPECT_EQ(f.form->Edit_Yomikana->text(), QStringLiteral("  1 画　イチ・ひと"));
    EXPECT_TRUE(f.form->Btn_Copyucs->isEnabled());
    EXPECT_TRUE(f.form->stayOnTop());
}

TEST(Browse, OldAndNewFormsListedTogetherFromEitherSide)
{
    FormFixture f{"schema.sql", "browse.sql"};
    for (const char *ucs : {"U+5B66", "U+5B78"}) {
        locate(f, "ucs", ucs);
        EXPECT_EQ(f.listedCodes(), (QStringList{"MJ006930", "MJ006950", "MJ006931", "MJ006951"})) << ucs;
        QStringList marks;
        for (const auto &e : f.form->glyphs())
            marks << e.NewGlyph;
        EXPECT_EQ(marks, (QStringList{"5B66", "", "5B66", ""}));
        EXPECT_EQ(f.titleCount(), 4);
    }
    EXPECT_EQ(f.cell(), std::make_pair(1, 0)); // 學 (MJ006950) is the second entry
}

TEST(Browse, FamilyWithoutPairSelectsTheCurrentGlyphAtItsIndex)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "MJcode", "MJ028002");
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    for (const auto &e : f.form->glyphs())
        EXPECT_TRUE(e.NewGlyph.isEmpty());
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(f.form->Edit_ucsivs->text(), QStringLiteral(" MJ028002   U+9089   E0111"));
    EXPECT_EQ(f.form->StringGrid1->cellText(0, 0), kE010F);
    EXPECT_EQ(f.form->StringGrid1->cellText(2, 0), kE0111);
    EXPECT_EQ(f.form->StringGrid1->rowCount(), 1);
    EXPECT_EQ(f.form->StringGrid1->rowHeight(0), 82);
}

TEST(Browse, SingleGlyphAndShortReading)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "ucs", "U+4E59");
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
    EXPECT_EQ(f.cell(), std::make_pair(0, 0));
    EXPECT_EQ(f.form->Edit_Yomikana->text(), QStringLiteral("  1 画　"));
}

TEST(Browse, EmptyResultDisplay)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.search(QStringLiteral("ない"));
    EXPECT_TRUE(f.form->glyphs().empty());
    EXPECT_EQ(f.titleCount(), 0);
    EXPECT_EQ(f.form->StringGrid1->rowCount(), 1);
    EXPECT_TRUE(f.form->Edit_ucsivs->text().isEmpty());
    EXPECT_FALSE(f.form->Btn_Copyucs->isEnabled());
    EXPECT_FALSE(f.form->Btn_Copyucsivs->isEnabled());
    EXPECT_TRUE(f.form->findYomi().isEmpty());
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010")); // the record list stays
}

TEST(Browse, CtrlClickOnTheTitleReordersKeepingRecordAndGrid)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "MJcode", "MJ028001");
    const QString title = f.title();
    const QStringList codes = f.listedCodes();
    f.held = {false, true, false};
    f.form->DBGrid1TitleClick(0);
    EXPECT_EQ(f.form->sortOrder(), 0);
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    EXPECT_EQ(f.form->FDQuery1.row(0).mjcode, QStringLiteral("MJ000010"));
    EXPECT_EQ(f.form->FDQuery1.row(2).mjcode, QStringLiteral("MJ057000")); // 5 strokes after the two of 1
    EXPECT_EQ(f.title(), title);
    EXPECT_EQ(f.listedCodes(), codes);
    f.form->DBGrid1TitleClick(0);
    EXPECT_EQ(f.form->sortOrder(), 1);
    EXPECT_EQ(f.form->FDQuery1.row(2).mjcode, QStringLiteral("MJ006930"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    EXPECT_FALSE(f.form->sorting());
    for (Modifiers m : {Modifiers{}, Modifiers{true, true, false}, Modifiers{false, true, true}}) {
        f.held = m;
        f.form->DBGrid1TitleClick(0);
        EXPECT_EQ(f.form->sortOrder(), 1);
    }
    f.held = {false, true, false};
    f.form->DBGrid1TitleClick(1); // only the first column reacts
    EXPECT_EQ(f.form->sortOrder(), 1);
}

TEST(Browse, FailedReorderDoesNotLeaveSortingSet)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->FDQuery1.setDatabase(nullptr); // the next open fails
    f.held = {false, true, false};
    EXPECT_THROW(f.form->DBGrid1TitleClick(0), DbError);
    EXPECT_FALSE(f.form->sorting());
}

TEST(Browse, ClickOnTheCurrentRecordShowsItsGlyphsAgain)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QStringLiteral("0"), {true, false, false}); // every radical
    EXPECT_EQ(f.titleCount(), 10);
    f.form->DBGrid1CellClick();
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000010"});
    EXPECT_EQ(f.titleCount(), 1);
}

TEST(GlyphGrid, EmptyCellsRefuseSelection)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "MJcode", "MJ028001");
    f.form->resize(561, 515);
    GlyphGridView *g = f.form->StringGrid1;
    const QRect empty = g->visualRect(g->model()->index(0, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, empty.center());
    EXPECT_EQ(f.cell(), std::make_pair(1, 0));
    EXPECT_TRUE(f.form->Edit_ucsivs->text().isEmpty());
    EXPECT_FALSE(f.form->Btn_Copyucsivs->isEnabled());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 2)).center());
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(f.form->Edit_ucsivs->text(), QStringLiteral(" MJ028002   U+9089   E0111"));
}

TEST(GlyphGrid, SelectAllCopyAndLeaving)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "MJcode", "MJ028001");
    GlyphGridView *g = f.form->StringGrid1;
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_TRUE(f.form->selectedAll());
    EXPECT_TRUE(f.form->Edit_ucsivs->text().isEmpty());
    EXPECT_TRUE(g->highlighted(0, 0) && g->highlighted(2, 0));
    EXPECT_FALSE(g->highlighted(3, 0));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(g, Qt::Key_C); // no Ctrl needed in this state
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE010F + kE0110 + kE0111);
    f.held = {true, false, false};
    f.form->Btn_CopyucsClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#x9089;&#x9089;"));
    f.held = {};
    QTest::keyClick(g, Qt::Key_Left); // onto an empty cell: refused, but the state ends
    EXPECT_FALSE(f.form->selectedAll());
    QTest::keyClick(g, Qt::Key_A);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    EXPECT_FALSE(f.form->selectedAll());
    EXPECT_EQ(f.form->Edit_ucsivs->text(), QStringLiteral(" MJ028001   U+9089   E0110"));
}

TEST(GlyphGrid, KeyAWithOneGlyphAndCtrlC)
{
    FormFixture f{"schema.sql", "browse.sql"};
    QTest::keyClick(f.form->StringGrid1, Qt::Key_A);
    EXPECT_FALSE(f.form->selectedAll());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(f.form->StringGrid1, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // C alone copies nothing
    QTest::keyClick(f.form->StringGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("一"));
    f.held = {true, true, false};
    QTest::keyClick(f.form->StringGrid1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x4E00;"));
}

TEST(Copy, ButtonsPlainReferencesAndNothingToCopy)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "MJcode", "MJ028001");
    QClipboard *cb = QGuiApplication::clipboard();
    f.form->Btn_CopyucsivsClick();
    EXPECT_EQ(cb->text(), kE0110);
    f.form->Btn_CopyucsClick();
    EXPECT_EQ(cb->text(), QStringLiteral("邉"));
    f.held = {true, false, false};
    f.form->Btn_CopyucsivsClick();
    EXPECT_EQ(cb->text(), QStringLiteral("&#x9089;&#xE0110;"));
    f.held = {false, true, true}; // Ctrl or Alt change nothing
    f.form->Btn_CopyucsivsClick();
    EXPECT_EQ(cb->text(), kE0110);
    locate(f, "ucs", "U+20B9F");
    f.held = {};
    f.form->Btn_CopyucsClick();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    EXPECT_EQ(cb->text().size(), 2);

    f.search(QStringLiteral("ない")); // nothing listed: silent, clipboard kept
    f.form->Btn_CopyucsivsClick();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    EXPECT_TRUE(f.form->lastError().isEmpty());
}

TEST(Copy, WarningWhenTheCurrentCellHoldsNoGlyph)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->setText(QStringLiteral("か"));
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana); // two columns, four entries
    f.form->Edit_Search->setText(QString());
    f.form->Btn_SearchClick(f.form->Btn_Search); // five columns again, no fill
    f.form->StringGrid1->forceCurrent(1, 1);      // a cell whose index lies past the list
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f.form->Btn_CopyucsivsClick();
    EXPECT_EQ(f.form->lastError(), QStringLiteral("文字が選択されていません．"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_FALSE(f.form->StringGrid1SelectCell(4, 1) && !f.form->Edit_ucsivs->text().isEmpty());
}

TEST(DoubleClick, LookupsAndInsertionText)
{
    FormFixture f{"schema.sql", "browse.sql"};
    locate(f, "ucs", "U+20B9F");
    f.held = {false, true, false}; // Ctrl: the base character
    f.form->StringGrid1DblClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("𠮟"));
    f.held = {false, false, true}; // Alt: Unihan
    f.form->StringGrid1DblClick();
    f.held = {true, true, true}; // all three: nothing
    f.form->StringGrid1DblClick();
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_TRUE(f.opened[0].endsWith(QStringLiteral("codepoint=20B9F")));
    f.form->Image1Click();
    EXPECT_EQ(f.opened.last(), QStringLiteral("https://moji.or.jp/mojikibansearch/detail"));
}

TEST(Settings, CloseWritesTheFourKeys)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->Edit_Search->setText(QString::fromUtf8("邉\U000E0110 を"));
    f.form->close();
    const WindowSettings s = LoadWindowSettings(f.settingsDir.filePath(QStringLiteral("glyvant.ini")));
    EXPECT_EQ(s.Text, QString::fromUtf8("邉\U000E0110 を"));
    EXPECT_GT(s.Height, 0);
}

TEST(Settings, UnwritableSettingsFileIsReportedAndTheWindowStillCloses)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    GlyvantOptions o;
    o.databasePath = db.path();
    o.settingsPath = db.folder() + QStringLiteral("/missing-folder/glyvant.ini");
    o.showErrors = false;
    TGlyvantForm form(o);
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
    GlyvantOptions o;
    o.databasePath = junk.fileName();
    o.settingsPath = dir.filePath(QStringLiteral("glyvant.ini"));
    o.showErrors = false;
    TGlyvantForm form(o);
    EXPECT_TRUE(form.lastError().contains(QStringLiteral("データベースを開けませんでした")));
    form.Edit_Search->setText(QStringLiteral("9089"));
    form.Btn_SearchClick(form.Btn_Search); // a message, no crash
    form.DBGrid1CellClick();
    form.Btn_CopyucsClick();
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
    QWidget *panel = f.form->findChild<QWidget *>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    const QPoint empty(330, 40); // between the buttons
    ASSERT_EQ(panel->childAt(empty), nullptr);
    QTest::mouseDClick(panel, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(f.form->stayOnTop());
    EXPECT_FALSE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.form->TopMark->text().isEmpty());
    QTest::mouseDClick(panel, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.form->stayOnTop());
    EXPECT_TRUE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // a double-click on a button is the button's
    QTest::mouseDClick(panel, Qt::LeftButton, {}, f.form->Btn_HenKana->geometry().center());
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
    QString notice;
    bool topChanged = false;
    Paster paster({f.form.get(), [&](bool) { topChanged = true; }, {}, {}, [&](const QString &m) { notice = m; }});
    f.form->setPaster(&paster);
    f.form->FDQuery1.Locate(QStringLiteral("MJcode"), QStringLiteral("MJ028001"));
    f.form->StringGrid1DblClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110);
    EXPECT_TRUE(notice.contains(QStringLiteral("クリップボード")));
    EXPECT_FALSE(topChanged);
    EXPECT_TRUE(f.form->stayOnTop());
    f.form->setPaster(nullptr);
}

// ---- the clipboard after select-all: the program's copy only ----

namespace {
QString refsOf(const QStringList &cells)
{
    QString s;
    for (const QString &c : cells)
        for (char32_t cp : TextToUCS4(c))
            if (cp)
                s += QStringLiteral("&#x") + HexCode(cp) + QLatin1Char(';');
    return s;
}
}

struct GridKeyCase {
    const char *name;
    Qt::KeyboardModifiers mods;
    bool references; // else the glyphs; nothing at all when keep is set
    bool keep;
};
void PrintTo(const GridKeyCase &c, std::ostream *os) { *os << c.name; }
class CopyKeysAfterSelectAll : public ::testing::TestWithParam<GridKeyCase> {};
const auto kCopyKeyCases = ::testing::Values(
    GridKeyCase{"CtrlC", Qt::ControlModifier, false, false},
    GridKeyCase{"CtrlShiftC", Qt::ControlModifier | Qt::ShiftModifier, true, false},
    GridKeyCase{"C", Qt::NoModifier, false, false},
    GridKeyCase{"CtrlInsert", Qt::ControlModifier, false, true});

TEST_P(CopyKeysAfterSelectAll, MainGridCopiesEveryGlyph)
{
    const GridKeyCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->setText(QStringLiteral("か"));
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana); // two columns, the last cell holds a glyph
    GlyphGridView *g = f.form->StringGrid1;
    QStringList cells;
    for (int i = 0; i < 4; ++i)
        cells << g->cellText(i % 2, i / 2);
    ASSERT_FALSE(cells.last().isEmpty());
    QTest::keyClick(g, Qt::Key_A);
    ASSERT_TRUE(f.form->selectedAll());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(g, QLatin1String(c.name) == QLatin1String("CtrlInsert") ? Qt::Key_Insert : Qt::Key_C, c.mods);
    const QString want = c.keep ? QStringLiteral("before") : c.references ? refsOf(cells) : cells.join(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), want);
}

TEST_P(CopyKeysAfterSelectAll, VariantGridCopiesEveryGlyph)
{
    const GridKeyCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql"};
    TItaijiListForm variants([] { return Modifiers{}; });
    variants.showErrors = false;
    const QStringList cells{"学", "學", "斈", "𠮟", "邉"}; // five in five columns: the last cell holds one
    variants.ListItaijis(cells, QStringLiteral("学"));
    QTest::keyClick(variants.StringGrid1, Qt::Key_A);
    ASSERT_TRUE(variants.selectedAll());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(variants.StringGrid1, QLatin1String(c.name) == QLatin1String("CtrlInsert") ? Qt::Key_Insert : Qt::Key_C,
                    c.mods);
    const QString want = c.keep ? QStringLiteral("before") : c.references ? refsOf(cells) : cells.join(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), want);
}
INSTANTIATE_TEST_SUITE_P(Cases, CopyKeysAfterSelectAll, kCopyKeyCases,
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Copy, CtrlCWhenNothingCanBeCopiedKeepsTheClipboard)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->setText(QStringLiteral("か"));
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana);
    f.form->Edit_Search->setText(QString());
    f.form->Btn_SearchClick(f.form->Btn_Search); // five columns again, no fill
    f.form->StringGrid1->forceCurrent(1, 1);      // a glyph in the cell, its index past the list
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(f.form->StringGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.form->lastError(), QStringLiteral("文字が選択されていません．"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(Copy, KeysCarryTheirOwnShift)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.held = {}; // the keyboard state says nothing is held
    locate(f, "MJcode", "MJ028001");
    QTest::keyClick(f.form->StringGrid1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#xE0110;"));
}

// ---- a database file changed under the running program ----

struct ChangedCase {
    const char *name;
    std::function<void(const QString &path)> change;
    bool reported;
};
void PrintTo(const ChangedCase &c, std::ostream *os) { *os << c.name; }
class DatabaseChangedUnderTheWindow : public ::testing::TestWithParam<ChangedCase> {};
TEST_P(DatabaseChangedUnderTheWindow, ReportedLikeAnyErrorAndTheWindowGoesOn)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    GetParam().change(f.db.path());
    f.search(QStringLiteral("木"), {false, true, false}); // tables the window has not read yet
    if (GetParam().reported) {
        EXPECT_FALSE(f.form->lastError().isEmpty());
    }
    f.form->Edit_Search->setText(QStringLiteral("keep me"));
    EXPECT_TRUE(f.form->close());
    EXPECT_EQ(LoadWindowSettings(f.settingsDir.filePath(QStringLiteral("glyvant.ini"))).Text, QStringLiteral("keep me"));
}
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseChangedUnderTheWindow, ::testing::Values(
    ChangedCase{"Truncated", [](const QString &p) { QFile(p).resize(0); }, true},
    ChangedCase{"CutInHalf", [](const QString &p) { QFile(p).resize(QFileInfo(p).size() / 2); }, true},
    ChangedCase{"OverwrittenInPlace",
                [](const QString &p) {
                    FixtureDb other{"schema.sql", "search.sql"};
                    QFile in(other.path()), out(p);
                    in.open(QIODevice::ReadOnly);
                    out.open(QIODevice::ReadWrite | QIODevice::Truncate); // as cp does: same file, new bytes
                    out.write(in.readAll());
                },
                false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- saved geometry ----

struct GeometryCase {
    const char *name;
    const char *saved; // the MainForm lines
};
void PrintTo(const GeometryCase &c, std::ostream *os) { *os << c.name; }
class SavedGeometry : public ::testing::TestWithParam<GeometryCase> {};
TEST_P(SavedGeometry, WindowOpensWhollyOnTheScreen)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyvant.ini"));
    ASSERT_TRUE(SaveWindowSettings(ini, WindowSettings{}));
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    const QString text = QStringLiteral("[MainForm]\r\n") + QString::fromLatin1(GetParam().saved);
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    f.close();
    GlyvantOptions o;
    o.databasePath = db.path();
    o.settingsPath = ini;
    o.showErrors = false;
    TGlyvantForm form(o);
    form.show();
    const QRect screen = form.screen()->availableGeometry();
    // placed again once the frame is known, as under a window manager
    (void)QTest::qWaitFor([&] { return screen.contains(form.frameGeometry()); }, 2000);
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    EXPECT_GE(form.height(), 200);
    form.close();
    const WindowSettings again = LoadWindowSettings(ini);
    EXPECT_TRUE(screen.contains(QRect(again.Left, again.Top, frame.width(), again.Height)));
}
INSTANTIATE_TEST_SUITE_P(Cases, SavedGeometry, ::testing::Values(
    GeometryCase{"FarRight", "Left=50000\r\nTop=10\r\n"},
    GeometryCase{"FarLeft", "Left=-5000\r\nTop=10\r\n"},
    GeometryCase{"FromALargerScreen", "Left=3000\r\nTop=1800\r\nHeight=554\r\n"},
    GeometryCase{"VeryTall", "Left=10\r\nTop=10\r\nHeight=99999\r\n"},
    GeometryCase{"LowestHeight", "Left=10\r\nTop=10\r\nHeight=-2147483648\r\n"},
    GeometryCase{"HighestEverything", "Left=2147483647\r\nTop=2147483647\r\nHeight=2147483647\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SavedGeometry, LeftZeroIsAPosition)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyvant.ini"));
    ASSERT_TRUE(SaveWindowSettings(ini, WindowSettings{0, 20, 300, QStringLiteral("x")}));
    GlyvantOptions o;
    o.databasePath = db.path();
    o.settingsPath = ini;
    o.showErrors = false;
    TGlyvantForm form(o);
    form.show();
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 20));
}
