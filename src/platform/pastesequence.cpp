/*
 * Runs a paste as a small state machine over the ForeignWindows interface, and words its results
 * for the user and the log. start() checks that keys can be typed and a target is known, then asks
 * for activation; from there one timer drives step() through WaitActive, WaitRelease and Pause.
 * Each wait has its own time limit and ends the run with its own result when that runs out. All
 * endings of a run go through end(), which returns to Idle and emits finished().
 */
#include "pastesequence.h"


// Pasted, Sent and Busy return whole sentences of their own. The other results only set the reason
// that replaces %1 in the shared last sentence; as that sentence says the text was copied, a
// result for which this is untrue must return early, as Busy does.
QString PasteFailureNotice(PasteResult result)
{
    QString why;
    switch (result) {
    case PasteResult::Pasted:
        return QStringLiteral("前のウィンドウに貼り付けました");
    case PasteResult::Sent:
        return QStringLiteral("クリップボードにコピーし，Alt+Tab で戻った前のウィンドウに Ctrl+V を送りました"
                              "（このデスクトップでは貼り付いたかを確かめられません）");
    case PasteResult::NoPreviousWindow:
        why = QStringLiteral("貼り付け先のウィンドウが分からないため");
        break;
    case PasteResult::NotActivated:
        why = QStringLiteral("前のウィンドウが前面に出なかったため");
        break;
    case PasteResult::NoPasteKeys:
        why = QStringLiteral("Ctrl+V のキーを送れないため");
        break;
    case PasteResult::KeysHeld:
        why = QStringLiteral("キーが押されたままだったため");
        break;
    case PasteResult::Unsupported:
        why = QStringLiteral("このウィンドウシステムでは他のウィンドウに送れないため");
        break;
    case PasteResult::Refused:
        why = QStringLiteral("デスクトップがキー操作を許可しなかったため");
        break;
    case PasteResult::KeysFailed:
        why = QStringLiteral("デスクトップがキー操作に応えなかったため");
        break;
    case PasteResult::Busy:
        // Copying now would change what the paste under way pastes.
        return QStringLiteral("貼り付けていません．前の貼り付けがまだ終わっていないため，コピーもしていません．"
                              "終わってからもう一度どうぞ");
    }
    return QStringLiteral("クリップボードにコピーしました．%1，貼り付けていません．貼り付けは Ctrl+V で．").arg(why);
}

const char *PasteResultName(PasteResult result)
{
    switch (result) {
    case PasteResult::Pasted:
        return "pasted";
    case PasteResult::Sent:
        return "Ctrl+V sent to the window the desktop switched to (not confirmable here)";
    case PasteResult::NoPreviousWindow:
        return "not pasted: the window the user came from is not known";
    case PasteResult::NotActivated:
        return "not pasted: the previous window did not become active";
    case PasteResult::NoPasteKeys:
        return "not pasted: no key codes for Ctrl and V, or no synthetic input";
    case PasteResult::KeysHeld:
        return "not pasted: modifier keys stayed held";
    case PasteResult::Unsupported:
        return "not pasted: no insertion on this window system";
    case PasteResult::Refused:
        return "not pasted: the desktop's consent to send keys was refused or withdrawn";
    case PasteResult::KeysFailed:
        return "not pasted: the desktop failed or did not answer a key event";
    case PasteResult::Busy:
        return "not copied, not pasted: an insertion is still under way";
    }
    return "?";
}

PasteSequence::PasteSequence(ForeignWindows &windows, PasteTiming timing, QObject *parent)
    : QObject(parent), windows(windows), timing(timing)
{
    // One shot per start, so each branch of step() that wants to be called again has to start the
    // timer itself.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &PasteSequence::step);
}

// A call during a run is ignored and gets no finished() of its own. The two early failures emit
// finished() before this returns and without a started().
void PasteSequence::start()
{
    if (isRunning())
        return;
    // Nothing is activated before it is known that Ctrl+V can be typed.
    if (!windows.canTypePaste())
        return end(PasteResult::NoPasteKeys);
    into = windows.previousWindow();
    if (!into)
        return end(PasteResult::NoPreviousWindow);
    // Sent before the activation request, so that listeners can make way for the other window
    // first.
    emit started();
    windows.requestActive(into);
    phase = Phase::WaitActive;
    clock.start();
    // Even the first check runs from the event loop, not inside start().
    timer.start(0);
}

void PasteSequence::step()
{
    switch (phase) {
    case Phase::Idle:
        return;
    case Phase::WaitActive:
        // Keys sent before the target is active would reach whichever window has the focus.
        if (windows.activeWindow() != into) {
            if (clock.elapsed() < timing.activateWaitMs)
                return timer.start(timing.pollMs);
            return end(PasteResult::NotActivated);
        }
        phase = Phase::WaitRelease;
        clock.restart();
        [[fallthrough]];
    case Phase::WaitRelease:
        // Modifiers still held from the double-click would turn Ctrl+V into another key.
        if (windows.modifiersHeld()) {
            if (clock.elapsed() < timing.releaseWaitMs)
                return timer.start(timing.pollMs);
            return end(PasteResult::KeysHeld);
        }
        // The user may have switched windows while we waited.
        if (windows.activeWindow() != into)
            return end(PasteResult::NotActivated);
        windows.typePaste();
        phase = Phase::Pause;
        // typingMs counts from here and so includes the pause. With pauseMs 100, pollMs 50 and
        // typingMs 200, typed() is asked after about 100, 150 and 200 ms, and a third empty answer
        // ends the run as KeysFailed.
        clock.restart();
        timer.start(timing.pauseMs);
        return;
    case Phase::Pause:
        // The pause is over once the keys are out too.
        if (const std::optional<PasteResult> done = windows.typed())
            return end(*done);
        if (clock.elapsed() < timing.typingMs)
            return timer.start(timing.pollMs);
        return end(PasteResult::KeysFailed);
    }
}

// The phase and timer are reset before finished() goes out. A slot may then call start() again,
// and nothing after the emit disturbs the new run.
void PasteSequence::end(PasteResult result)
{
    phase = Phase::Idle;
    timer.stop();
    emit finished(result);
}
