// gio first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "browser.h"

#include <QMimeDatabase>

namespace {
// Only the name is matched, so no such file has to exist: ".html" is looked up as "x.html". A null
// result means no default program; otherwise the caller owns a reference and must release it.
GAppInfo *defaultApp(const QString &extension)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    const QByteArray type = mime.isValid() ? mime.name().toUtf8() : QByteArray("text/html");
    return g_app_info_get_default_for_type(type.constData(), FALSE);
}
}

QString GetAssociatedExe(const QString &extension)
{
    GAppInfo *app = defaultApp(extension);
    if (!app)
        return {};
    const char *exe = g_app_info_get_executable(app);
    // The path belongs to app, so it is copied before the unref.
    const QString out = exe ? QString::fromUtf8(exe).left(260) : QString();
    g_object_unref(app);
    return out;
}

QIcon AssociatedIcon(const QString &extension)
{
    GAppInfo *app = defaultApp(extension);
    if (!app)
        return {};
    QIcon icon;
    if (GIcon *gi = g_app_info_get_icon(app)) {
        gchar *name = g_icon_to_string(gi);
        if (name) {
            const QString n = QString::fromUtf8(name);
            // An icon given by file is written as its path, a themed one by its name, so the
            // leading slash picks the loader.
            icon = n.startsWith(QLatin1Char('/')) ? QIcon(n) : QIcon::fromTheme(n);
            g_free(name);
        }
    }
    g_object_unref(app);
    return icon;
}
