// gio first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "plainplatform.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QUrl>
#include <QWidget>

namespace {
// The desktop's default program for web pages.
GAppInfo *defaultBrowser()
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.html"), QMimeDatabase::MatchExtension);
    const QByteArray type = mime.isValid() ? mime.name().toUtf8() : QByteArray("text/html");
    return g_app_info_get_default_for_type(type.constData(), FALSE);
}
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

void PlainPlatform::insertText(const QString &text, const QList<QWidget *> &)
{
    QGuiApplication::clipboard()->setText(text);
    qCInfo(lcPlatform) << "insertion is not possible on this window system; the text is on the clipboard";
    emit insertionImpossible(QStringLiteral("クリップボードにコピーしました（このウィンドウシステムでは貼り付けできません）．"));
}

void PlainPlatform::openUrl(const QString &url)
{
    if (!QDesktopServices::openUrl(QUrl(url)))
        qCWarning(lcPlatform) << "the desktop could not open" << url;
}

QIcon PlainPlatform::browserIcon() const
{
    GAppInfo *app = defaultBrowser();
    if (!app)
        return {};
    QIcon icon;
    // A program without an executable is no browser to show.
    const char *exe = g_app_info_get_executable(app);
    if (exe && *exe)
        if (GIcon *gi = g_app_info_get_icon(app))
            if (gchar *name = g_icon_to_string(gi)) {
                const QString n = QString::fromUtf8(name);
                icon = n.startsWith(QLatin1Char('/')) ? QIcon(n) : QIcon::fromTheme(n);
                g_free(name);
            }
    g_object_unref(app);
    return icon;
}
