#pragma once
// Pasting into another program's window, step by step, over a seam for the
// window system. Keys go only to the window the user came from, and only
// once that window is confirmed active; every other way ends with nothing
// typed and a reason that the user is told.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

// A window of another program as the window system names it; 0 for none.
using ForeignWindow = uint32_t;

// Under Xwayland the X stacking order does not show the Wayland windows, so
// the window the user came from is the one active before ours: known only
// when it was an X window (none is active while a Wayland window has the
// focus).
class ActiveWindowHistory {
public:
    // The window system's active window changed to w (0: none of its
    // windows) at ms, a time in milliseconds.
    void activated(ForeignWindow w, bool ours, qint64 ms)
    {
        if (ours) {
            // Between two X windows the window manager may pass through none
            // for a moment: that was no Wayland window the user worked in.
            if (before == 0 && lastX != 0 && ms - noneSince < kPassingMs)
                before = lastX;
            return;
        }
        if (w == 0 && before != 0) {
            lastX = before;
            noneSince = ms;
        }
        before = w;
    }
    // The last other window active before ours; 0 when unknown.
    ForeignWindow previous() const { return before; }

private:
    static constexpr qint64 kPassingMs = 300;
    ForeignWindow before = 0, lastX = 0;
    qint64 noneSince = 0;
};

enum class PasteResult {
    Pasted,           // Ctrl+V went to the window the user came from
    Sent,             // Ctrl+V went to the window the desktop switched to, which cannot be checked
    NoPreviousWindow, // which window that was cannot be told
    NotActivated,     // it did not become active in time
    NoPasteKeys,      // Ctrl+V cannot be typed here
    KeysHeld,         // modifiers stayed held: Ctrl+V would have been another key
    Unsupported,      // this window system has no way to paste into another program
    Refused,          // the desktop's consent to send keys was refused or withdrawn
    KeysFailed,       // the desktop failed or never answered a key event: what arrived is not known
    Busy,             // an insertion was still under way: this one was neither copied nor sent
};

// What a paste needs of the window system.
class ForeignWindows {
public:
    virtual ~ForeignWindows() = default;
    // The window the user came from, or 0 when it cannot be told.
    virtual ForeignWindow previousWindow() = 0;
    virtual ForeignWindow activeWindow() = 0;
    // Asks the window manager to activate w; the answer shows in activeWindow().
    virtual void requestActive(ForeignWindow w) = 0;
    // Whether Ctrl+V can be typed at all (key codes for Ctrl and V, synthetic input).
    virtual bool canTypePaste() = 0;
    // Whether Shift, Ctrl or Alt is held now on the keyboard.
    virtual bool modifiersHeld() = 0;
    virtual void typePaste() = 0;
    // How the typing ended; none while it goes on (keys paced by the window
    // system's answers). Where keys go out at once, they are sent.
    virtual std::optional<PasteResult> typed() { return PasteResult::Pasted; }
};


// The end of the notice for a paste that did not happen, after "… を":
// where the text is and what the user can do.
QString PasteFailureNotice(PasteResult result);
// The same reason for the log.
const char *PasteResultName(PasteResult result);

// How long a paste waits for each step, in milliseconds.
struct PasteTiming {
    int activateWaitMs = 1500; // a loaded desktop may take a second to switch windows
    int releaseWaitMs = 1500;
    int pollMs = 15;
    int pauseMs = 100; // the clipboard keeps being served while the target reads it
    int typingMs = 5000; // keys paced by the window system's answers: a long text, a slow compositor
};

class PasteSequence : public QObject {
    Q_OBJECT
public:
    explicit PasteSequence(ForeignWindows &windows, PasteTiming timing = {}, QObject *parent = nullptr);

    // Runs the paste; finished() reports how it ended, once. When it cannot
    // start (no window, no keys) finished() comes before start() returns and
    // started() never does.
    void start();
    bool isRunning() const { return phase != Phase::Idle; }
    ForeignWindow target() const { return into; }

signals:
    // Another window is about to be activated: ours leave the stay-on-top band.
    void started();
    void finished(PasteResult result);

private:
    enum class Phase { Idle, WaitActive, WaitRelease, Pause };
    void step();
    void end(PasteResult result);

    ForeignWindows &windows;
    PasteTiming timing;
    Phase phase = Phase::Idle;
    ForeignWindow into = 0;
    QElapsedTimer clock;
    QTimer timer;
};
