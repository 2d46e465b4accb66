#include "remotedesktop.h"

#include "platform.h"
#include "restoretoken.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

// Linux input event codes: the same keys whatever the layout.
constexpr int kLeftAlt = 56, kTab = 15, kLeftCtrl = 29, kV = 47;
constexpr uint kKeyboard = 1;
constexpr uint kPersistUntilRevoked = 2;

QString pathOf(const QVariant &v)
{
    // session_handle is a string in the documented interface, an object
    // path in some implementations.
    if (v.canConvert<QDBusObjectPath>() && v.userType() == qMetaTypeId<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}
}

QString PortalRequestPath(const QString &uniqueName, const QString &token)
{
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// One portal request: its Response signal, subscribed before the call is
// made so that a quick answer is not missed, and a time limit.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(uint code, const QVariantMap &results)>;
    PortalRequest(QDBusConnection bus, const QString &path, int timeoutMs, Done done, QObject *parent)
        : QObject(parent), bus(std::move(bus)), done(std::move(done))
    {
        listen(path);
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, this, [this] { answer(2, {{QStringLiteral("timeout"), true}}); });
        limit.start(timeoutMs);
    }
    ~PortalRequest() override { stopListening(); }
    // The portal may name another object than the one predicted (old versions).
    void movedTo(const QString &path)
    {
        if (path == listened)
            return;
        stopListening();
        listen(path);
    }
    void failed() { answer(2, {}); }

public slots:
    void response(uint code, const QVariantMap &results) { answer(code, results); }

private:
    void listen(const QString &path)
    {
        listened = path;
        bus.connect(kService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                    SLOT(response(uint, QVariantMap)));
    }
    void stopListening()
    {
        bus.disconnect(kService, listened, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                       SLOT(response(uint, QVariantMap)));
    }
    void answer(uint code, const QVariantMap &results)
    {
        if (!done)
            return;
        limit.stop();
        std::exchange(done, nullptr)(code, results);
        deleteLater();
    }
    QDBusConnection bus;
    Done done;
    QString listened;
    QTimer limit;
};

RemoteDesktopPortal::RemoteDesktopPortal(QDBusConnection bus, Host &host, PortalTiming timing, QObject *parent)
    : QObject(parent), bus(std::move(bus)), host(host), timing(timing)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &RemoteDesktopPortal::step);
    keyTimer.setSingleShot(true);
    connect(&keyTimer, &QTimer::timeout, this, &RemoteDesktopPortal::sendNextKey);
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        if (isRunning())
            end(PasteResult::KeysFailed);
    });
}

RemoteDesktopPortal::~RemoteDesktopPortal() { closeSession(); }

QString RemoteDesktopPortal::consentNotice()
{
    return QStringLiteral("クリップボードにコピーしました．前のウィンドウに貼り付けるため，デスクトップが「リモートデスクトップ」"
                          "(キーボード操作) の許可を求めます．送るのは Alt+Tab と Ctrl+V だけです．許可しなければコピーだけにします");
}

void RemoteDesktopPortal::setState(State s)
{
    if (current == s)
        return;
    current = s;
    const char *names[] = {"unknown", "probing", "absent", "offered", "asking", "granted", "refused"};
    qCInfo(lcPlatform) << "remote desktop portal:" << names[int(s)];
}

void RemoteDesktopPortal::setRestoreToken(const QString &token)
{
    restore = IsRestoreToken(token) ? token : QString();
}

void RemoteDesktopPortal::probe()
{
    if (current != State::Unknown)
        return;
    setState(State::Probing);
    if (!bus.isConnected()) {
        setState(State::Absent);
        emit probed(current);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("GetAll"));
    get << kInterface;
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(get, timing.callMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError()) {
            qCInfo(lcPlatform).noquote() << "no remote desktop portal:" << reply.error().name() << reply.error().message();
            setState(State::Absent);
        } else {
            const QVariantMap props = reply.value();
            portalVersion = props.value(QStringLiteral("version")).toUInt();
            const uint types = props.value(QStringLiteral("AvailableDeviceTypes")).toUInt();
            qCInfo(lcPlatform) << "remote desktop portal version" << portalVersion << "device types" << types;
            setState(portalVersion > 0 && (types & kKeyboard) ? State::Offered : State::Absent);
        }
        emit probed(current);
        if (phase == Phase::WaitProbe)
            step();
    });
}

void RemoteDesktopPortal::insert(const QString &text)
{
    if (isRunning()) {
        qCInfo(lcPlatform) << "an insertion is still running; this one is dropped";
        return;
    }
    // The copy comes first: whatever happens next, the text is there.
    QGuiApplication::clipboard()->setText(text);
    phase = Phase::WaitProbe;
    if (current == State::Unknown)
        probe();
    step();
}

void RemoteDesktopPortal::step()
{
    switch (phase) {
    case Phase::Idle:
        return;
    case Phase::WaitProbe:
        switch (current) {
        case State::Unknown:
        case State::Probing:
        case State::Asking:
            return; // probed() or the consent continues
        case State::Absent:
            return end(PasteResult::Unsupported);
        case State::Refused:
            return end(PasteResult::Refused);
        case State::Offered:
            phase = Phase::WaitConsent;
            return askConsent();
        case State::Granted:
            break;
        }
        phase = Phase::WaitOurs;
        clock.start();
        // Whatever the desktop does or leaves undone, the insertion ends soon.
        deadline.start(timing.insertionMs);
        [[fallthrough]];
    case Phase::WaitOurs:
        // Alt+Tab from a window not ours would go who knows where.
        if (!host.oursActive()) {
            if (clock.elapsed() < timing.paste.activateWaitMs)
                return timer.start(timing.paste.pollMs);
            return end(PasteResult::NoPreviousWindow);
        }
        phase = Phase::WaitRelease;
        clock.restart();
        [[fallthrough]];
    case Phase::WaitRelease:
        // A Shift still held would make it Shift+Alt+Tab, another window.
        if (host.modifiersHeld()) {
            if (clock.elapsed() < timing.paste.releaseWaitMs)
                return timer.start(timing.paste.pollMs);
            return end(PasteResult::KeysHeld);
        }
        emit started();
        // The desktop's most-recently-used order: the window before ours.
        return keys({kLeftAlt, kTab}, [this] {
            phase = Phase::WaitLeft;
            clock.restart();
            step();
        });
    case Phase::WaitLeft:
        // Ctrl+V only once ours have lost the keyboard to that window.
        if (host.oursActive()) {
            if (clock.elapsed() < timing.paste.activateWaitMs)
                return timer.start(timing.paste.pollMs);
            return end(PasteResult::NotActivated);
        }
        // Ours lose the keyboard when the switcher takes it, before the
        // window it switches to has it: give the switch a moment.
        phase = Phase::Settle;
        return timer.start(timing.settleMs);
    case Phase::Settle:
        return keys({kLeftCtrl, kV}, [this] {
            ctrlVSent = true;
            phase = Phase::Pause;
            timer.start(timing.paste.pauseMs); // the clipboard keeps being served meanwhile
        });
    case Phase::Pause:
        // And back to ours, the same way: a window's own request for the
        // keyboard is refused without a token.
        // Which window the switch reached, and whether it pasted, is not
        // something the portal tells: the notice says what was done.
        return keys({kLeftAlt, kTab}, [this] { end(PasteResult::Sent); });
    case Phase::WaitConsent:
    case Phase::Keys:
        return;
    }
}

void RemoteDesktopPortal::end(PasteResult result)
{
    phase = Phase::Idle;
    ctrlVSent = false;
    timer.stop();
    keyTimer.stop();
    deadline.stop();
    releasePressedKeys();
    pendingKeys.clear();
    afterKeys = nullptr;
    qCInfo(lcPlatform).noquote() << "insertion (remote desktop portal):" << PasteResultName(result);
    emit finished(result);
}

void RemoteDesktopPortal::request(const QString &method, const QList<QVariant> &leading, QVariantMap options, int timeoutMs,
                                  std::function<void(uint, const QVariantMap &)> done)
{
    const QString token = QStringLiteral("glyvant%1").arg(++tokens);
    options.insert(QStringLiteral("handle_token"), token);
    auto *req = new PortalRequest(bus, PortalRequestPath(bus.baseService(), token), timeoutMs, std::move(done), this);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    QList<QVariant> args = leading;
    args << options;
    call.setArguments(args);
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(call, timing.callMs), req);
    connect(watch, &QDBusPendingCallWatcher::finished, req, [req, method](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qCWarning(lcPlatform).noquote() << "remote desktop portal:" << method << "failed:" << reply.error().message();
            req->failed();
        } else {
            req->movedTo(reply.value().path());
        }
    });
}

void RemoteDesktopPortal::askConsent()
{
    setState(State::Asking);
    // Without a token the desktop shows its dialog: the user hears first from us what it is for.
    if (restore.isEmpty() || portalVersion < 2)
        emit consentAsked(consentNotice());
    const QString sessionToken = QStringLiteral("glyvant_session%1").arg(++tokens);
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), sessionToken}}, timing.callMs,
            [this](uint code, const QVariantMap &results) {
                session = pathOf(results.value(QStringLiteral("session_handle")));
                if (code != 0 || session.isEmpty()) {
                    qCWarning(lcPlatform) << "remote desktop portal: no session, response" << code;
                    return consentEnded(false);
                }
                bus.connect(kService, session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"), this,
                            SLOT(sessionClosed()));
                QVariantMap devices{{QStringLiteral("types"), kKeyboard}};
                // Persistence came with version 2 of the interface.
                if (portalVersion >= 2) {
                    devices.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
                    if (!restore.isEmpty())
                        devices.insert(QStringLiteral("restore_token"), restore);
                }
                request(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session))}, devices, timing.callMs,
                        [this](uint code, const QVariantMap &) {
                            if (code != 0) {
                                qCWarning(lcPlatform) << "remote desktop portal: devices not selected, response" << code;
                                return consentEnded(false);
                            }
                            request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session)), host.parentWindow()},
                                    {}, timing.consentMs, [this](uint code, const QVariantMap &results) {
                                        const uint granted = results.value(QStringLiteral("devices")).toUInt();
                                        const QVariant given = results.value(QStringLiteral("restore_token"));
                                        const QString token = RestoreTokenReceived(given);
                                        if (given.isValid() && token.isEmpty())
                                            qCWarning(lcPlatform) << "remote desktop portal: a restore token that is no "
                                                                     "short printable word, not kept:"
                                                                  << given.typeName() << given.toString().size() << "characters";
                                        if (!token.isEmpty() && token != restore) {
                                            restore = token;
                                            emit restoreTokenChanged(token);
                                        }
                                        qCInfo(lcPlatform) << "remote desktop portal: start answered" << code << "devices" << granted;
                                        consentEnded(code == 0 && (granted & kKeyboard));
                                    });
                        });
            });
}

void RemoteDesktopPortal::consentEnded(bool granted)
{
    // A session the desktop closed while asking is no consent.
    if (session.isEmpty())
        granted = false;
    if (!granted)
        closeSession();
    setState(granted ? State::Granted : State::Refused);
    if (phase == Phase::WaitConsent) {
        phase = Phase::WaitProbe;
        step();
    }
}

void RemoteDesktopPortal::sessionClosed()
{
    // The user or the desktop ended it: not asked again this run.
    qCInfo(lcPlatform) << "remote desktop portal: the desktop closed the session";
    session.clear();
    pendingKeys.clear(); // no session to release them in
    setState(State::Refused);
    // Keys after this would go nowhere: the insertion under way ends here.
    if (isRunning() && phase != Phase::WaitProbe && phase != Phase::WaitConsent)
        end(PasteResult::Refused);
}

void RemoteDesktopPortal::keys(std::initializer_list<int> pressThenRelease, std::function<void()> next)
{
    qCDebug(lcPlatform) << "remote desktop portal: keys" << QList<int>(pressThenRelease);
    phase = Phase::Keys;
    for (int code : pressThenRelease)
        pendingKeys.append({code, 1});
    for (auto it = std::rbegin(pressThenRelease); it != std::rend(pressThenRelease); ++it)
        pendingKeys.append({*it, 0});
    afterKeys = std::move(next);
    sendNextKey();
}

void RemoteDesktopPortal::sendNextKey()
{
    if (pendingKeys.isEmpty()) {
        if (afterKeys)
            std::exchange(afterKeys, nullptr)();
        return;
    }
    const auto [code, pressed] = pendingKeys.takeFirst();
    if (pressed)
        pressedKeys.append(code);
    else
        pressedKeys.removeOne(code);
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(keyCall(code, pressed), timing.keyCallMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, code](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (phase != Phase::Keys)
            return; // the insertion ended meanwhile
        if (w->isError()) {
            // A key the desktop refused, failed or never answered: what
            // follows would not be the Ctrl+V asked for.
            const QDBusError error = w->error();
            qCWarning(lcPlatform).noquote() << "remote desktop portal: key" << code << "failed:" << error.name() << error.message();
            // Only the way back failed: the Ctrl+V went out.
            const bool pasteSent = std::exchange(ctrlVSent, false);
            if (error.type() == QDBusError::AccessDenied) {
                releasePressedKeys();
                closeSession();
                setState(State::Refused);
                return end(pasteSent ? PasteResult::Sent : PasteResult::Refused);
            }
            return end(pasteSent ? PasteResult::Sent : PasteResult::KeysFailed);
        }
        // The next key once the desktop has answered for this one, and the
        // gap after that: a busy desktop answers late, and a Ctrl+V sent
        // while its window switcher still held the keyboard reached the
        // window as a plain v. The last release is followed by the same
        // wait: whatever comes next (a focus check, the Ctrl+V) waits too.
        keyTimer.start(timing.keyGapMs);
    });
}

QDBusMessage RemoteDesktopPortal::keyCall(int code, uint pressed) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("NotifyKeyboardKeycode"));
    call << QVariant::fromValue(QDBusObjectPath(session)) << QVariantMap() << code << pressed;
    return call;
}

void RemoteDesktopPortal::releasePressedKeys()
{
    // A modifier left down on the desktop would change every later key of
    // the user's; the answers are not waited for.
    if (!session.isEmpty())
        for (auto it = pressedKeys.rbegin(); it != pressedKeys.rend(); ++it)
            bus.asyncCall(keyCall(*it, 0), timing.keyCallMs);
    pressedKeys.clear();
}

void RemoteDesktopPortal::closeSession()
{
    if (session.isEmpty())
        return;
    bus.disconnect(kService, session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"), this,
                   SLOT(sessionClosed()));
    bus.asyncCall(QDBusMessage::createMethodCall(kService, session, QStringLiteral("org.freedesktop.portal.Session"),
                                                 QStringLiteral("Close")));
    session.clear();
}

#include "remotedesktop.moc"
