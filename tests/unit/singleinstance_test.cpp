// The single-instance channel: a private folder, one channel per display.
#include "singleinstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/resource.h>
#include <vector>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Sets an environment variable for one scope.
struct ScopedEnv {
    // The members are set in the order of their declaration, so the old value is read before the
    // body overwrites it. The name is kept as a pointer and must outlive the object, which string
    // literals do.
    ScopedEnv(const char *name, const QByteArray &value) : name(name), old(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one; had tells
        // them apart, so a variable that was unset is removed again and not left behind empty.
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
    const char *name;
    QByteArray old;
    bool had;
};
}

struct FolderCase {
    const char *name;
    mode_t mode;
    bool link;
    bool otherOwner;
    bool isPrivate;
};
void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }
class PrivateFolder : public ::testing::TestWithParam<FolderCase> {};
TEST_P(PrivateFolder, OnlyOurOwnClosedFolder)
{
    const FolderCase &c = GetParam();
    // Giving a folder away with chown needs root, so for other users this row is skipped and does
    // not fail.
    if (c.otherOwner && getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to someone else";
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    // mkdir masks the mode with the process's umask: under 022 a wanted 0777 would become 0755.
    // The chmod after it sets the exact bits the row asks for.
    ASSERT_EQ(::mkdir(QFile::encodeName(real).constData(), c.mode), 0);
    ::chmod(QFile::encodeName(real).constData(), c.mode);
    // Its mode stays 0700, so the owner alone is what must make the check fail in this row.
    if (c.otherOwner) {
        ASSERT_EQ(::chown(QFile::encodeName(real).constData(), 65534, 65534), 0);
    }
    QString path = real;
    // The target is a folder that would pass by itself. The row expects false, so the check has to
    // judge the link and not follow it.
    if (c.link) {
        path = dir.filePath(QStringLiteral("link"));
        ASSERT_TRUE(QFile::link(real, path));
    }
    EXPECT_EQ(IsPrivateFolder(path), c.isPrivate);
}
INSTANTIATE_TEST_SUITE_P(Cases, PrivateFolder, ::testing::Values(
    FolderCase{"OwnerOnly", 0700, false, false, true},
    FolderCase{"ReadableByOthers", 0755, false, false, false},
    FolderCase{"WritableByGroup", 0770, false, false, false},
    FolderCase{"OpenToAll", 0777, false, false, false},
    FolderCase{"LinkToOurOwn", 0700, true, false, false},
    FolderCase{"SomeoneElses", 0700, false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrivateRuntimeFolder, TheUsersRuntimeFolderWhenPrivate)
{
    // QTemporaryDir creates its folder for the owner alone, which is what makes it acceptable
    // here. It is declared before env, so the variable is put back before the folder goes.
    QTemporaryDir runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(PrivateRuntimeFolder(), runtime.path());
}

TEST(PrivateRuntimeFolder, ElseAPrivateFolderOrNothing)
{
    // One folder for each part: open is made readable by others, so it is no longer acceptable as
    // the runtime folder, and tmp is where the fallback has to be made.
    QTemporaryDir tmp, open;
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    // QDir::tempPath() follows TMPDIR, which keeps the fallback folder inside the test's own
    // folder and off the real temporary folder.
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString found = PrivateRuntimeFolder();
    // The slash makes sure the result lies inside tmp and is not a sibling whose name merely
    // begins the same way.
    EXPECT_TRUE(found.startsWith(tmp.path() + QLatin1Char('/'))) << found.toStdString();
    EXPECT_TRUE(IsPrivateFolder(found)) << found.toStdString();
    // Every folder of a name that can be guessed spoiled by someone else:
    // open to all, or a link. Nothing is taken then, and nothing repaired.
    QDir(tmp.path()).removeRecursively();
    // The fallback folder of the first call went with the old contents. Were it still there, the
    // next call could simply find it again and the spoiled names would not be tried.
    QDir().mkpath(tmp.path());
    const QString own = tmp.filePath(QStringLiteral("glyvant-%1").arg(getuid()));
    // Qt's own fallback for the runtime location is named runtime- and the user's name, so that
    // name is spoiled along with ours.
    for (const QString &spoiled : {tmp.filePath(QStringLiteral("runtime-") + qEnvironmentVariable("USER", QStringLiteral("root"))), own}) {
        ::mkdir(QFile::encodeName(spoiled).constData(), 0777);
        ::chmod(QFile::encodeName(spoiled).constData(), 0777);
    }
    const QString second = PrivateRuntimeFolder();
    // Two results are right: no folder at all, or a private one under a name other than the
    // spoiled one.
    EXPECT_TRUE(second.isEmpty() || (IsPrivateFolder(second) && second != own)) << second.toStdString();
    // The write bit for others must still be set: the folder was left as found and not quietly
    // closed and used.
    EXPECT_EQ(QFileInfo(own).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
    QDir(own).removeRecursively();
    // The same name again, now as a link to a folder of ours that others can read; the other
    // guessable name stays spoiled from before.
    ASSERT_TRUE(QFile::link(open.path(), own));
    const QString third = PrivateRuntimeFolder();
    EXPECT_TRUE(third.isEmpty() || (IsPrivateFolder(third) && third != own)) << third.toStdString();
}

struct ChannelCase {
    const char *name;
    const char *platform;
    // In the order Wayland display, X display, session type; an empty field stands for a variable
    // that is not set.
    SessionEnvironment session;
    const char *channel;
};
void PrintTo(const ChannelCase &c, std::ostream *os) { *os << c.name; }
class ChannelName : public ::testing::TestWithParam<ChannelCase> {};
TEST_P(ChannelName, OnePerDesktopSessionAndSafeAsAFileName)
{
    const ChannelCase &c = GetParam();
    EXPECT_EQ(InstanceChannelName(QStringLiteral("glyvant"), QLatin1String(c.platform), c.session), QLatin1String(c.channel));
}
// The rows fix how a name is built. Colons and slashes become underscores, and an X display
// without a screen gets .0, so :0 and :0.0 both end in _0.0 and share a channel while :0.1 does
// not. A Wayland session that names no display counts as wayland-0, and the offscreen platform
// ignores both displays.
INSTANTIATE_TEST_SUITE_P(Cases, ChannelName, ::testing::Values(
    ChannelCase{"FirstDisplay", "xcb", {{}, ":0", "x11"}, "glyvant-x11-_0.0"},
    ChannelCase{"FirstDisplayFirstScreen", "xcb", {{}, ":0.0", {}}, "glyvant-x11-_0.0"},
    ChannelCase{"SecondDisplay", "xcb", {{}, ":1", {}}, "glyvant-x11-_1.0"},
    ChannelCase{"SecondScreen", "xcb", {{}, ":0.1", {}}, "glyvant-x11-_0.1"},
    ChannelCase{"RemoteDisplay", "xcb", {{}, "localhost:10.0", {}}, "glyvant-x11-localhost_10.0"},
    ChannelCase{"HostWithDots", "xcb", {{}, "pc.example:2", {}}, "glyvant-x11-pc.example_2.0"},
    ChannelCase{"Slashes", "xcb", {{}, "/tmp/launch/org:0", {}}, "glyvant-x11-_tmp_launch_org_0.0"},
    ChannelCase{"NativeWayland", "wayland", {"wayland-1", ":0", "wayland"}, "glyvant-wayland-wayland-1-x11-_0.0"},
    ChannelCase{"XwaylandInTheSameSession", "xcb", {"wayland-1", ":0", "wayland"}, "glyvant-wayland-wayland-1-x11-_0.0"},
    ChannelCase{"WaylandWithoutXwayland", "wayland", {"wayland-1", {}, {}}, "glyvant-wayland-wayland-1"},
    ChannelCase{"WaylandSessionDefaultDisplay", "wayland", {{}, {}, "wayland"}, "glyvant-wayland-wayland-0"},
    ChannelCase{"AbsoluteWaylandSocket", "wayland", {"/run/user/1000/wayland-0", {}, {}}, "glyvant-wayland-_run_user_1000_wayland-0"},
    ChannelCase{"Offscreen", "offscreen", {"wayland-1", ":0", {}}, "glyvant-offscreen"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChannelName, NativeAndXwaylandStartsOfOneSessionShareOneInstance)
{
    // Only the platform differs between the two calls; the session's variables decide the name, so
    // the user gets one instance however the program was started.
    const SessionEnvironment session{QStringLiteral("wayland-0"), QStringLiteral(":0"), QStringLiteral("wayland")};
    EXPECT_EQ(InstanceChannelName(QStringLiteral("glyvant"), QStringLiteral("wayland"), session),
              InstanceChannelName(QStringLiteral("glyvant"), QStringLiteral("xcb"), session));
    // An X server of its own started from that session (a nested or virtual one) is another desktop.
    SessionEnvironment nested = session;
    // The Wayland display is still inherited from the outer session, so the X display has to be
    // part of the name for the two to differ.
    nested.xDisplay = QStringLiteral(":99");
    EXPECT_NE(InstanceChannelName(QStringLiteral("glyvant"), QStringLiteral("xcb"), nested),
              InstanceChannelName(QStringLiteral("glyvant"), QStringLiteral("xcb"), session));
}

struct TokenCase {
    const char *name;
    // An empty passed means the token was dropped. A token goes through whole or not at all: 255
    // characters pass unchanged, 256 give nothing, not the first 255.
    QByteArray given, passed;
};
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }
class ActivationToken : public ::testing::TestWithParam<TokenCase> {};
TEST_P(ActivationToken, OnlyAPlainTokenTravels)
{
    EXPECT_EQ(ChannelActivationToken(GetParam().given), GetParam().passed);
}
INSTANTIATE_TEST_SUITE_P(Cases, ActivationToken, ::testing::Values(
    TokenCase{"None", "", ""},
    TokenCase{"XdgActivation", "4d7e0c5a-3b1f-4c2e-9a3d-0f6b2e8c1a77", "4d7e0c5a-3b1f-4c2e-9a3d-0f6b2e8c1a77"},
    TokenCase{"StartupId", "openbox/glyvant/1234-0-host_TIME56789", "openbox/glyvant/1234-0-host_TIME56789"},
    TokenCase{"Blank", "two words", ""},
    TokenCase{"Newline", "token\nactivate", ""},
    TokenCase{"NotAscii", "tok\xc3\xa9n", ""},
    TokenCase{"Longest", QByteArray(255, 'a'), QByteArray(255, 'a')},
    TokenCase{"TooLong", QByteArray(256, 'a'), ""}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
// A process can have one QCoreApplication, so it is made at the first call and shared by the
// tests. It keeps a reference to argc and the argv pointer, which is why these are static too.
QCoreApplication &eventLoop()
{
    static int argc = 1;
    static char name[] = "unit_logic";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs what a second start does on a thread of its own while this one
// answers, as the running instance would.
template<typename F>
auto whileAnswering(F &&second)
{
    // The launch policy has to be async. A deferred call would not run until get(), wait_for would
    // never report ready, and the loop below would not end.
    auto result = std::async(std::launch::async, std::forward<F>(second));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // One more round for what arrived between the last pass and the end of the thread, so that
    // counters the caller checks next are up to date.
    QCoreApplication::processEvents();
    return result.get();
}

// A runtime folder of its own for each test, so neither a running program nor another test shares
// the channel. The order of the members matters: env reads the path of runtime, and is undone
// before the folder is removed.
struct Channel {
    QTemporaryDir runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    // Sockets are listed only with QDir::System; a filter for plain files would miss them. With no
    // socket there, value(0) gives an empty string.
    QString socketFile() const { return QDir(runtime.path()).entryList({QStringLiteral("*.sock")}, QDir::System).value(0); }
};
}

TEST(SingleInstanceChannel, SecondStartAsksTheFirstToComeForwardAndEnds)
{
    // Has to come before the first SingleInstance: its socket is served from the event loop, which
    // needs the application object.
    eventLoop();
    Channel channel;
    SingleInstance first;
    int asked = 0;
    QStringList tokens;
    // Runs on the test's thread, inside the processEvents calls of whileAnswering, so asked and
    // tokens need no lock.
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked, &tokens](const QString &token) {
        ++asked;
        tokens << token;
    });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QString socket = channel.runtime.filePath(channel.socketFile());
    EXPECT_EQ(QFileInfo(socket).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // The second round shows that a secondary instance, destroyed at the end of its lambda, leaves
    // the socket of the first in place.
    for (int start = 1; start <= 2; ++start) {
        const SingleInstance::Role role = whileAnswering([] { return SingleInstance().start(); });
        EXPECT_EQ(role, SingleInstance::Role::Secondary) << "start " << start;
        EXPECT_EQ(asked, start);
    }
    // The launcher's token reaches the running instance; a bad one is dropped, the request is not.
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start("launcher-token_TIME42"); }), SingleInstance::Role::Secondary);
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start("bad token"); }), SingleInstance::Role::Secondary);
    // Four requests, four entries: two starts without a token, the good token, and an empty one in
    // place of the bad.
    EXPECT_EQ(tokens, (QStringList{{}, {}, QStringLiteral("launcher-token_TIME42"), {}}));
}

TEST(SingleInstanceChannel, OnlyTheRequestBringsItForward)
{
    eventLoop();
    Channel channel;
    SingleInstance first;
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QByteArray socket = QFile::encodeName(channel.runtime.filePath(channel.socketFile()));
    // A caller that says something else, and one that says nothing and
    // hangs up: neither brings the window forward nor blocks the next.
    for (const QByteArray &said : {QByteArray("hello\n"), QByteArray()}) {
        // Capturing by reference is fine because whileAnswering does not return before the thread
        // has ended.
        whileAnswering([&socket, &said] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // addr was zeroed, so the copied path stays terminated as long as it is shorter than
            // sun_path; a very long temporary folder would break that.
            std::memcpy(addr.sun_path, socket.constData(), size_t(socket.size()));
            EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
            if (!said.isEmpty()) {
                EXPECT_EQ(::write(fd, said.constData(), size_t(said.size())), said.size());
            }
            ::shutdown(fd, SHUT_WR);
            // The read blocks until the instance closes its end, so getting past it is itself the
            // proof that the caller was hung up on.
            char answer[8];
            ::read(fd, answer, sizeof answer); // the other end hangs up
            ::close(fd);
            return 0;
        });
    }
    EXPECT_EQ(asked, 0);
    // A real start right after the two shows that neither of them left the channel blocked.
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
    EXPECT_EQ(asked, 1);
}

TEST(SingleInstanceChannel, ASocketLeftByACrashIsTakenOver)
{
    eventLoop();
    Channel channel;
    {
        // The inner scope ends the first instance, and its destructor has to remove the socket
        // file.
        SingleInstance first;
        ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    }
    EXPECT_TRUE(channel.socketFile().isEmpty()) << "an instance that ends removes its socket";

    // A socket file nobody listens at any more.
    const QString stale = channel.runtime.filePath(InstanceChannelName(QStringLiteral("glyvant")) + QStringLiteral(".sock"));
    const QByteArray path = QFile::encodeName(stale);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // bind creates the file, and closing the descriptor does not remove it. As nobody listens, a
    // connect is refused, which is the state a crashed instance leaves behind.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(stale));

    SingleInstance next;
    EXPECT_EQ(next.start(), SingleInstance::Role::Primary);
    // Being Primary is not enough: the socket that replaced the stale one must also answer.
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
}

// ---- callers that abuse the channel ----

namespace {
// Small limits to keep the tests short. The waits and bounds below are computed from its fields,
// so a change here carries through to them.
constexpr ChannelLimits kQuick{200, 4, 100};

// Returns a connected descriptor that the caller has to close, or -1. The connect blocks: with the
// socket's queue full it waits until the instance accepts someone, so it belongs on a thread other
// than the one serving the channel, unless the queue is known to have room.
int connectTo(const QByteArray &socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socket.constData(), size_t(socket.size()));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other end hangs up within ms (reading whatever it sends).
bool hungUpWithin(int fd, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 50 ms so that the clock is looked at again; the whole wait can run
        // over ms by about one slice.
        if (::poll(&p, 1, 50) > 0) {
            char got[256];
            const ssize_t n = ::recv(fd, got, sizeof got, MSG_DONTWAIT);
            // Zero bytes is an orderly close. An error such as ECONNRESET counts too, since a peer
            // that closes with unread data of ours resets the connection. Received bytes are
            // thrown away and the wait goes on.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                return true;
        }
    }
    return false;
}

// The log lines of the channel.
struct ChannelLog {
    ChannelLog()
    {
        // The list is static and outlives each object, so lines from an earlier test have to go
        // first.
        lines().clear();
        // The handler is a plain function pointer and can't capture, which is why the lines are
        // kept in a static. While it is installed, other messages are swallowed.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            // Tied to the wording of the channel's messages. If that text changed, the count would
            // stay at zero and a check for at most one line would pass without testing anything.
            if (m.contains(QLatin1String("single-instance channel")))
                lines() << m;
        });
    }
    ~ChannelLog() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous;
};

// Serves the channel while the caller runs on a thread of its own; the
// most callers it held at once.
template<typename F>
auto serving(const SingleInstance &channel, int &mostOpen, F &&caller)
{
    // Works like whileAnswering, but reads the open count after each round on the thread that
    // serves the channel. mostOpen is only ever raised, so one variable can be carried through
    // several calls.
    auto result = std::async(std::launch::async, std::forward<F>(caller));
    while (result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        QCoreApplication::processEvents();
        mostOpen = std::max(mostOpen, channel.counts().open);
    }
    QCoreApplication::processEvents();
    return result.get();
}
}

struct AbuseCase {
    const char *name;
    // Run as the callers; false when the channel did not hang up on them.
    std::function<bool(const QByteArray &socket)> callers;
};
void PrintTo(const AbuseCase &c, std::ostream *os) { *os << c.name; }
class AbusiveCallers : public ::testing::TestWithParam<AbuseCase> {};
TEST_P(AbusiveCallers, AreHungUpOnWithinTheBoundsAndTheNextStartIsStillServed)
{
    eventLoop();
    Channel channel;
    // Declared before the instance, so it is destroyed after it and also catches what the instance
    // logs while it ends.
    const ChannelLog log;
    SingleInstance first(QStringLiteral("glyvant"), nullptr, kQuick);
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QByteArray socket = QFile::encodeName(channel.runtime.filePath(channel.socketFile()));

    int mostOpen = 0;
    EXPECT_TRUE(serving(first, mostOpen, [&] { return GetParam().callers(socket); }));
    EXPECT_LE(mostOpen, kQuick.connections);
    EXPECT_EQ(asked, 0);
    // However many callers misbehave, the log may grow by one line at most, so they can't fill it.
    EXPECT_LE(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(serving(first, mostOpen, [] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
    EXPECT_EQ(asked, 1);
    // Nobody is left connected.
    QElapsedTimer clock;
    clock.start();
    // The instance may notice closed connections only in later rounds of the loop, so it gets a
    // bounded time for that instead of being checked at once.
    while (first.counts().open > 0 && clock.elapsed() < 5 * kQuick.readMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(first.counts().open, 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, AbusiveCallers, ::testing::Values(
    AbuseCase{"SaysNothing",
              [](const QByteArray &s) {
                  // Ten times the read limit leaves room for a slow machine; a failed connect
                  // counts as a failure and not as a hang-up.
                  const int fd = connectTo(s);
                  const bool hung = fd >= 0 && hungUpWithin(fd, 10 * kQuick.readMs);
                  ::close(fd);
                  return hung;
              }},
    AbuseCase{"SaysHalfARequestAndStops",
              [](const QByteArray &s) {
                  // The request breaks off in the middle and the connection stays open, so only
                  // the time limit can end it. MSG_NOSIGNAL on the send keeps a connection already
                  // closed from killing the test with SIGPIPE.
                  const int fd = connectTo(s);
                  (void)::send(fd, "activ", 5, MSG_NOSIGNAL);
                  const bool hung = fd >= 0 && hungUpWithin(fd, 10 * kQuick.readMs);
                  ::close(fd);
                  return hung;
              }},
    AbuseCase{"FloodsBytes",
              [](const QByteArray &s) {
                  const int fd = connectTo(s);
                  // 64 KiB, sent without blocking: if the instance stops reading, the send takes
                  // what fits and the caller goes on to wait for the hang-up.
                  const QByteArray junk(1 << 16, 'x');
                  (void)::send(fd, junk.constData(), size_t(junk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                  const bool hung = fd >= 0 && hungUpWithin(fd, 10 * kQuick.readMs);
                  ::close(fd);
                  return hung;
              }},
    AbuseCase{"ManyAtOnceSayNothing",
              [](const QByteArray &s) {
                  // More than the bound, and more than the socket's queue.
                  std::vector<int> fds;
                  for (int i = 0; i < 6 * kQuick.connections; ++i)
                      if (const int fd = connectTo(s); fd >= 0)
                          fds.push_back(fd);
                  // The case means nothing unless more callers got through than the instance may
                  // hold at once.
                  bool all = fds.size() > size_t(kQuick.connections);
                  for (const int fd : fds) {
                      // After the first failure the && skips further waits, but the loop goes on
                      // so that each descriptor is still closed.
                      all = all && hungUpWithin(fd, 20 * kQuick.readMs);
                      ::close(fd);
                  }
                  return all;
              }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AbusiveCallers, AtTheFileHandleLimitTheChannelWaitsInsteadOfSpinningAndSaysSoOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs file handles of its own to check the
    // logging at the limit (it reported a false type error there); the
    // ordinary build runs this case.
    GTEST_SKIP() << "not under the sanitizers: their runtime needs file handles at the limit";
#endif
    eventLoop();
    Channel channel;
    const ChannelLog log;
    SingleInstance first(QStringLiteral("glyvant"), nullptr, kQuick);
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QByteArray socket = QFile::encodeName(channel.runtime.filePath(channel.socketFile()));

    // The loop is not running yet, so these connections sit in the socket's queue and give the
    // instance something to accept once the limit is in force.
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(connectTo(socket));
    // No handle left: the lowest free one is the limit.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free descriptor. Set as the soft limit, say 12, it refuses 12 and
    // above for new descriptors, while those already open go on working. The hard limit is
    // untouched, so the old value can be put back.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit none = old;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 6 * kQuick.retryMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ::setrlimit(RLIMIT_NOFILE, &old);
    const SingleInstance::Counts atTheLimit = first.counts();
    // At least one failure proves that the limit was really met. The upper bound follows from the
    // loop above: one look at the start and one for each of the six pauses make seven, with one to
    // spare.
    EXPECT_GE(atTheLimit.acceptFailures, 1);
    // One look per pause, not thousands.
    EXPECT_LE(atTheLimit.acceptFailures, 6 + 2);
    // Several failures, but a single line: the message is not repeated at each new look.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines().front().contains(QLatin1String("no file handle")));

    for (const int fd : waiting)
        ::close(fd);
    int mostOpen = 0;
    // With handles available again the channel has to recover by itself, without a restart of the
    // instance.
    EXPECT_EQ(serving(first, mostOpen, [] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
    EXPECT_EQ(asked, 1);
}

TEST(AbusiveCallers, ASecondStartAmongSilentCallersIsStillServed)
{
    eventLoop();
    Channel channel;
    SingleInstance first(QStringLiteral("glyvant"), nullptr, kQuick);
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QByteArray socket = QFile::encodeName(channel.runtime.filePath(channel.socketFile()));
    int mostOpen = 0;
    const SingleInstance::Role role = serving(first, mostOpen, [&socket] {
        // Every place taken by callers that say nothing, then a real start.
        std::vector<int> silent;
        // Twice the number the instance holds at once, so the places are taken and others wait in
        // the queue ahead of the real start.
        for (int i = 0; i < 2 * kQuick.connections; ++i)
            silent.push_back(connectTo(socket));
        const SingleInstance::Role r = SingleInstance().start();
        // Closed only after the start has returned. The places must have been freed by the
        // instance's own time limit, not by callers going away.
        for (const int fd : silent)
            ::close(fd);
        return r;
    });
    EXPECT_EQ(role, SingleInstance::Role::Secondary);
    EXPECT_EQ(asked, 1);
    EXPECT_LE(mostOpen, kQuick.connections);
}

// The running instance's queue of callers kept full: a start is not handed
// over until the instance says it took the request. While the instance
// serves nobody, the start runs on its own and leaves the channel to it;
// once the instance serves again, a start that finds the queue full waits
// its turn and is handed over.
TEST(AbusiveCallers, AFullQueueIsBusyNotAHandOver)
{
    eventLoop();
    Channel channel;
    SingleInstance first;
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QByteArray socket = QFile::encodeName(channel.runtime.filePath(channel.socketFile()));
    // Fill the queue while the instance's loop does not run.
    auto flood = [&socket] {
        std::vector<int> fds;
        // The 1000 is only a ceiling; the loop is meant to end at the break, when the queue is
        // full.
        for (int i = 0; i < 1000; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, socket.constData(), size_t(socket.size()));
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
                // On a non-blocking Unix socket EAGAIN means a full queue. Another error, such as
                // a refused connection, would mean that nobody listens and the test checks
                // something else.
                EXPECT_EQ(errno, EAGAIN);
                ::close(fd);
                break;
            }
            fds.push_back(fd);
        }
        return fds;
    };
    std::vector<int> flooding = flood();
    ASSERT_FALSE(flooding.empty());

    // Called on the test's own thread, so the loop that would serve the request can't run
    // meanwhile. The answer must be Failed: not Secondary, as nobody took the request, and not
    // Primary, as the channel has an owner.
    EXPECT_EQ(SingleInstance().start(), SingleInstance::Role::Failed);
    EXPECT_EQ(asked, 0);
    // A busy socket must not be mistaken for the stale one of a crash, whose file is replaced.
    EXPECT_FALSE(channel.socketFile().isEmpty()) << "the channel stays the running instance's";

    for (const int fd : flooding)
        ::close(fd);
    // Closed connections keep their place in the queue until they are accepted, so the instance
    // has to run once before the queue can be filled with fresh ones.
    QCoreApplication::processEvents();
    flooding = flood();
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
    // Exactly one: the start that failed earlier must not turn up late as a second request.
    EXPECT_EQ(asked, 1);
    for (const int fd : flooding)
        ::close(fd);
}
