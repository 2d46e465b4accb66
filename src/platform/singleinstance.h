#pragma once
// One running instance per user: a second start asks the first to come
// forward and ends. The channel is a local socket in the user's private
// runtime folder; a lock file makes connect-or-listen atomic between starts.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name = QStringLiteral("glyvant"), QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Role { Primary, Secondary, Failed };
    // Primary: we listen now. Secondary: a running instance was told to come
    // forward. Failed: neither (the program then runs on its own).
    Role start();

signals:
    void activationRequested();

private:
    QString path;
    QString lockPath;
    QLocalServer *server = nullptr;
};
