// The icon of the web look-ups is the web browser's, the program that opens
// web addresses, never the one that opens HTML files (often an editor).
// A program of its own: the desktop's associations are read once per process.
#include "plainplatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void writeIcon(const QString &path, QColor colour)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(path));
}

QByteArray desktopEntry(const QString &name, const QString &icon, const char *types)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true %u\nIcon=%2\nMimeType=%3\n")
        .arg(name, icon, QLatin1String(types))
        .toUtf8();
}
}

TEST(BrowserIcon, ComesFromTheHandlerOfWebAddressesNotOfHtmlFiles)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data")), config = home.filePath(QStringLiteral("config"));
    const QString editorIcon = home.filePath(QStringLiteral("editor.png")), browserIcon = home.filePath(QStringLiteral("browser.png"));
    writeIcon(editorIcon, Qt::green);
    writeIcon(browserIcon, Qt::red);
    writeFile(data + QStringLiteral("/applications/testeditor.desktop"), desktopEntry(QStringLiteral("Editor"), editorIcon, "text/html;"));
    writeFile(data + QStringLiteral("/applications/testbrowser.desktop"),
              desktopEntry(QStringLiteral("Browser"), browserIcon, "x-scheme-handler/https;x-scheme-handler/http;"));
    writeFile(config + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\ntext/html=testeditor.desktop\nx-scheme-handler/https=testbrowser.desktop\n"
              "x-scheme-handler/http=testbrowser.desktop\n");
    // Read once per process: set before the first look-up.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_CONFIG_DIRS", config.toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "");

    PlainPlatform platform;
    const QIcon icon = platform.browserIcon();
    ASSERT_FALSE(icon.isNull()) << "GIO is not installed";
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
}
