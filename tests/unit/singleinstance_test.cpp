// The single-instance channel: a private folder, one channel per display.
#include "singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Sets an environment variable for one scope.
struct ScopedEnv {
    ScopedEnv(const char *name, const QByteArray &value) : name(name), old(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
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
    if (c.otherOwner && getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to someone else";
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_EQ(::mkdir(QFile::encodeName(real).constData(), c.mode), 0);
    ::chmod(QFile::encodeName(real).constData(), c.mode);
    if (c.otherOwner) {
        ASSERT_EQ(::chown(QFile::encodeName(real).constData(), 65534, 65534), 0);
    }
    QString path = real;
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
    QTemporaryDir runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(PrivateRuntimeFolder(), runtime.path());
}

TEST(PrivateRuntimeFolder, ElseAPrivateFolderOrNothing)
{
    QTemporaryDir tmp, open;
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString found = PrivateRuntimeFolder();
    EXPECT_TRUE(found.startsWith(tmp.path() + QLatin1Char('/'))) << found.toStdString();
    EXPECT_TRUE(IsPrivateFolder(found)) << found.toStdString();
    // Every folder of a name that can be guessed spoiled by someone else:
    // open to all, or a link. Nothing is taken then, and nothing repaired.
    QDir(tmp.path()).removeRecursively();
    QDir().mkpath(tmp.path());
    const QString own = tmp.filePath(QStringLiteral("glyvant-%1").arg(getuid()));
    for (const QString &spoiled : {tmp.filePath(QStringLiteral("runtime-") + qEnvironmentVariable("USER", QStringLiteral("root"))), own}) {
        ::mkdir(QFile::encodeName(spoiled).constData(), 0777);
        ::chmod(QFile::encodeName(spoiled).constData(), 0777);
    }
    const QString second = PrivateRuntimeFolder();
    EXPECT_TRUE(second.isEmpty() || (IsPrivateFolder(second) && second != own)) << second.toStdString();
    EXPECT_EQ(QFileInfo(own).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
    QDir(own).removeRecursively();
    ASSERT_TRUE(QFile::link(open.path(), own));
    const QString third = PrivateRuntimeFolder();
    EXPECT_TRUE(third.isEmpty() || (IsPrivateFolder(third) && third != own)) << third.toStdString();
}

struct ChannelCase {
    const char *name;
    const char *platform, *display;
    const char *channel;
};
void PrintTo(const ChannelCase &c, std::ostream *os) { *os << c.name; }
class ChannelName : public ::testing::TestWithParam<ChannelCase> {};
TEST_P(ChannelName, OnePerDisplayAndSafeAsAFileName)
{
    const ChannelCase &c = GetParam();
    EXPECT_EQ(InstanceChannelName(QStringLiteral("glyvant"), QLatin1String(c.platform), QString::fromUtf8(c.display)),
              QLatin1String(c.channel));
}
INSTANTIATE_TEST_SUITE_P(Cases, ChannelName, ::testing::Values(
    ChannelCase{"FirstDisplay", "xcb", ":0", "glyvant-xcb-_0.0"},
    ChannelCase{"FirstDisplayFirstScreen", "xcb", ":0.0", "glyvant-xcb-_0.0"},
    ChannelCase{"SecondDisplay", "xcb", ":1", "glyvant-xcb-_1.0"},
    ChannelCase{"SecondScreen", "xcb", ":0.1", "glyvant-xcb-_0.1"},
    ChannelCase{"RemoteDisplay", "xcb", "localhost:10.0", "glyvant-xcb-localhost_10.0"},
    ChannelCase{"HostWithDots", "xcb", "pc.example:2", "glyvant-xcb-pc.example_2.0"},
    ChannelCase{"Slashes", "xcb", "/tmp/launch/org:0", "glyvant-xcb-_tmp_launch_org_0.0"},
    ChannelCase{"Wayland", "wayland", "wayland-1", "glyvant-wayland-wayland-1"},
    ChannelCase{"Offscreen", "offscreen", "offscreen", "glyvant-offscreen-offscreen"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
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
    auto result = std::async(std::launch::async, std::forward<F>(second));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return result.get();
}

struct Channel {
    QTemporaryDir runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    QString socketFile() const { return QDir(runtime.path()).entryList({QStringLiteral("*.sock")}, QDir::System).value(0); }
};
}

TEST(SingleInstanceChannel, SecondStartAsksTheFirstToComeForwardAndEnds)
{
    eventLoop();
    Channel channel;
    SingleInstance first;
    int asked = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&asked] { ++asked; });
    ASSERT_EQ(first.start(), SingleInstance::Role::Primary);
    const QString socket = channel.runtime.filePath(channel.socketFile());
    EXPECT_EQ(QFileInfo(socket).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    for (int start = 1; start <= 2; ++start) {
        const SingleInstance::Role role = whileAnswering([] { return SingleInstance().start(); });
        EXPECT_EQ(role, SingleInstance::Role::Secondary) << "start " << start;
        EXPECT_EQ(asked, start);
    }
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
        whileAnswering([&socket, &said] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, socket.constData(), size_t(socket.size()));
            EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
            if (!said.isEmpty()) {
                EXPECT_EQ(::write(fd, said.constData(), size_t(said.size())), said.size());
            }
            ::shutdown(fd, SHUT_WR);
            char answer[8];
            ::read(fd, answer, sizeof answer); // the other end hangs up
            ::close(fd);
            return 0;
        });
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
    EXPECT_EQ(asked, 1);
}

TEST(SingleInstanceChannel, ASocketLeftByACrashIsTakenOver)
{
    eventLoop();
    Channel channel;
    {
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
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(stale));

    SingleInstance next;
    EXPECT_EQ(next.start(), SingleInstance::Role::Primary);
    EXPECT_EQ(whileAnswering([] { return SingleInstance().start(); }), SingleInstance::Role::Secondary);
}
