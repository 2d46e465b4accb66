#pragma once
// The platform on an X server, through Qt's own xcb connection: frames as
// the window manager has them (EWMH), insertion by activating the window the
// user came from and sending it Ctrl+V (XTest).
#include "pastesequence.h"
#include "plainplatform.h"

class KeysRoute;

class X11Platform : public PlainPlatform {
    Q_OBJECT
public:
    // Xwayland: the X server of a Wayland session, which sees only its X windows.
    enum class Session { X11, Xwayland };
    explicit X11Platform(Session session);
    ~X11Platform() override;
    // Whether the program runs on an X server.
    static bool available();

    QRect frameGeometry(const QWidget *window) const override;
    QMargins frameMargins(const QWidget *window) const override;
    void moveFrameTo(QWidget *window, QPoint pos) const override;
    bool canStayOnTop() const override;
    void activate(QWidget *window, const QString &token = {}) override;

protected:
    SessionKind sessionKind() const override;
    bool xtestReady() const override;
    PreviousWindowKind previousWindowKind() const override;
    InsertionRoute *xtestRoute() override;

private:
    class Windows;
    class ActiveWindowWatch;

    Session session;
    ActiveWindowHistory history;
    std::unique_ptr<Windows> windows;
    std::unique_ptr<ActiveWindowWatch> watch;
    std::unique_ptr<KeysRoute> route; // over windows: goes first
};
