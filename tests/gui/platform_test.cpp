// What the window does with what the platform can and cannot do: a paste
// that did not happen is never announced as done, and stay-on-top is offered
// only where the window system keeps it.
#include "copytoast.h"
#include "fixturedb.h"
#include "formfixture.h"
#include "mainwindow.h"
#include "scriptedwindows.h"
#include "widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Opens a real main window over a fixture database, with a platform whose abilities each test
// fixes, and checks what the user would then be told. The insertion tests locate one record, act
// as a double-click on its glyph, and compare the toast, the clipboard and the platform's counters
// with the result the paste sequence reports. The stay-on-top tests run the same window over
// platforms that differ in a single answer, and compare the mark, the window flag and the
// toggling.
const QString kE0110 = QString::fromUtf8("邉\U000E0110");

template<typename P>
struct Form {
    template<typename... A>
    explicit Form(A &&...platformArgs) : db{"schema.sql", "browse.sql"}, platform(std::forward<A>(platformArgs)...)
    {
        MainWindowOptions o = TestWindowOptions(db.path(), settingsDir.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
    }
    // Declaration order matters: the window comes last, so it is destroyed first, while the
    // platform, settings folder and database it was built on still exist.
    FixtureDb db;
    QTemporaryDir settingsDir;
    P platform;
    std::unique_ptr<MainWindow> form;
};
}

struct InsertionCase {
    const char *name;
    WindowScript script;
    PasteResult result;
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of the
// struct's raw bytes.
void PrintTo(const InsertionCase &c, std::ostream *os) { *os << c.name; }
class InsertionNotice : public ::testing::TestWithParam<InsertionCase> {};
TEST_P(InsertionNotice, SaysWhatHappenedAndTheWindowReturnsOnTop)
{
    const InsertionCase &c = GetParam();
    Form<ScriptedPastePlatform> f(c.script);
    // Both spies must exist before the double-click, since a signal emitted during that call would
    // otherwise go uncounted.
    QSignalSpy done(&f.platform.paste, &PasteSequence::finished);
    QSignalSpy started(&f.platform, &Platform::insertionStarted);
    ASSERT_TRUE(f.form->recordList().locate(RecordList::Column::MJcode, QStringLiteral("MJ028001")));
    f.form->actOnDoubleClickedGlyph();
    // The sequence may end inside the double-click itself. wait() sees only later emissions, so
    // without the count check such a case would sit out the 5000 ms and fail.
    ASSERT_TRUE(done.count() == 1 || done.wait(5000));
    ASSERT_EQ(done.at(0).at(0).value<PasteResult>(), c.result);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110); // the text stays there in every case
    const CopyNotice &notice = Part<CopyToast>(*f.form, "CopyToast")->notice();
    EXPECT_EQ(notice.glyphs, kE0110);
    EXPECT_EQ(notice.where, PasteFailureNotice(c.result)) << notice.sentence().toStdString();
    if (c.result != PasteResult::Pasted) {
        EXPECT_FALSE(notice.sentence().contains(QStringLiteral("貼り付けました"))) << notice.sentence().toStdString();
    }
    EXPECT_TRUE(f.form->stayOnTop());
    EXPECT_EQ(f.platform.windows.typedInto.size(), c.result == PasteResult::Pasted ? 1 : 0);
    // Starting and typing are separate: a previous window that never becomes active gives one
    // start, yet nothing is typed into it.
    EXPECT_EQ(started.count(), c.script.previous && c.script.canType ? 1 : 0);
}
// Each failing case changes one field of the default script, which by itself leads to a paste.
INSTANTIATE_TEST_SUITE_P(Cases, InsertionNotice, ::testing::Values(
    InsertionCase{"Pasted", {}, PasteResult::Pasted},
    InsertionCase{"PreviousWindowNeverActive", {.activeAfterPolls = -1}, PasteResult::NotActivated},
    InsertionCase{"PreviousWindowUnknown", {.previous = 0}, PasteResult::NoPreviousWindow},
    InsertionCase{"NoKeyCodes", {.canType = false}, PasteResult::NoPasteKeys}),
    [](const auto &info) { return std::string(info.param.name); });

// A double-click while an insertion is under way: nothing copied over the
// text being pasted, nothing sent, and the window says so instead of
// dropping it without a word.
TEST(InsertionBusy, ASecondDoubleClickMeanwhileIsToldItIsBusy)
{
    // With a previous window that never becomes active, the first insertion is still waiting when
    // the second double-click arrives.
    Form<ScriptedPastePlatform> f(WindowScript{.activeAfterPolls = -1});
    QSignalSpy done(&f.platform.paste, &PasteSequence::finished);
    ASSERT_TRUE(f.form->recordList().locate(RecordList::Column::MJcode, QStringLiteral("MJ028001")));
    f.form->actOnDoubleClickedGlyph();
    ASSERT_TRUE(f.platform.isInserting());
    f.form->actOnDoubleClickedGlyph();
    // Read before waiting for the end: this is a reference to the toast's own notice, which the
    // first insertion's result will replace.
    const CopyNotice &busy = Part<CopyToast>(*f.form, "CopyToast")->notice();
    EXPECT_EQ(busy.glyphs, kE0110);
    EXPECT_EQ(busy.where, PasteFailureNotice(PasteResult::Busy)) << busy.sentence().toStdString();
    EXPECT_FALSE(busy.sentence().contains(QStringLiteral("コピーしました"))) << busy.sentence().toStdString();
    ASSERT_TRUE(done.count() == 1 || done.wait(5000));
    EXPECT_EQ(done.count(), 1) << "the second double-click started nothing";
    EXPECT_EQ(f.platform.windows.requests, 1);
    EXPECT_FALSE(f.platform.isInserting());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110);
}

namespace {
// Only this one answer differs from TestPlatform, so any difference from the test below comes from
// it.
class NoStayOnTopPlatform : public TestPlatform {
public:
    bool canStayOnTop() const override { return false; }
};
}

TEST(StayOnTop, WhereTheWindowSystemCannotTheMarkSaysSoAndNothingToggles)
{
    Form<NoStayOnTopPlatform> f;
    // windowHandle() is null until the native window has been created, so the window is shown
    // before its flags are read.
    f.form->show();
    EXPECT_FALSE(f.form->stayOnTopAvailable());
    EXPECT_FALSE(f.form->stayOnTop());
    EXPECT_FALSE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Part<QToolButton>(*f.form, "stayOnTopMark")->isEnabled());
    EXPECT_FALSE(Part<QToolButton>(*f.form, "stayOnTopMark")->toolTip().isEmpty());
    QWidget *bar = f.form->findChild<QWidget *>(QStringLiteral("topBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolTip(), Part<QToolButton>(*f.form, "stayOnTopMark")->toolTip()); // its double-click toggles nothing either
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(330, 40));
    EXPECT_FALSE(f.form->stayOnTop());
    EXPECT_FALSE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(StayOnTop, WhereTheWindowSystemCanItIsOnAndToggles)
{
    Form<TestPlatform> f;
    f.form->show();
    EXPECT_TRUE(f.form->stayOnTopAvailable());
    // On without any toggle beforehand, so the single toggle below has to turn it off.
    EXPECT_TRUE(f.form->stayOnTop());
    EXPECT_TRUE(Part<QToolButton>(*f.form, "stayOnTopMark")->isEnabled());
    f.form->toggleStayOnTop();
    EXPECT_FALSE(f.form->stayOnTop());
}
