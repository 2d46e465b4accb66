#include "singleinstance.h"

#include "platform.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateFolder(const QString &path)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString PrivateRuntimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty() && IsPrivateFolder(dir))
        return dir;
    // No usable runtime folder: a folder of our own under the temporary
    // folder. Its name can be guessed, so it is taken only when it is ours
    // and closed to others, never a link someone else put there.
    dir = QDir::tempPath() + QStringLiteral("/glyvant-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    return IsPrivateFolder(dir) ? dir : QString();
}

QString InstanceChannelName(const QString &base, const QString &platform, const QString &display)
{
    // ":0" and ":0.0" are the same screen of the same display.
    QString d = display;
    if (platform == QLatin1String("xcb") && !d.mid(d.lastIndexOf(QLatin1Char(':')) + 1).contains(QLatin1Char('.')))
        d += QStringLiteral(".0");
    QString name = base + QLatin1Char('-') + platform + QLatin1Char('-') + d;
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return name;
}

QString InstanceChannelName(const QString &base)
{
    const QString platform = QGuiApplication::platformName();
    QString display = platform;
    if (platform == QLatin1String("xcb"))
        display = qEnvironmentVariable("DISPLAY");
    else if (platform == QLatin1String("wayland"))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return InstanceChannelName(base, platform, display);
}

namespace {

bool tellRunning(const QString &path)
{
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(1000))
        return false;
    s.write("activate\n");
    s.waitForBytesWritten(1000);
    // The running instance answers once it has taken the request.
    s.waitForReadyRead(2000);
    s.disconnectFromServer();
    return true;
}
}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    const QString dir = PrivateRuntimeFolder();
    if (dir.isEmpty())
        return; // no private place for the channel: run on our own
    const QString channel = InstanceChannelName(name);
    path = dir + QLatin1Char('/') + channel + QStringLiteral(".sock");
    lockPath = dir + QLatin1Char('/') + channel + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start()
{
    if (path.isEmpty()) {
        qCWarning(lcPlatform) << "single-instance channel: no private runtime folder; running alone";
        return Role::Failed;
    }
    QLockFile lock(lockPath);
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(5000)) {
        if (tellRunning(path))
            return Role::Secondary;
        qCWarning(lcPlatform) << "single-instance channel: cannot take the lock" << lockPath << "and no instance answers;"
                              << "running on our own";
        return Role::Failed;
    }
    if (tellRunning(path))
        return Role::Secondary;
    // Nobody answered: a socket file left by a crash is stale.
    QLocalServer::removeServer(path);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        qCWarning(lcPlatform) << "single-instance channel: cannot listen at" << path << ":" << server->errorString()
                              << "; running on our own";
        return Role::Failed;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = server->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().contains("activate")) {
                    c->write("ok\n");
                    c->flush();
                    emit activationRequested();
                }
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return Role::Primary;
}
