#pragma once
// One running instance per user and desktop session: a second start asks
// the first to come forward, passing on its launcher's activation token,
// and ends. The channel is a local socket in the user's
// private runtime folder; a lock file makes connect-or-listen atomic between
// starts. Plain Unix sockets: a network library, with the security
// libraries it pulls in, would cost every start more than this channel does.
#include "session.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A folder that is ours and closed to everyone else (not a link).
bool IsPrivateFolder(const QString &path);
// The user's runtime folder when it is private; else a private folder of our
// own under the temporary folder; empty when neither can be had.
QString PrivateRuntimeFolder();
// The channel's name for one desktop session, safe as a file name. The
// session is the pair of displays the program could show on: a native and an
// Xwayland start in one Wayland session share it; a start on another X
// display (another X server) has its own.
QString InstanceChannelName(const QString &base, const QString &platform, const SessionEnvironment &session);
// The same for the session this program runs in.
QString InstanceChannelName(const QString &base);
// A launcher's activation token (xdg-activation, or an X startup id) as it
// may travel on the channel: printable ASCII without blanks, at most 255
// characters; anything else gives an empty token.
QByteArray ChannelActivationToken(const QByteArray &token);

// How much the running instance gives callers on its channel: a caller that
// has not asked within readMs is hung up on; at most connections callers at
// once (more wait in the socket's queue); when no file handle is left for a
// caller, accepting pauses for retryMs.
struct ChannelLimits {
    int readMs = 1000;
    int connections = 16;
    int retryMs = 500;
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the channel's base name; the display is added to it.
    explicit SingleInstance(const QString &name = QStringLiteral("glyvant"), QObject *parent = nullptr,
                            ChannelLimits limits = {});
    ~SingleInstance() override;

    // What the channel has done, for tests and the log.
    struct Counts {
        int open = 0;          // callers connected now
        int accepted = 0;      // callers taken in all
        int timedOut = 0;      // hung up on for saying nothing in time
        int acceptFailures = 0; // accept() calls that found no file handle
    };
    Counts counts() const { return seen; }

    enum class Role { Primary, Secondary, Failed };
    // Primary: we listen now. Secondary: a running instance was told to come
    // forward, with the token that lets it. Failed: neither (the program then
    // runs on its own).
    Role start(const QByteArray &activationToken = {});

signals:
    // token: the second start's activation token; empty when it had none.
    void activationRequested(const QString &token);

private:
    class Caller;
    void acceptRequests();
    void readRequest(Caller *caller);
    void hangUp(Caller *caller);
    // Accepting stops while the callers are at the bound or no handle is left.
    void pauseAccepting(int ms);

    QString path;
    QString lockPath;
    int listening = -1;
    ChannelLimits limits;
    QSocketNotifier *incoming = nullptr;
    Counts seen;
    bool saidBusy = false, saidNoHandles = false;
};
