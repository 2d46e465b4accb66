/*
 * Picks a way to bring text into the window used before ours and carries one insertion from
 * request to report. insertText() gathers the facts, lets the selector choose, and hands the text
 * to a route; the route's started and finished signals come back through adopt() and
 * routeFinished(), which turn them into the Platform's own signals and reactivate our window. The
 * routes and the state of the insertion under way live in Ways. In a Wayland session some routes
 * appear only after connectToDesktop() has run, so the choice can change during a run. The rest
 * waits for window frames, activates windows, words the menu entry and creates the platform.
 */
#include "platform.h"

#include "insertionroute.h"
#include "plainplatform.h"
#include "remotedesktop.h"
#include "restoretoken.h"
#include "session.h"
#ifdef GLYVANT_WITH_X11
#include "x11platform.h"
#endif
#ifdef GLYVANT_WITH_WLR
#include "wlrtoplevels.h"
#endif

#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <iterator>
#include <utility>

Q_LOGGING_CATEGORY(lcPlatform, "glyvant.platform")

namespace {
// Our windows as the portal's insertion needs them.
class PortalHost : public RemoteDesktopPortal::Host {
public:
    bool oursActive() override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
    // Asks for the keys held now, not those of the last input event: the portal polls this until
    // the user has let go.
    bool modifiersHeld() override { return PasteBlockedBy(QGuiApplication::queryKeyboardModifiers()); }
    QString parentWindow() override
    {
        // The dialog goes over our window where the portal can tell it (X11).
        QWindow *w = QGuiApplication::focusWindow();
        if (!w || QGuiApplication::platformName() != QLatin1String("xcb"))
            return {};
        // The window id goes out in hexadecimal without a 0x prefix: id 255 gives "x11:ff".
        return QStringLiteral("x11:%1").arg(w->winId(), 0, 16);
    }
};

// The desktop's RemoteDesktop portal as a route.
class PortalRoute : public InsertionRoute {
public:
    explicit PortalRoute(RemoteDesktopPortal &portal) : portal(portal)
    {
        // Signals are passed straight on, so a portal that finishes inside insert() has also
        // reported through the route before insert() returns.
        connect(&portal, &RemoteDesktopPortal::started, this, &InsertionRoute::started);
        connect(&portal, &RemoteDesktopPortal::finished, this, &InsertionRoute::finished);
    }
    InsertionWay way() const override { return InsertionWay::Portal; }
    void insert(const QString &text) override { portal.insert(text); }
    bool isRunning() const override { return portal.isRunning(); }

private:
    RemoteDesktopPortal &portal;
};
}

// The routes of this run and the insertion under way.
struct Platform::Ways {
    // Needs nothing from the desktop, so it is there from the start and takes over whenever no
    // other route can be had.
    CopyOnlyRoute copyOnly;
    // Not owned: points at one of the routes kept here, null when no insertion is under way.
    InsertionRoute *running = nullptr;
    // Guarded, because the window may be deleted while the insertion runs; it then reads as null.
    QPointer<QWidget> returnTo;
    // Set when the route reports started(): only then does routeFinished() bring our window back.
    bool leftOurs = false;
    bool tried = false; // the desktop's ways, asked once per run
    QString restoreToken;
#ifdef GLYVANT_WITH_WLR
    // Declared before the keyboard route, which refers to it: members are destroyed in reverse
    // order, so the route goes first.
    std::unique_ptr<WlrToplevels> toplevels;
    std::unique_ptr<KeysRoute> keyboard;
#endif
    // The portal keeps a reference to this host, and the route one to the portal; the order of
    // these three members lets each outlive its user.
    PortalHost host;
    std::unique_ptr<RemoteDesktopPortal> portal;
    std::unique_ptr<PortalRoute> portalRoute;

    bool wlroots() const
    {
#ifdef GLYVANT_WITH_WLR
        return keyboard != nullptr;
#else
        return false;
#endif
    }
    // Without a portal object the answer depends on whether the desktop was asked: in a Wayland
    // session it is Deciding before connectToDesktop() and None once that has run without making
    // one.
    PortalOffer portalOffer(bool waylandSession) const
    {
        if (!portal)
            return waylandSession && !tried ? PortalOffer::Deciding : PortalOffer::None;
        switch (portal->state()) {
        case RemoteDesktopPortal::State::Unknown:
        case RemoteDesktopPortal::State::Probing:
            return PortalOffer::Deciding;
        case RemoteDesktopPortal::State::Absent:
            return PortalOffer::None;
        case RemoteDesktopPortal::State::Offered:
        case RemoteDesktopPortal::State::Asking:
            // An earlier run's consent spares the dialog.
            return restoreToken.isEmpty() ? PortalOffer::NeedsConsent : PortalOffer::Granted;
        case RemoteDesktopPortal::State::Granted:
            return PortalOffer::Granted;
        case RemoteDesktopPortal::State::Refused:
            return PortalOffer::Refused;
        }
        return PortalOffer::None;
    }
};

Platform::Platform() : ways(std::make_unique<Ways>())
{
    adopt(&ways->copyOnly);
    // After the start, never before the first paint: the compositor's windows
    // are followed from then on, so that the one the user came from is known,
    // and the desktop's portal is asked whether it is there.
    if (SessionEnvironment::current().isWayland())
        QTimer::singleShot(1000, this, &Platform::connectToDesktop);
}

Platform::~Platform() = default;

void Platform::connectToDesktop()
{
    // Both the timer after the start and activate() come here; whichever is first does the work,
    // and the flag is never reset.
    if (std::exchange(ways->tried, true))
        return;
#ifdef GLYVANT_WITH_WLR
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        ways->toplevels = WlrToplevels::connectTo(
            {QGuiApplication::desktopFileName(), QGuiApplication::applicationName(), QStringLiteral("glyvant")});
    // The portal is asked for only when the compositor's own way is missing, so a run has at most
    // one of the two routes.
    if (!ways->toplevels) {
        qCInfo(lcPlatform) << "the compositor offers no foreign toplevels and virtual keyboard; asking for the desktop's portal";
        return connectToPortal();
    }
    ways->keyboard = std::make_unique<KeysRoute>(InsertionWay::VirtualKeyboard, *ways->toplevels);
    connect(ways->keyboard.get(), &KeysRoute::preparing, ways->toplevels.get(), &WlrToplevels::setText);
    adopt(ways->keyboard.get());
    qCInfo(lcPlatform).noquote() << "insertion: wlroots compositor -" << insertionPath();
#else
    connectToPortal();
#endif
}

void Platform::connectToPortal()
{
    // The session bus is connected here, not at start; where there is none,
    // D-Bus would try to start one of its own.
    const bool hasBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                        || QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"));
    // A connection under a name never opened counts as not connected, so without a bus probe()
    // settles on Absent instead of waiting for an answer.
    ways->portal = std::make_unique<RemoteDesktopPortal>(
        hasBus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("glyvant-no-session-bus")), ways->host);
    RemoteDesktopPortal *portal = ways->portal.get();
    // The token may have been set before the portal existed; setRestoreToken() kept it in Ways
    // until now.
    portal->setRestoreToken(ways->restoreToken);
    connect(portal, &RemoteDesktopPortal::probed, this,
            [this] { qCInfo(lcPlatform).noquote() << "insertion path after the start:" << insertionPath(); });
    connect(portal, &RemoteDesktopPortal::consentAsked, this, &Platform::insertionAsking);
    // The copy in Ways is updated too, since portalOffer() reads that one to tell whether a dialog
    // is to be expected.
    connect(portal, &RemoteDesktopPortal::restoreTokenChanged, this, [this](const QString &token) {
        ways->restoreToken = token;
        emit restoreTokenChanged(token);
    });
    ways->portalRoute = std::make_unique<PortalRoute>(*portal);
    adopt(ways->portalRoute.get());
    // Comes last: without a bus probe() emits probed() before it returns, and the connections
    // above must be in place by then.
    portal->probe();
}

void Platform::setRestoreToken(const QString &token)
{
    // A token of the wrong form is treated as none, so the offer becomes NeedsConsent rather than
    // Granted.
    ways->restoreToken = IsRestoreToken(token) ? token : QString();
    if (ways->portal)
        ways->portal->setRestoreToken(ways->restoreToken);
}

InsertionFacts Platform::insertionFacts() const
{
    InsertionFacts f;
    f.session = sessionKind();
    f.xtest = xtestReady();
    f.previous = previousWindowKind();
    f.wlroots = ways->wlroots();
    // In a plain X11 session the portal is left out even if the desktop has one; under Xwayland it
    // stays a candidate beside XTest.
    f.portal = f.session == SessionKind::X11 ? PortalOffer::None : ways->portalOffer(SessionEnvironment::current().isWayland());
    return f;
}

Platform::Insertion Platform::insertion() const
{
    const InsertionFacts f = insertionFacts();
    return PromiseOf(ChooseInsertionWay(f), f);
}

QString Platform::insertionPath() const
{
    // A copy to experiment on: the previous window is replaced twice below to ask the selector
    // what it would do in each case.
    InsertionFacts f = insertionFacts();
    if (f.session != SessionKind::Xwayland || !f.xtest)
        return InsertionWayDescription(ChooseInsertionWay(f), f);
    // Under Xwayland the way depends on the window the user comes from.
    f.previous = PreviousWindowKind::X;
    const QString x = InsertionWayDescription(ChooseInsertionWay(f), f);
    f.previous = PreviousWindowKind::Wayland;
    const QString other = InsertionWayDescription(ChooseInsertionWay(f), f);
    return x == other ? x : x + QStringLiteral("; from any other window: ") + other;
}

// Call it once per route: a second call would connect the signals again, and each result would be
// reported twice.
void Platform::adopt(InsertionRoute *route)
{
    connect(route, &InsertionRoute::started, this, [this] {
        ways->leftOurs = true;
        emit insertionStarted();
    });
    connect(route, &InsertionRoute::finished, this, &Platform::routeFinished);
}

bool Platform::isInserting() const { return ways->running != nullptr; }

void Platform::insertText(const QString &text, const QList<QWidget *> &ourWindows)
{
    // The second text is handed back in the signal and the clipboard is left alone, as the running
    // insertion still needs its own text there.
    if (ways->running) {
        qCInfo(lcPlatform).noquote() << "insertion:" << PasteResultName(PasteResult::Busy);
        emit insertionBusy(text, PasteFailureNotice(PasteResult::Busy));
        return;
    }
    const InsertionFacts f = insertionFacts();
    const InsertionWay way = ChooseInsertionWay(f);
    InsertionRoute *route = nullptr;
    switch (way) {
    case InsertionWay::XTestPaste:
        route = xtestRoute();
        break;
    case InsertionWay::VirtualKeyboard:
#ifdef GLYVANT_WITH_WLR
        route = ways->keyboard.get();
#endif
        break;
    case InsertionWay::Portal:
        route = ways->portalRoute.get();
        break;
    case InsertionWay::CopyOnly:
        break;
    }
    // Reached for CopyOnly, and for a chosen way whose route this build or platform lacks. The
    // reason must be set before insert(), because it becomes the result that the user is told.
    if (!route) {
        ways->copyOnly.setReason(way == InsertionWay::CopyOnly ? CopyOnlyReason(f) : PasteResult::Unsupported);
        route = &ways->copyOnly;
    }
    qCDebug(lcPlatform).noquote() << "insertion by" << InsertionWayDescription(route->way(), f);
    // All three are set before insert(): a route that cannot start may finish inside that call,
    // and routeFinished() would otherwise be overwritten by a running route that has already
    // ended.
    ways->running = route;
    ways->leftOurs = false;
    // Null for an empty list; nothing is activated afterwards then.
    ways->returnTo = ourWindows.value(0);
    route->insert(text);
}

void Platform::routeFinished(PasteResult result)
{
    // Cleared before any signal goes out, so isInserting() is already false in the slots that hear
    // the result.
    ways->running = nullptr;
    qCInfo(lcPlatform).noquote() << "insertion:" << PasteResultName(result);
    // Three outcomes: Sent is reported as unconfirmed, Pasted passes without a message, and
    // everything else is reported as impossible with its reason.
    if (result == PasteResult::Sent)
        emit insertionUnconfirmed(PasteFailureNotice(result));
    else if (result != PasteResult::Pasted)
        emit insertionImpossible(PasteFailureNotice(result));
    // Ours come back (the first one) only when they gave up the keyboard.
    if (!std::exchange(ways->leftOurs, false))
        return;
    if (QWidget *back = ways->returnTo.data())
        activate(back);
    ways->returnTo = nullptr;
    // Comes only after an insertionStarted(); an insertion that failed before that gives its
    // message alone.
    emit insertionFinished();
}

namespace {
// Looks at one window's frame until the window manager has framed it. One
// per window: a new request replaces the one still waiting.
class FrameProbe : public QObject {
public:
    // A child of the window, so it is destroyed with it and no timeout can reach a deleted window.
    // The object name is how placeWhenFramed() finds it again.
    explicit FrameProbe(QWidget *window) : QObject(window), window(window)
    {
        setObjectName(QStringLiteral("glyvant-frame-probe"));
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, &FrameProbe::probe);
    }
    // Starting again drops the earlier callback uncalled and begins the waiting times anew.
    void start(const Platform *p, std::function<void(const QRect &frame)> place)
    {
        platform = p;
        onFramed = std::move(place);
        step = 0;
        timer.start(kAfterMs[0]);
    }

private:
    // A window manager on a loaded machine may frame the window seconds
    // late: the window stays where it was put unframed until then.
    static constexpr int kAfterMs[] = {50, 250, 700, 1500, 3000, 6000, 10000};
    void probe()
    {
        // The frame counts once it is 1 to 199 pixels taller than the client: a client of 600 in a
        // frame of 637 gives 37 and is accepted, while equal heights mean no frame yet.
        const QRect frame = platform->frameGeometry(window);
        const int extra = frame.height() - window->height();
        if (extra > 0 && extra < 200) { // framed
            // The callback is taken out of the member before it runs, so it may itself call
            // placeWhenFramed() without destroying the function being executed.
            std::exchange(onFramed, nullptr)(frame);
            return;
        }
        // The table holds times since start(), so each wait is a difference: 50 ms, then 200, then
        // 450. After the look at 10000 ms it gives up and the callback is never called.
        if (++step < int(std::size(kAfterMs)))
            timer.start(kAfterMs[step] - kAfterMs[step - 1]);
    }
    QWidget *window;
    const Platform *platform = nullptr;
    std::function<void(const QRect &frame)> onFramed;
    QTimer timer;
    int step = 0;
};
}

void Platform::placeWhenFramed(QWidget *window, std::function<void(const QRect &frame)> place) const
{
    // The cast relies on the name alone: no other direct child of the window may carry it.
    auto *probe = static_cast<FrameProbe *>(
        window->findChild<QObject *>(QStringLiteral("glyvant-frame-probe"), Qt::FindDirectChildrenOnly));
    if (!probe)
        probe = new FrameProbe(window);
    probe->start(this, std::move(place));
}

QMargins Platform::frameMargins(const QWidget *window) const
{
    // Both rectangles are in screen coordinates. With the frame's corner at (100, 100) and the
    // client's at (104, 137), the left margin is 4 and the top one 37. QRect's right and bottom
    // lie one pixel inside the edge, but on both sides of the subtraction, so it cancels out.
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void Platform::activate(QWidget *window, const QString &token)
{
    window->raise();
    // Qt's Wayland plugin hands this token to the compositor (xdg-activation)
    // with the next activation request, and clears it.
    if (!token.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window->activateWindow();
#ifdef GLYVANT_WITH_WLR
    // A window's own request needs a token the compositor may not give after
    // another window took the focus; the compositor's window list needs none.
    // Asked before the connection that follows the start was made: make it now.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        connectToDesktop();
    // The compositor's list is searched with the window's title, so the title must be set by the
    // time this is called.
    if (ways->toplevels)
        ways->toplevels->activateOurs(window->windowTitle());
#endif
}

QString InsertionEntryText(const QString &paste, Platform::Insertion insertion)
{
    switch (insertion) {
    case InsertionPromise::Pastes:
        return paste;
    case InsertionPromise::PastesAfterConsent:
        return paste + QStringLiteral(" (デスクトップの許可を求めます)");
    case InsertionPromise::CopyOnly:
        break;
    }
    // Only the phrase for pasting is swapped, so the rest of the entry's text stays; a text
    // without that phrase is kept whole and still gets the note.
    QString copy = paste;
    copy.replace(QStringLiteral("前のウィンドウに貼り付け"), QStringLiteral("コピー"));
    return copy + QStringLiteral(" (このデスクトップでは貼り付けまではできません)");
}

std::unique_ptr<Platform> CreatePlatform()
{
    std::unique_ptr<Platform> p;
#ifdef GLYVANT_WITH_X11
    if (X11Platform::available())
        p = std::make_unique<X11Platform>(SessionEnvironment::current().isWayland() ? X11Platform::Session::Xwayland
                                                                                    : X11Platform::Session::X11);
#endif
    // Covers both a build without X11 support and a run where no X server is available.
    if (!p)
        p = std::make_unique<PlainPlatform>();
    // In a Wayland session the desktop has not been asked yet, so this path is provisional; the
    // connection made later logs it again.
    qCInfo(lcPlatform).noquote() << "window system" << QGuiApplication::platformName() << "- insertion:" << p->insertionPath()
                                 << "- stay on top:" << (p->canStayOnTop() ? "yes" : "no");
    return p;
}
