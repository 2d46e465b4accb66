#include "singleinstance.h"

#include "platform.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {
QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/glyvant-") + QString::number(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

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
    const QString dir = runtimeFolder();
    path = dir + QLatin1Char('/') + name + QStringLiteral(".sock");
    lockPath = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start()
{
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
