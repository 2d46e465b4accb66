// gio first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "plainplatform.h"
#include "pastesequence.h"
#include "remotedesktop.h"
#include "session.h"
#ifdef GLYVANT_WITH_WLR
#include "wlrtoplevels.h"
#endif

#include <QClipboard>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {
// GIO is loaded when the browser is first asked for, not at start: linked,
// it and the libraries it needs slowed every start by milliseconds.
struct Gio {
    decltype(&g_app_info_get_default_for_type) defaultForType = nullptr;
    decltype(&g_app_info_get_executable) executable = nullptr;
    decltype(&g_app_info_get_icon) icon = nullptr;
    decltype(&g_icon_to_string) iconToString = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_object_unref) unref = nullptr;

    static const Gio *get()
    {
        static const Gio gio = [] {
            Gio g;
            QLibrary lib(QStringLiteral("gio-2.0"), 0);
            if (!lib.load()) {
                qCInfo(lcPlatform) << "no browser icon:" << lib.errorString();
                return g;
            }
            auto resolve = [&lib](auto &f, const char *name) { f = reinterpret_cast<std::decay_t<decltype(f)>>(lib.resolve(name)); };
            resolve(g.defaultForType, "g_app_info_get_default_for_type");
            resolve(g.executable, "g_app_info_get_executable");
            resolve(g.icon, "g_app_info_get_icon");
            resolve(g.iconToString, "g_icon_to_string");
            resolve(g.free, "g_free");
            resolve(g.unref, "g_object_unref");
            return g;
        }();
        const bool complete = gio.defaultForType && gio.executable && gio.icon && gio.iconToString && gio.free && gio.unref;
        return complete ? &gio : nullptr;
    }
};

// The desktop's web browser: the program that opens web addresses, not
// whatever opens HTML files (often an editor).
GAppInfo *defaultBrowser(const Gio &gio)
{
    for (const char *type : {"x-scheme-handler/https", "x-scheme-handler/http"})
        if (GAppInfo *app = gio.defaultForType(type, FALSE))
            return app;
    return nullptr;
}
}

namespace {
// Our windows as the portal's insertion needs them.
class PortalHost : public RemoteDesktopPortal::Host {
public:
    bool oursActive() override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
    bool modifiersHeld() override
    {
        return QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    }
    QString parentWindow() override
    {
        // The dialog goes over our window where the portal can tell it (X11).
        QWindow *w = QGuiApplication::focusWindow();
        if (!w || QGuiApplication::platformName() != QLatin1String("xcb"))
            return {};
        return QStringLiteral("x11:%1").arg(w->winId(), 0, 16);
    }
};
}

struct PlainPlatform::Compositor {
    bool tried = false; // once per run
    QPointer<QWidget> returnTo;
#ifdef GLYVANT_WITH_WLR
    std::unique_ptr<WlrToplevels> toplevels;
    std::unique_ptr<PasteSequence> paste;
#endif
    PortalHost host;
    std::unique_ptr<RemoteDesktopPortal> portal;
    QString restoreToken;
};

PlainPlatform::PlainPlatform() : compositor(std::make_unique<Compositor>())
{
    // After the start, never before the first paint: the compositor's windows
    // are followed from then on, so that the one the user came from is known,
    // and the desktop's portal is asked whether it is there.
    if (SessionEnvironment::current().isWayland())
        QTimer::singleShot(1000, this, &PlainPlatform::connectToCompositor);
}

PlainPlatform::~PlainPlatform() = default;

void PlainPlatform::connectToCompositor()
{
    if (std::exchange(compositor->tried, true))
        return;
#ifdef GLYVANT_WITH_WLR
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        compositor->toplevels = WlrToplevels::connectTo(
            {QGuiApplication::desktopFileName(), QGuiApplication::applicationName(), QStringLiteral("glyvant")});
    if (!compositor->toplevels) {
        qCInfo(lcPlatform) << "the compositor offers no foreign toplevels and virtual keyboard; asking for the desktop's portal";
        return connectToPortal();
    }
    compositor->paste = std::make_unique<PasteSequence>(*compositor->toplevels);
    connect(compositor->paste.get(), &PasteSequence::started, this, &Platform::insertionStarted);
    connect(compositor->paste.get(), &PasteSequence::finished, this,
            [this](PasteResult r) { reportPaste(r, std::exchange(compositor->returnTo, nullptr)); });
    qCInfo(lcPlatform).noquote() << "insertion:" << insertionPath();
#else
    connectToPortal();
#endif
}

void PlainPlatform::connectToPortal()
{
    // The session bus is connected here, not at start; where there is none,
    // D-Bus would try to start one of its own.
    const bool hasBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                        || QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"));
    compositor->portal = std::make_unique<RemoteDesktopPortal>(
        hasBus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("glyvant-no-session-bus")), compositor->host);
    RemoteDesktopPortal *portal = compositor->portal.get();
    portal->setRestoreToken(compositor->restoreToken);
    connect(portal, &RemoteDesktopPortal::probed, this,
            [this] { qCInfo(lcPlatform).noquote() << "insertion path after the start:" << insertionPath(); });
    connect(portal, &RemoteDesktopPortal::consentAsked, this, &Platform::insertionAsking);
    connect(portal, &RemoteDesktopPortal::restoreTokenChanged, this, [this](const QString &token) {
        compositor->restoreToken = token;
        emit restoreTokenChanged(token);
    });
    connect(portal, &RemoteDesktopPortal::started, this, &Platform::insertionStarted);
    connect(portal, &RemoteDesktopPortal::finished, this,
            [this](PasteResult r) { reportPaste(r, std::exchange(compositor->returnTo, nullptr)); });
    portal->probe();
}

bool PlainPlatform::portalInserts() const
{
    if (!compositor->portal)
        return false;
    switch (compositor->portal->state()) {
    case RemoteDesktopPortal::State::Offered:
    case RemoteDesktopPortal::State::Asking:
    case RemoteDesktopPortal::State::Granted:
        return true;
    default:
        return false;
    }
}

Platform::Insertion PlainPlatform::portalInsertion() const
{
    if (!portalInserts())
        return Insertion::CopyOnly;
    const bool asks = compositor->portal->state() != RemoteDesktopPortal::State::Granted && compositor->restoreToken.isEmpty();
    return asks ? Insertion::PastesAfterConsent : Insertion::Pastes;
}

void PlainPlatform::insertThroughPortal(const QString &text, const QList<QWidget *> &ourWindows)
{
    if (compositor->portal->isRunning()) {
        qCInfo(lcPlatform) << "an insertion is still running; this one is dropped";
        return;
    }
    compositor->returnTo = ourWindows.value(0);
    compositor->portal->insert(text);
}

void PlainPlatform::setRestoreToken(const QString &token)
{
    compositor->restoreToken = token;
    if (compositor->portal)
        compositor->portal->setRestoreToken(token);
}

Platform::Insertion PlainPlatform::insertion() const
{
    if (compositorInserts())
        return Insertion::Pastes;
    return portalInsertion();
}

bool PlainPlatform::compositorInserts() const
{
#ifdef GLYVANT_WITH_WLR
    return compositor->toplevels != nullptr;
#else
    return false;
#endif
}

void PlainPlatform::activate(QWidget *window, const QString &token)
{
    Platform::activate(window, token);
#ifdef GLYVANT_WITH_WLR
    // A window's own request needs a token the compositor may not give after
    // another window took the focus; the compositor's window list needs none.
    // Asked before the connection that follows the start was made: make it now.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        connectToCompositor();
    if (compositor->toplevels)
        compositor->toplevels->activateOurs(window->windowTitle());
#endif
}

Qt::KeyboardModifiers PlainPlatform::heldModifiers() const
{
    // The state as of the input event being handled, never the window
    // system's state now: on a busy machine a Shift released right after
    // Enter is already up when the Enter is handled.
    return QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

QRect PlainPlatform::frameGeometry(const QWidget *window) const { return window->frameGeometry(); }

void PlainPlatform::moveFrameTo(QWidget *window, QPoint pos) const { window->move(pos); }

void PlainPlatform::insertText(const QString &text, const QList<QWidget *> &ourWindows)
{
    // The portal's path copies for itself. Copying twice for one input event
    // empties a Wayland clipboard on Mutter: it ignores a second selection
    // that carries the same serial as the first, then clears the first when
    // Qt drops it.
    if (!compositorInserts() && portalInserts())
        return insertThroughPortal(text, ourWindows);
    QGuiApplication::clipboard()->setText(text);
#ifdef GLYVANT_WITH_WLR
    if (compositor->toplevels) {
        if (compositor->paste->isRunning())
            return;
        compositor->toplevels->setText(text);
        compositor->returnTo = ourWindows.value(0);
        compositor->paste->start();
        return;
    }
#endif
    const bool refused = compositor->portal && compositor->portal->state() == RemoteDesktopPortal::State::Refused;
    const PasteResult why = refused ? PasteResult::Refused : PasteResult::Unsupported;
    qCInfo(lcPlatform).noquote() << "insertion:" << PasteResultName(why);
    emit insertionImpossible(PasteFailureNotice(why));
}

bool PlainPlatform::canStayOnTop() const
{
    // Wayland leaves the stacking of windows to the compositor alone: no
    // protocol lets an ordinary window ask to stay above the others.
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

QString PlainPlatform::insertionPath() const
{
    if (compositorInserts())
        return QStringLiteral("wlroots: typed through a virtual keyboard into the window active before ours (foreign "
                              "toplevels), once it is active again");
    if (portalInserts())
        return QStringLiteral("remote desktop portal (version %1): copied, then Alt+Tab and Ctrl+V as key codes once ours "
                              "have lost the keyboard; the desktop asks the user first")
            .arg(compositor->portal->version());
    const bool deciding = !compositor->tried || (compositor->portal && compositor->portal->state() <= RemoteDesktopPortal::State::Probing);
    if (SessionEnvironment::current().isWayland() && deciding)
        return QStringLiteral("decided after the start (the compositor's window list, the desktop's portal, or copy only)");
    if (compositor->portal && compositor->portal->state() == RemoteDesktopPortal::State::Refused)
        return QStringLiteral("none: the desktop's consent was refused; the text is copied, the user pastes it");
    return QStringLiteral("none: the text is copied, the user pastes it");
}

void PlainPlatform::openUrl(const QString &url)
{
    if (!QDesktopServices::openUrl(QUrl(url)))
        qCWarning(lcPlatform) << "the desktop could not open" << url;
}

bool PlainPlatform::canPlaceWindows() const
{
    // A Wayland compositor places every window itself.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QIcon PlainPlatform::browserIcon() const
{
    const Gio *gio = Gio::get();
    if (!gio)
        return {};
    GAppInfo *app = defaultBrowser(*gio);
    if (!app)
        return {};
    QIcon icon;
    // A program without an executable is no browser to show.
    const char *exe = gio->executable(app);
    if (exe && *exe)
        if (GIcon *gi = gio->icon(app))
            if (gchar *name = gio->iconToString(gi)) {
                const QString n = QString::fromUtf8(name);
                icon = n.startsWith(QLatin1Char('/')) ? QIcon(n) : QIcon::fromTheme(n);
                gio->free(name);
            }
    gio->unref(app);
    return icon;
}
