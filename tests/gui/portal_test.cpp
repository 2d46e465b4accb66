// Insertion through the desktop's RemoteDesktop portal, against a stand-in
// portal (tests/support/portal_standin.py) on a private D-Bus bus of each
// test: the calls and their order, the clipboard at the Ctrl+V, a refused
// consent, a portal that is absent, the restore token kept and passed on.
#include "plainplatform.h"
#include "remotedesktop.h"
#include "restoretoken.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusError>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#ifndef GLYVANT_PORTAL_STANDIN
#error "GLYVANT_PORTAL_STANDIN: the stand-in portal's script"
#endif

namespace {
const char *kPython = "/usr/bin/python3";
// Linux input codes the insertion sends.
constexpr int kAlt = 56, kTab = 15, kCtrl = 29, kV = 47;
const QString kText = QString::fromUcs4(U"\u9089\U000E0110");

// Answers the stand-in's question what our clipboard holds.
class ClipboardProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.glyvant.Test")
public slots:
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

// Our windows: active for the first `activeFor` questions, then not (the
// Alt+Tab took the keyboard elsewhere); -1: always active.
struct ScriptedHost : RemoteDesktopPortal::Host {
    int activeFor = 1;
    int asked = 0;
    bool oursActive() override { return activeFor < 0 || asked++ < activeFor; }
    bool modifiersHeld() override { return false; }
};

PortalTiming quick()
{
    PortalTiming t;
    t.paste.activateWaitMs = 300;
    t.paste.releaseWaitMs = 300;
    t.paste.pollMs = 5;
    t.paste.pauseMs = 20;
    t.callMs = 3000;
    t.consentMs = 5000;
    t.keyGapMs = 1;
    t.keyCallMs = 2000; // the stand-in asks our clipboard at the V: a busy machine answers late
    t.insertionMs = 8000;
    return t;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
}

class Portal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(QString::fromLatin1(kPython)) || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon or /usr/bin/python3 missing";
        ASSERT_TRUE(dir.isValid());
        // A bus that starts no services of its own: the real portal of this
        // machine must not answer in the stand-in's place.
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                         .arg(dir.path())
                         .toUtf8());
        config.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(waitFor([this] { return daemon.canReadLine(); }, 5000)) << "the bus gave no address";
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        connectionName = QStringLiteral("portal-test-%1").arg(++runs);
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, connectionName));
        ASSERT_TRUE(bus->isConnected()) << bus->lastError().message().toStdString();
        ASSERT_TRUE(bus->registerObject(QStringLiteral("/glyvant/test"), &probe, QDBusConnection::ExportAllSlots));
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        if (standin.state() != QProcess::NotRunning) {
            standin.kill();
            standin.waitForFinished(5000);
        }
        bus.reset();
        QDBusConnection::disconnectFromBus(connectionName);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    void startStandin(QStringList options = {})
    {
        const QString ready = dir.filePath(QStringLiteral("ready"));
        QFile::remove(ready);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        standin.setProcessEnvironment(env);
        standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standin.start(QString::fromLatin1(kPython), QStringList{QStringLiteral(GLYVANT_PORTAL_STANDIN), QStringLiteral("--record"),
                                                                recordFile(), QStringLiteral("--ready"), ready}
                                                        + options);
        ASSERT_TRUE(standin.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(ready) || standin.state() == QProcess::NotRunning; }, 10000))
            << "the stand-in portal did not start";
        ASSERT_TRUE(QFile::exists(ready)) << "the stand-in portal ended";
    }

    QString recordFile() const { return dir.filePath(QStringLiteral("calls.jsonl")); }

    // The calls recorded so far, property reads left out.
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> out;
        QFile f(recordFile());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty()) {
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                if (o.value(QStringLiteral("call")).toString() != QLatin1String("Get"))
                    out << o;
            }
        return out;
    }
    QList<QJsonObject> callsOf(const QString &name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &c : calls())
            if (c.value(QStringLiteral("call")).toString() == name)
                out << c;
        return out;
    }
    // The keys as sent: +code pressed, -code released.
    QList<int> keys() const
    {
        QList<int> out;
        for (const QJsonObject &c : callsOf(QStringLiteral("NotifyKeyboardKeycode")))
            out << (c.value(QStringLiteral("pressed")).toInt() ? 1 : -1) * c.value(QStringLiteral("key")).toInt();
        return out;
    }
    // Waits until the record has n key events (they travel after the result).
    bool keysArrive(qsizetype n) const
    {
        return waitFor([&] { return keys().size() >= n; }, 5000);
    }

    PasteResult insert(RemoteDesktopPortal &portal)
    {
        QSignalSpy finished(&portal, &RemoteDesktopPortal::finished);
        portal.insert(kText);
        EXPECT_TRUE(finished.count() == 1 || finished.wait(15000)) << "the insertion never ended";
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(portal.isRunning());
        // Whatever happened, the text is on the clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), kText);
        return finished.isEmpty() ? PasteResult::Unsupported : finished.at(0).at(0).value<PasteResult>();
    }

    QTemporaryDir dir;
    QProcess daemon, standin;
    QString address, connectionName;
    std::unique_ptr<QDBusConnection> bus;
    ClipboardProbe probe;
    ScriptedHost host;
    static inline int runs = 0;
};

const QList<int> kAltTab{kAlt, kTab, -kTab, -kAlt};
const QList<int> kCtrlV{kCtrl, kV, -kV, -kCtrl};

TEST_F(Portal, CopiesThenAltTabThenCtrlVWithTheExactTextAskingOncePerRun)
{
    startStandin();
    RemoteDesktopPortal portal(*bus, host, quick());
    QSignalSpy asked(&portal, &RemoteDesktopPortal::consentAsked);
    QSignalSpy token(&portal, &RemoteDesktopPortal::restoreTokenChanged);
    QSignalSpy started(&portal, &RemoteDesktopPortal::started);
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    ASSERT_TRUE(keysArrive(12));
    // Told before the desktop's dialog, once.
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(started.count(), 1);

    QStringList order;
    for (const QJsonObject &c : calls())
        order << c.value(QStringLiteral("call")).toString();
    EXPECT_EQ(order.mid(0, 3), (QStringList{"CreateSession", "SelectDevices", "Start"}));
    EXPECT_EQ(order.count(QStringLiteral("NotifyKeyboardKeysym")), 0) << "characters and keys go by key code only";
    // Alt+Tab to the window before ours, Ctrl+V there, Alt+Tab back.
    EXPECT_EQ(keys(), kAltTab + kCtrlV + kAltTab);
    const QJsonObject v = callsOf(QStringLiteral("NotifyKeyboardKeycode")).at(5);
    EXPECT_EQ(v.value(QStringLiteral("clipboard")).toString(), kText) << "the Ctrl+V pastes the glyph with its selector";

    const QJsonObject select = callsOf(QStringLiteral("SelectDevices")).value(0).value(QStringLiteral("options")).toObject();
    EXPECT_EQ(select.value(QStringLiteral("types")).toInt(), 1) << "a keyboard only";
    EXPECT_EQ(select.value(QStringLiteral("persist_mode")).toInt(), 2);
    EXPECT_FALSE(select.contains(QStringLiteral("restore_token")));
    ASSERT_EQ(token.count(), 1);
    EXPECT_EQ(token.at(0).at(0).toString(), QStringLiteral("restore-1"));
    EXPECT_EQ(portal.state(), RemoteDesktopPortal::State::Granted);
    // Where the switch went is not known here: the notice says what was sent, never that it pasted.
    EXPECT_FALSE(PasteFailureNotice(PasteResult::Sent).contains(QStringLiteral("貼り付けました")));

    // The next insertion of the run uses the same session: no second dialog.
    host.asked = 0;
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    ASSERT_TRUE(keysArrive(24));
    EXPECT_EQ(callsOf(QStringLiteral("CreateSession")).size(), 1);
    EXPECT_EQ(callsOf(QStringLiteral("Start")).size(), 1);
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(Portal, ARefusedConsentCopiesOnlyAndIsNotAskedAgainThisRun)
{
    startStandin({QStringLiteral("--start-response"), QStringLiteral("1")});
    RemoteDesktopPortal portal(*bus, host, quick());
    QSignalSpy token(&portal, &RemoteDesktopPortal::restoreTokenChanged);
    QSignalSpy started(&portal, &RemoteDesktopPortal::started);
    EXPECT_EQ(insert(portal), PasteResult::Refused);
    EXPECT_EQ(portal.state(), RemoteDesktopPortal::State::Refused);
    EXPECT_EQ(insert(portal), PasteResult::Refused);
    EXPECT_EQ(callsOf(QStringLiteral("Start")).size(), 1);
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(started.count(), 0) << "our windows never gave up the keyboard";
    EXPECT_EQ(token.count(), 0);
    EXPECT_FALSE(PasteFailureNotice(PasteResult::Refused).contains(QStringLiteral("貼り付けました")));
}

TEST_F(Portal, AnAbsentPortalCopiesOnly)
{
    RemoteDesktopPortal portal(*bus, host, quick());
    QSignalSpy asked(&portal, &RemoteDesktopPortal::consentAsked);
    EXPECT_EQ(insert(portal), PasteResult::Unsupported);
    EXPECT_EQ(portal.state(), RemoteDesktopPortal::State::Absent);
    EXPECT_EQ(asked.count(), 0);
}

TEST_F(Portal, TheRestoreTokenOfOneRunIsPassedTheNextAndNoDialogIsAnnounced)
{
    startStandin({QStringLiteral("--token-prefix"), QStringLiteral("second")});
    RemoteDesktopPortal portal(*bus, host, quick());
    portal.setRestoreToken(QStringLiteral("restore-1"));
    QSignalSpy asked(&portal, &RemoteDesktopPortal::consentAsked);
    QSignalSpy token(&portal, &RemoteDesktopPortal::restoreTokenChanged);
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    const QJsonObject select = callsOf(QStringLiteral("SelectDevices")).value(0).value(QStringLiteral("options")).toObject();
    EXPECT_EQ(select.value(QStringLiteral("restore_token")).toString(), QStringLiteral("restore-1"));
    EXPECT_EQ(select.value(QStringLiteral("persist_mode")).toInt(), 2);
    EXPECT_EQ(asked.count(), 0);
    // The portal's tokens serve once: the new one is what the next run passes.
    ASSERT_EQ(token.count(), 1);
    EXPECT_EQ(token.at(0).at(0).toString(), QStringLiteral("second-1"));
    EXPECT_EQ(portal.restoreToken(), QStringLiteral("second-1"));
}

TEST_F(Portal, AVersionOnePortalIsAskedWithoutPersistence)
{
    startStandin({QStringLiteral("--version"), QStringLiteral("1")});
    RemoteDesktopPortal portal(*bus, host, quick());
    portal.setRestoreToken(QStringLiteral("restore-1"));
    QSignalSpy asked(&portal, &RemoteDesktopPortal::consentAsked);
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    const QJsonObject select = callsOf(QStringLiteral("SelectDevices")).value(0).value(QStringLiteral("options")).toObject();
    EXPECT_FALSE(select.contains(QStringLiteral("persist_mode")));
    EXPECT_FALSE(select.contains(QStringLiteral("restore_token")));
    EXPECT_EQ(asked.count(), 1) << "a token the portal cannot take shows the dialog again";
}

// A busy desktop answers late: no key event goes out before the one before
// it has been answered, or a V may overtake its Ctrl.
TEST_F(Portal, EachKeyWaitsForTheDesktopsAnswerToTheOneBefore)
{
    startStandin({QStringLiteral("--key-answer-ms"), QStringLiteral("60")});
    RemoteDesktopPortal portal(*bus, host, quick());
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    ASSERT_TRUE(keysArrive(12));
    const QList<QJsonObject> sent = callsOf(QStringLiteral("NotifyKeyboardKeycode"));
    for (qsizetype i = 1; i < sent.size(); ++i)
        EXPECT_GE(sent[i].value(QStringLiteral("t")).toDouble(), sent[i - 1].value(QStringLiteral("answered")).toDouble())
            << "key event " << i << " went out before the answer to the one before";
    EXPECT_EQ(keys(), kAltTab + kCtrlV + kAltTab);
}

// The program's whole way to the portal, as a Wayland window takes it.
TEST_F(Portal, TheProgramCopiesOnceForAnInsertion)
{
    startStandin();
    // A second selection made for the same input event is ignored by Mutter,
    // which then empties the clipboard when Qt drops the first: the Ctrl+V
    // pasted nothing on GNOME.
    const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS"), oldType = qgetenv("XDG_SESSION_TYPE"),
                     oldDisplay = qgetenv("WAYLAND_DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    qputenv("XDG_SESSION_TYPE", "wayland");
    qunsetenv("WAYLAND_DISPLAY");
    {
        PlainPlatform platform;
        // It asks for the portal a second after the start.
        EXPECT_TRUE(waitFor([&] { return platform.insertion() != Platform::Insertion::CopyOnly; }, 10000));
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QSignalSpy impossible(&platform, &Platform::insertionImpossible);
        QSignalSpy unconfirmed(&platform, &Platform::insertionUnconfirmed);
        platform.insertText(kText, {});
        EXPECT_TRUE(waitFor([&] { return !impossible.isEmpty() || !unconfirmed.isEmpty(); }, 15000));
        EXPECT_EQ(callsOf(QStringLiteral("Start")).size(), 1);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), kText);
    }
    for (const auto &[name, value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", oldBus}, std::pair{"XDG_SESSION_TYPE", oldType},
                                      std::pair{"WAYLAND_DISPLAY", oldDisplay}})
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
}

// A token is kept, passed back and saved only when it is one: a huge one
// would outgrow the settings file, control characters would break its lines.
struct TokenCase {
    const char *name;
    QStringList options;
    QString kept; // empty: none
};
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }
class PortalToken : public Portal, public ::testing::WithParamInterface<TokenCase> {};
TEST_P(PortalToken, KeptOnlyWhenItIsAShortPrintableWord)
{
    const TokenCase &c = GetParam();
    startStandin(c.options);
    RemoteDesktopPortal portal(*bus, host, quick());
    QSignalSpy token(&portal, &RemoteDesktopPortal::restoreTokenChanged);
    EXPECT_EQ(insert(portal), PasteResult::Sent) << "a token of any kind leaves the consent given";
    if (c.kept.isEmpty()) {
        EXPECT_EQ(token.count(), 0);
        EXPECT_TRUE(portal.restoreToken().isEmpty());
    } else {
        ASSERT_EQ(token.count(), 1);
        EXPECT_EQ(token.at(0).at(0).toString(), c.kept);
        EXPECT_EQ(portal.restoreToken(), c.kept);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, PortalToken, ::testing::Values(
    TokenCase{"Plain", {"--restore-token", "abc-123_XYZ"}, "abc-123_XYZ"},
    TokenCase{"OfTheLongestLength", {"--restore-token-length", "256"}, QString(256, QLatin1Char('t'))},
    TokenCase{"OneCharacterTooLong", {"--restore-token-length", "257"}, {}},
    TokenCase{"TenMegabytes", {"--restore-token-length", "10000000"}, {}},
    TokenCase{"WithANewline", {"--restore-token", "abc\ndef"}, {}},
    TokenCase{"WithAControlCharacter", {"--restore-token", QStringLiteral("abc\x01def")}, {}},
    TokenCase{"WithABlank", {"--restore-token", "abc def"}, {}},
    TokenCase{"NotASCII", {"--restore-token", QStringLiteral("abc\u00e9\ufffd")}, {}},
    TokenCase{"AsBytes", {"--restore-token", "abc", "--restore-token-bytes"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Portal, ATokenFromTheSettingsThatIsNoTokenIsNeverSent)
{
    startStandin();
    RemoteDesktopPortal portal(*bus, host, quick());
    portal.setRestoreToken(QStringLiteral("line\n[View]\nx=1"));
    EXPECT_TRUE(portal.restoreToken().isEmpty());
    EXPECT_EQ(insert(portal), PasteResult::Sent);
    const QJsonObject select = callsOf(QStringLiteral("SelectDevices")).value(0).value(QStringLiteral("options")).toObject();
    EXPECT_FALSE(select.contains(QStringLiteral("restore_token")));
}

TEST(RestoreToken, ReceivedOnlyAsAStringOfPrintableASCII)
{
    EXPECT_EQ(RestoreTokenReceived(QVariant(QStringLiteral("a-1"))), QStringLiteral("a-1"));
    EXPECT_EQ(RestoreTokenReceived(QVariant(QByteArray("a-1"))), QString());
    EXPECT_EQ(RestoreTokenReceived(QVariant(42)), QString());
    EXPECT_EQ(RestoreTokenReceived(QVariant(QString(QChar(0)) + QStringLiteral("a"))), QString());
    EXPECT_EQ(RestoreTokenReceived(QVariant()), QString());
}

// What the desktop does with the key events, and how the insertion ends:
// never "sent" unless the Ctrl+V went out, and soon whatever happens.
struct KeyFaultCase {
    const char *name;
    QStringList options;
    PasteResult result;
    bool sessionEnds = false; // the desktop ends it: nothing to release keys in
};
void PrintTo(const KeyFaultCase &c, std::ostream *os) { *os << c.name; }
class PortalKeyFault : public Portal, public ::testing::WithParamInterface<KeyFaultCase> {};
TEST_P(PortalKeyFault, EndsAsNotPastedWithoutACtrlV)
{
    const KeyFaultCase &c = GetParam();
    startStandin(c.options);
    host.activeFor = 4;
    RemoteDesktopPortal portal(*bus, host, quick());
    // insert() waits a bounded time: key calls left unanswered end it well within.
    EXPECT_EQ(insert(portal), c.result);
    EXPECT_NE(PasteFailureNotice(c.result), PasteFailureNotice(PasteResult::Sent));
    EXPECT_FALSE(PasteFailureNotice(c.result).contains(QStringLiteral("貼り付けました")));
    EXPECT_FALSE(portal.isRunning());
    QTest::qWait(100); // nothing more may follow
    // No V after a key that went wrong before it; in a session still there,
    // every key pressed was let go again.
    const QList<int> sent = keys();
    EXPECT_FALSE(sent.contains(kV)) << "V pressed";
    if (!c.sessionEnds) {
        for (int code : {kAlt, kTab, kCtrl})
            EXPECT_EQ(sent.count(code), sent.count(-code)) << "key " << code << " left pressed";
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, PortalKeyFault, ::testing::Values(
    KeyFaultCase{"EveryKeyDenied", {"--deny-keys", "56,15,29,47"}, PasteResult::Refused},
    KeyFaultCase{"CtrlAndVDenied", {"--deny-keys", "29,47"}, PasteResult::Refused},
    KeyFaultCase{"CtrlFails", {"--fail-keys", "29"}, PasteResult::KeysFailed},
    KeyFaultCase{"SessionClosedAtTheCtrl", {"--close-at-key", "29"}, PasteResult::Refused, true},
    KeyFaultCase{"SessionClosedRightAfterStart", {"--close-after-start"}, PasteResult::Refused, true},
    KeyFaultCase{"AltNeverAnswered", {"--silent-keys", "56"}, PasteResult::KeysFailed},
    KeyFaultCase{"CtrlNeverAnswered", {"--silent-keys", "29"}, PasteResult::KeysFailed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Portal, ARefusalOfTheKeysIsNotAskedAgainThisRun)
{
    startStandin({"--deny-keys", "56"});
    RemoteDesktopPortal portal(*bus, host, quick());
    EXPECT_EQ(insert(portal), PasteResult::Refused);
    EXPECT_EQ(portal.state(), RemoteDesktopPortal::State::Refused);
    EXPECT_EQ(insert(portal), PasteResult::Refused);
    EXPECT_EQ(callsOf(QStringLiteral("Start")).size(), 1);
}

struct FocusCase {
    const char *name;
    int activeFor;
    PasteResult result;
    QList<int> keys;
};
void PrintTo(const FocusCase &c, std::ostream *os) { *os << c.name; }

class PortalFocus : public Portal, public ::testing::WithParamInterface<FocusCase> {};
TEST_P(PortalFocus, CtrlVOnlyOnceOursHaveLostTheKeyboard)
{
    const FocusCase &c = GetParam();
    startStandin();
    host.activeFor = c.activeFor;
    RemoteDesktopPortal portal(*bus, host, quick());
    EXPECT_EQ(insert(portal), c.result);
    keysArrive(c.keys.size());
    QTest::qWait(100); // nothing more may follow
    EXPECT_EQ(keys(), c.keys);
}
INSTANTIATE_TEST_SUITE_P(Cases, PortalFocus, ::testing::Values(
    FocusCase{"OursKeepTheKeyboardAfterAltTab", -1, PasteResult::NotActivated, kAltTab},
    FocusCase{"OursNeverHadTheKeyboard", 0, PasteResult::NoPreviousWindow, {}},
    FocusCase{"OursLoseItAfterAWhile", 8, PasteResult::Sent, kAltTab + kCtrlV + kAltTab}),
    [](const auto &info) { return std::string(info.param.name); });

#include "portal_test.moc"
