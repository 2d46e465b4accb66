// The paste into the previous window: keys only into the window the user
// came from, only once it is active; otherwise nothing typed and a notice
// that says so.
#include "pastesequence.h"
#include "scriptedwindows.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Signals and QSignalSpy::wait() need an application object, and a process may have only one. The
// static local is created on the first call and shared by later tests.
QCoreApplication &eventLoop()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static too.
    static int argc = 1;
    static char name[] = "unit_platform";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
}

struct PasteCase {
    const char *name;
    // Fields a case does not name keep the defaults of WindowScript.
    WindowScript script;
    PasteResult result;
    bool activationAsked; // another window was asked to become active
};
void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

class Paste : public ::testing::TestWithParam<PasteCase> {};
TEST_P(Paste, KeysOnlyIntoTheConfirmedPreviousWindow)
{
    eventLoop();
    const PasteCase &c = GetParam();
    ScriptedWindows windows(c.script);
    PasteSequence paste(windows, QuickPasteTiming());
    // Both spies are connected before start(), because a signal may be emitted during that call.
    QSignalSpy started(&paste, &PasteSequence::started);
    QSignalSpy finished(&paste, &PasteSequence::finished);
    paste.start();
    // A paste that ends inside start() has already emitted finished, and wait() would only see a
    // later emission. The count is therefore looked at first.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<PasteResult>(), c.result);
    EXPECT_FALSE(paste.isRunning());
    // Activation is asked for at most once, never repeated, and started is emitted only when it is
    // asked for.
    EXPECT_EQ(windows.requests, c.activationAsked ? 1 : 0);
    EXPECT_EQ(started.count(), c.activationAsked ? 1 : 0);
    if (c.result == PasteResult::Pasted) {
        // exactly once, and into the window it came from
        EXPECT_EQ(windows.typedInto, QList<ForeignWindow>{c.script.previous});
    } else {
        EXPECT_TRUE(windows.typedInto.isEmpty()) << "typed into " << windows.typedInto.value(0);
    }
}
// With the modifiers held for 5 polls and a switch away at poll 3, the window was already active
// once. Nothing may be typed all the same, so the active window has to be checked again while
// waiting for the keys. An unknown previous window or missing key codes must end the paste before
// any window is activated.
INSTANTIATE_TEST_SUITE_P(Cases, Paste, ::testing::Values(
    PasteCase{"PastedOnceThePreviousWindowIsActive", {}, PasteResult::Pasted, true},
    PasteCase{"PastedAtOnceWhenItIsActiveAlready", {.activeAfterPolls = 0}, PasteResult::Pasted, true},
    PasteCase{"PastedOnceTheModifiersAreReleased", {.heldForPolls = 3}, PasteResult::Pasted, true},
    PasteCase{"NothingTypedWhenItNeverBecomesActive", {.activeAfterPolls = -1}, PasteResult::NotActivated, true},
    PasteCase{"NothingTypedWhenAnotherWindowBecomesActive", {.becomesActive = 0x200}, PasteResult::NotActivated, true},
    PasteCase{"NothingTypedWhenTheUserSwitchesAwayMeanwhile", {.heldForPolls = 5, .switchAwayAtPoll = 3},
              PasteResult::NotActivated, true},
    PasteCase{"NothingTypedWhileModifiersStayHeld", {.heldForPolls = -1}, PasteResult::KeysHeld, true},
    PasteCase{"NothingActivatedWhenThePreviousWindowIsUnknown", {.previous = 0}, PasteResult::NoPreviousWindow, false},
    PasteCase{"NothingActivatedWithoutKeyCodesForCtrlAndV", {.canType = false}, PasteResult::NoPasteKeys, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Paste, ASecondStartWhileRunningIsIgnored)
{
    eventLoop();
    ScriptedWindows windows;
    PasteSequence paste(windows, QuickPasteTiming());
    QSignalSpy finished(&paste, &PasteSequence::finished);
    paste.start();
    // No events are processed between the two calls, so the first paste is still waiting when the
    // second start arrives.
    paste.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(windows.requests, 1);
    EXPECT_EQ(windows.typedInto.size(), 1);
}

TEST(PasteNotice, EveryFailureSaysTheTextIsOnTheClipboardAndNothingWasPasted)
{
    // The list is written out by hand, so a new failure result has to be added here to be covered.
    for (PasteResult r : {PasteResult::NoPreviousWindow, PasteResult::NotActivated, PasteResult::NoPasteKeys,
                          PasteResult::KeysHeld, PasteResult::Unsupported, PasteResult::Refused}) {
        const QString notice = PasteFailureNotice(r);
        SCOPED_TRACE(PasteResultName(r));
        EXPECT_TRUE(notice.startsWith(QStringLiteral("クリップボードにコピーしました．"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("貼り付けていません"))) << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(QStringLiteral("貼り付けは Ctrl+V で．"))) << notice.toStdString();
        // The notice must not contain the words for "pasted", which would contradict the "not
        // pasted" required above.
        EXPECT_FALSE(notice.contains(QStringLiteral("貼り付けました"))) << notice.toStdString();
    }
}

// Under Xwayland the previous window is the one active before ours; a
// Wayland window shows as none.
struct Activation {
    // 0 stands for no X window, which is how a Wayland window shows up.
    ForeignWindow window;
    bool ours;
    // Left at 0, the step is 2000 ms, so a case cannot ask for two activations at the same
    // instant.
    qint64 ms = 0; // milliseconds after the one before
};
struct HistoryCase {
    const char *name;
    std::vector<Activation> activations;
    ForeignWindow previous;
};
void PrintTo(const HistoryCase &c, std::ostream *os) { *os << c.name; }
class PreviousXWindow : public ::testing::TestWithParam<HistoryCase> {};
TEST_P(PreviousXWindow, KnownOnlyWhenTheUserCameFromAnXWindow)
{
    ActiveWindowHistory history;
    qint64 ms = 10000;
    // The time grows before each call: the first activation comes at 12000 by default, the second
    // at 14000, and a third with ms = 50 at 14050.
    for (const Activation &a : GetParam().activations)
        history.activated(a.window, a.ours, ms += a.ms ? a.ms : 2000);
    EXPECT_EQ(history.previous(), GetParam().previous);
}
// A gap of 50 ms without an X window is passed over and 0x200 stays the previous window, while
// 1500 ms counts as real use of a Wayland window and gives 0. Moving between our own windows does
// not replace the foreign window remembered before them.
INSTANTIATE_TEST_SUITE_P(Cases, PreviousXWindow, ::testing::Values(
    HistoryCase{"NothingSeenYet", {}, 0},
    HistoryCase{"FromAnXWindow", {{0x200, false}, {0x1, true}}, 0x200},
    HistoryCase{"FromAWaylandWindow", {{0x200, false}, {0, false}, {0x1, true}}, 0},
    HistoryCase{"BetweenOurOwnWindows", {{0x200, false}, {0x1, true}, {0x2, true}, {0x1, true}}, 0x200},
    HistoryCase{"StartedFromAWaylandLauncher", {{0, false}, {0x1, true}}, 0},
    HistoryCase{"TheLastOfSeveral", {{0x200, false}, {0x300, false}, {0x1, true}}, 0x300},
    HistoryCase{"NoneForAMomentOnTheWayToOurs", {{0x200, false}, {0, false}, {0x1, true, 50}}, 0x200},
    HistoryCase{"AWaylandWindowUsedForAWhile", {{0x200, false}, {0, false}, {0x1, true, 1500}}, 0}),
    [](const auto &info) { return std::string(info.param.name); });
