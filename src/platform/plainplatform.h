#pragma once
// The platform as far as Qt alone reaches: Qt's own geometry, the desktop's
// browser; insertion only where a wlroots compositor or the desktop's
// RemoteDesktop portal offers it, else the text stays on the clipboard.
#include "platform.h"

class PlainPlatform : public Platform {
    Q_OBJECT
public:
    PlainPlatform();
    ~PlainPlatform() override;
    Qt::KeyboardModifiers heldModifiers() const override;
    QRect frameGeometry(const QWidget *window) const override;
    void moveFrameTo(QWidget *window, QPoint pos) const override;
    void insertText(const QString &text, const QList<QWidget *> &ourWindows) override;
    void openUrl(const QString &url) override;
    QIcon browserIcon() const override;
    bool canPlaceWindows() const override;
    bool canStayOnTop() const override;
    QString insertionPath() const override;
    void activate(QWidget *window, const QString &token = {}) override;
    Insertion insertion() const override;
    void setRestoreToken(const QString &token) override;

protected:
    // Whether the compositor lets us see its windows and type into them
    // (wlroots); then insertText() goes that way, for a Wayland window and an
    // Xwayland one alike.
    bool compositorInserts() const;
    // Whether the desktop's RemoteDesktop portal is there (GNOME, KDE) and
    // not refused this run; then insertText() may go that way.
    bool portalInserts() const;
    void insertThroughPortal(const QString &text, const QList<QWidget *> &ourWindows);
    // The portal's path as the menu shows it.
    Insertion portalInsertion() const;

private:
    void connectToCompositor();
    void connectToPortal();
    struct Compositor;
    std::unique_ptr<Compositor> compositor;
};
