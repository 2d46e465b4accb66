// gio first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "plainplatform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLibrary>
#include <QUrl>
#include <QWidget>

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

PlainPlatform::PlainPlatform() = default;

PlainPlatform::~PlainPlatform() = default;

Qt::KeyboardModifiers PlainPlatform::heldModifiers() const
{
    // The state as of the input event being handled, never the window
    // system's state now: on a busy machine a Shift released right after
    // Enter is already up when the Enter is handled.
    return QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

QRect PlainPlatform::frameGeometry(const QWidget *window) const { return window->frameGeometry(); }

void PlainPlatform::moveFrameTo(QWidget *window, QPoint pos) const { window->move(pos); }

bool PlainPlatform::canStayOnTop() const
{
    // Wayland leaves the stacking of windows to the compositor alone: no
    // protocol lets an ordinary window ask to stay above the others.
    return QGuiApplication::platformName() != QLatin1String("wayland");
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
