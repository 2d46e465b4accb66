#pragma once
// A window system whose windows follow a script: which window the user came
// from, when (if ever) it becomes active, how long modifiers stay held. It
// records what the paste asked of it.
#include "insertionroute.h"
#include "pastesequence.h"
#include "platform.h"
#include "testplatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

struct WindowScript {
    ForeignWindow previous = 0x100;  // none known when 0
    bool canType = true;             // key codes for Ctrl and V
    int activeAfterPolls = 2;        // polls until the request takes effect; -1 never
    ForeignWindow becomesActive = 0; // the window that the request makes active; 0: the one asked for
    int heldForPolls = 0;            // polls with modifiers held; -1 for ever
    int switchAwayAtPoll = -1;       // the user activates another window at this poll
};

class ScriptedWindows : public ForeignWindows {
public:
    explicit ScriptedWindows(WindowScript script = {}) : script(script) {}
    ForeignWindow previousWindow() override { return script.previous; }
    ForeignWindow activeWindow() override
    {
        ++polls;
        if (script.switchAwayAtPoll >= 0 && polls >= script.switchAwayAtPoll)
            active = kElsewhere;
        else if (asked && script.activeAfterPolls >= 0 && polls - askedAt >= script.activeAfterPolls)
            active = script.becomesActive ? script.becomesActive : asked;
        return active;
    }
    void requestActive(ForeignWindow w) override
    {
        asked = w;
        askedAt = polls;
        ++requests;
    }
    bool canTypePaste() override { return script.canType; }
    bool modifiersHeld() override { return script.heldForPolls < 0 || heldPolls++ < script.heldForPolls; }
    void typePaste() override { typedInto << active; }

    static constexpr ForeignWindow kOurs = 0x1, kElsewhere = 0x999;
    WindowScript script;
    ForeignWindow active = kOurs;
    ForeignWindow asked = 0;
    int askedAt = 0, polls = 0, heldPolls = 0, requests = 0;
    QList<ForeignWindow> typedInto; // the window active at each Ctrl+V
};

// Short waits: a test waits for the end, never for a fixed time.
inline PasteTiming QuickPasteTiming() { return {60, 60, 1, 1}; }

// The test platform whose insertion takes the XTest route of an X11
// session, its keys going to scripted windows.
class ScriptedPastePlatform : public TestPlatform {
public:
    explicit ScriptedPastePlatform(WindowScript script = {})
        : windows(script), route(InsertionWay::XTestPaste, windows, QuickPasteTiming())
    {
        adopt(&route);
    }
    ScriptedWindows windows;
    KeysRoute route;
    PasteSequence &paste = route.sequence();

protected:
    SessionKind sessionKind() const override { return SessionKind::X11; }
    bool xtestReady() const override { return true; }
    PreviousWindowKind previousWindowKind() const override { return PreviousWindowKind::X; }
    InsertionRoute *xtestRoute() override { return &route; }
};
