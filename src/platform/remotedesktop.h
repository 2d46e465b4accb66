#pragma once
// Insertion through the RemoteDesktop portal of xdg-desktop-portal (GNOME,
// KDE): the desktop asks the user once per run (kept across runs by a
// restore token where the portal's version allows), then, after the copy,
// Alt+Tab back to the window used before ours and Ctrl+V, sent as key codes.
// Characters go by the clipboard, never typed: Mutter drops key symbols
// that its keymap lacks.
#include "pastesequence.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>

class PortalRequest;

// How long each wait of the portal's insertion lasts (milliseconds).
struct PortalTiming {
    PasteTiming paste;
    int callMs = 5000;      // one portal call, consent dialog excluded
    int consentMs = 120000; // the user reading and answering the dialog
    int settleMs = 250;     // from ours losing the keyboard to the Ctrl+V
    // From the desktop's answer for one key event to the next event: sent
    // back to back, a V could reach the window before the Ctrl it goes with
    // (measured on GNOME 43: a plain v typed).
    int keyGapMs = 40;
    int keyCallMs = 1500;   // one key event: a desktop that has not answered by then will not
    int insertionMs = 6000; // from the consent to the end, whatever the desktop does
};

class RemoteDesktopPortal : public QObject {
    Q_OBJECT
public:
    // What the sequence needs of our own windows.
    class Host {
    public:
        virtual ~Host() = default;
        // Whether one of our windows has the keyboard.
        virtual bool oursActive() = 0;
        // Whether Shift, Ctrl or Alt is held now.
        virtual bool modifiersHeld() = 0;
        // The window the consent dialog belongs to ("x11:…"), empty for none.
        virtual QString parentWindow() { return {}; }
    };
    // Whether the desktop offers the path, as far as this run knows.
    enum class State {
        Unknown,  // not asked yet
        Probing,  // asked, no answer yet
        Absent,   // no portal, or one without a keyboard
        Offered,  // there, no session yet
        Asking,   // the consent is being asked
        Granted,  // a session with a keyboard
        Refused,  // refused, or ended by the desktop: not asked again this run
    };
    RemoteDesktopPortal(QDBusConnection bus, Host &host, PortalTiming timing = {}, QObject *parent = nullptr);
    ~RemoteDesktopPortal() override;

    // Asks the bus whether the portal is there with a keyboard, without
    // waiting; probed() answers.
    void probe();
    State state() const { return current; }
    uint version() const { return portalVersion; }
    // The token of an earlier run's consent; the portal may skip its dialog.
    // Anything that is no token (see restoretoken.h) counts as none.
    void setRestoreToken(const QString &token);
    QString restoreToken() const { return restore; }

    // Copies the text, then pastes it into the window used before ours;
    // finished() reports how it ended, once.
    void insert(const QString &text);
    bool isRunning() const { return phase != Phase::Idle; }

    // What the program tells the user before the desktop's dialog appears.
    static QString consentNotice();

signals:
    void probed(RemoteDesktopPortal::State state);
    // The desktop is about to ask the user; message says what and why.
    void consentAsked(const QString &message);
    // A new token to keep for the next run (the portal's tokens serve once).
    void restoreTokenChanged(const QString &token);
    // Our windows are about to lose the keyboard.
    void started();
    void finished(PasteResult result);

private slots:
    void sessionClosed();

private:
    enum class Phase { Idle, WaitProbe, WaitConsent, WaitOurs, WaitRelease, WaitLeft, Settle, Pause, Keys };
    void setState(State s);
    void step();
    void end(PasteResult result);
    void askConsent();
    void consentEnded(bool granted);
    // A portal method that answers through a Request object.
    void request(const QString &method, const QList<QVariant> &leading, QVariantMap options, int timeoutMs,
                 std::function<void(uint code, const QVariantMap &results)> done);
    // Presses the keys in order and releases them in reverse, each event
    // keyGapMs after the desktop answered for the one before; then goes on
    // with next.
    void keys(std::initializer_list<int> pressThenRelease, std::function<void()> next);
    void sendNextKey();
    QDBusMessage keyCall(int code, uint pressed) const;
    void releasePressedKeys();
    void closeSession();

    QDBusConnection bus;
    Host &host;
    PortalTiming timing;
    State current = State::Unknown;
    uint portalVersion = 0;
    QString restore;
    QString session;  // the session's object path while granted
    int tokens = 0;   // for unique handle tokens
    Phase phase = Phase::Idle;
    QElapsedTimer clock;
    QTimer timer;
    QList<std::pair<int, uint>> pendingKeys; // code, pressed
    QList<int> pressedKeys; // sent down, not yet up
    bool ctrlVSent = false;
    std::function<void()> afterKeys;
    QTimer keyTimer;
    QTimer deadline;
};

// The portal's request object path for a handle token, as the portal makes
// it from our unique bus name.
QString PortalRequestPath(const QString &uniqueName, const QString &token);
