#include "singleinstance.h"

#include "platform.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <utility>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

QString InstanceChannelName(const QString &base, const QString &platform, const SessionEnvironment &session)
{
    QStringList parts{base};
    if (platform == QLatin1String("xcb") || platform == QLatin1String("wayland")) {
        if (session.isWayland())
            parts << QStringLiteral("wayland")
                  << (session.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : session.waylandDisplay);
        if (!session.xDisplay.isEmpty()) {
            // ":0" and ":0.0" are the same screen of the same display.
            QString d = session.xDisplay;
            if (!d.mid(d.lastIndexOf(QLatin1Char(':')) + 1).contains(QLatin1Char('.')))
                d += QStringLiteral(".0");
            parts << QStringLiteral("x11") << d;
        }
    } else {
        parts << platform;
    }
    QString name = parts.join(QLatin1Char('-'));
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return name;
}

QString InstanceChannelName(const QString &base)
{
    return InstanceChannelName(base, QGuiApplication::platformName(), SessionEnvironment::current());
}

QByteArray ChannelActivationToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > 255)
        return {};
    for (char c : token)
        if (c <= ' ' || c > '~')
            return {};
    return token;
}

namespace {
constexpr int kConnectMs = 1000;
// A running instance answers once its window's loop runs: on a loaded
// machine that can take a while after its start.
constexpr int kAnswerMs = 5000;
// A full queue of callers: tried again every kBusyRetryMs, for kBusyMs.
constexpr int kBusyMs = 3000;
constexpr int kBusyRetryMs = 50;
constexpr char kRequest[] = "activate"; // then " TOKEN" when there is one, and a newline
constexpr char kAnswer[] = "ok\n";

// Fills a Unix socket address; false when the path does not fit.
bool socketAddress(const QString &path, sockaddr_un &addr)
{
    const QByteArray p = QFile::encodeName(path);
    addr = {};
    addr.sun_family = AF_UNIX;
    if (p.isEmpty() || size_t(p.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    return true;
}

bool waitFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

// What became of the request to come forward.
enum class Told {
    Answered, // a running instance took it
    Unheard,  // someone listens, but took no request in time (or its queue stayed full)
    Nobody,   // nobody listens at path
};

Told tellRunning(const QString &path, const QByteArray &token)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return Told::Nobody;
    QDeadlineTimer busy(kBusyMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return Told::Nobody;
        bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        // A full queue of callers gives EAGAIN at once: the instance is there
        // but busy, and nothing was sent yet. Not a connection.
        if (!connected && errno == EAGAIN) {
            ::close(fd);
            if (busy.hasExpired())
                return Told::Unheard;
            ::poll(nullptr, 0, kBusyRetryMs);
            continue;
        }
        if (!connected && errno == EINPROGRESS && waitFor(fd, POLLOUT, kConnectMs)) {
            int err = 0;
            socklen_t len = sizeof err;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        if (!connected) {
            ::close(fd);
            return Told::Nobody;
        }
        QByteArray request(kRequest);
        if (!token.isEmpty())
            request += ' ' + token;
        request += '\n';
        bool answered = false;
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()
            && waitFor(fd, POLLIN, kAnswerMs)) {
            // Handed over only when the running instance says it took the request.
            char answer[sizeof kAnswer] = {};
            ssize_t n;
            do
                n = ::recv(fd, answer, sizeof kAnswer - 1, MSG_WAITALL);
            while (n < 0 && errno == EINTR);
            answered = n == ssize_t(sizeof kAnswer - 1) && std::memcmp(answer, kAnswer, sizeof kAnswer - 1) == 0;
        }
        ::close(fd);
        return answered ? Told::Answered : Told::Unheard;
    }
}
}

SingleInstance::SingleInstance(const QString &name, QObject *parent, ChannelLimits channelLimits)
    : QObject(parent), limits(channelLimits)
{
    const QString dir = PrivateRuntimeFolder();
    if (dir.isEmpty())
        return; // no private place for the channel: run on our own
    const QString channel = InstanceChannelName(name);
    path = dir + QLatin1Char('/') + channel + QStringLiteral(".sock");
    lockPath = dir + QLatin1Char('/') + channel + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    if (listening < 0)
        return;
    delete incoming; // before its socket is closed
    ::close(listening);
    ::unlink(QFile::encodeName(path).constData());
}

SingleInstance::Role SingleInstance::start(const QByteArray &activationToken)
{
    const QByteArray token = ChannelActivationToken(activationToken);
    if (path.isEmpty()) {
        qCWarning(lcPlatform) << "single-instance channel: no private runtime folder; running alone";
        return Role::Failed;
    }
    QLockFile lock(lockPath);
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(5000)) {
        if (tellRunning(path, token) == Told::Answered)
            return Role::Secondary;
        qCWarning(lcPlatform) << "single-instance channel: cannot take the lock" << lockPath << "and no instance answers;"
                              << "running on our own";
        return Role::Failed;
    }
    switch (tellRunning(path, token)) {
    case Told::Answered:
        return Role::Secondary;
    case Told::Unheard:
        // Someone holds the channel: it stays theirs.
        qCWarning(lcPlatform) << "single-instance channel: the running instance at" << path
                              << "does not answer; running on our own";
        return Role::Failed;
    case Told::Nobody:
        break;
    }
    auto fail = [this](const char *what) {
        qCWarning(lcPlatform) << "single-instance channel: cannot" << what << path << ":" << qt_error_string(errno)
                              << "; running on our own";
        if (listening >= 0)
            ::close(listening);
        listening = -1;
        return Role::Failed;
    };
    sockaddr_un addr;
    if (!socketAddress(path, addr)) {
        errno = ENAMETOOLONG;
        return fail("listen at");
    }
    // Nobody answered: a socket file left by a crash is stale.
    ::unlink(addr.sun_path);
    listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0)
        return fail("open a socket for");
    if (::bind(listening, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0)
        return fail("bind");
    // The folder is closed to others already; the socket is too.
    ::chmod(addr.sun_path, S_IRUSR | S_IWUSR);
    if (::listen(listening, 8) != 0) {
        const int err = errno;
        ::unlink(addr.sun_path);
        errno = err;
        return fail("listen at");
    }
    incoming = new QSocketNotifier(listening, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, &SingleInstance::acceptRequests);
    return Role::Primary;
}

// One connected caller: its socket, the watch on it, and its deadline.
class SingleInstance::Caller : public QObject {
public:
    Caller(int fd, SingleInstance *channel) : QObject(channel), fd(fd), readable(fd, QSocketNotifier::Read, this)
    {
        deadline.setSingleShot(true);
    }
    ~Caller() override { ::close(fd); }
    const int fd;
    QSocketNotifier readable;
    QTimer deadline;
};

void SingleInstance::acceptRequests()
{
    while (seen.open < limits.connections) {
        const int peer = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The caller stays queued; the socket stays readable. Looking
                // again at once would spin: wait for a handle to be freed.
                ++seen.acceptFailures;
                if (!std::exchange(saidNoHandles, true))
                    qCWarning(lcPlatform) << "single-instance channel: no file handle left for a caller ("
                                          << qt_error_string(errno) << "); callers wait until one is free";
                pauseAccepting(limits.retryMs);
            }
            return; // EAGAIN: all taken; anything else: that caller gives up
        }
        ++seen.accepted;
        ++seen.open;
        auto *caller = new Caller(peer, this);
        connect(&caller->readable, &QSocketNotifier::activated, this, [this, caller] { readRequest(caller); });
        connect(&caller->deadline, &QTimer::timeout, this, [this, caller] {
            ++seen.timedOut;
            hangUp(caller);
        });
        caller->deadline.start(limits.readMs);
    }
    // At the bound: further callers wait in the queue until one leaves.
    if (!std::exchange(saidBusy, true))
        qCWarning(lcPlatform) << "single-instance channel:" << limits.connections
                              << "callers at once; further callers wait";
    pauseAccepting(-1);
}

void SingleInstance::pauseAccepting(int ms)
{
    if (!incoming)
        return;
    incoming->setEnabled(false);
    if (ms >= 0)
        QTimer::singleShot(ms, incoming, [n = incoming] { n->setEnabled(true); });
}

void SingleInstance::hangUp(Caller *caller)
{
    caller->readable.setEnabled(false);
    caller->deadline.stop();
    caller->deleteLater(); // closes its socket
    --seen.open;
    if (incoming && seen.open < limits.connections)
        incoming->setEnabled(true);
}

void SingleInstance::readRequest(Caller *caller)
{
    // A request fits in one read; a caller that sends something else, or
    // sends it in pieces, is simply hung up on.
    char got[512];
    ssize_t n;
    do
        n = ::recv(caller->fd, got, sizeof got, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    const QByteArray said = n > 0 ? QByteArray(got, n) : QByteArray();
    const int end = said.indexOf('\n');
    const QByteArray line = said.left(end);
    const QByteArray request(kRequest);
    const bool asked = end >= 0 && (line == request || line.startsWith(request + ' '));
    if (asked)
        ::send(caller->fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    hangUp(caller);
    if (asked)
        emit activationRequested(QString::fromLatin1(ChannelActivationToken(line.mid(request.size() + 1))));
}
