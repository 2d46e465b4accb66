#pragma once
// What the program needs of the operating system, behind one interface:
// modifier keys, frames of top-level windows, insertion into another
// program's window, the web browser. PlainPlatform works wherever Qt runs;
// X11Platform talks to the X server. CreatePlatform() chooses once. The
// ways of insertion are routes (insertionroute.h) picked per insertion.
#include "insertionway.h"
#include "pastesequence.h"

#include <QIcon>
#include <QList>
#include <QLoggingCategory>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

class InsertionRoute;

class Platform : public QObject {
    Q_OBJECT
public:
    ~Platform() override;

    // The modifier keys (Shift, Ctrl, Alt) held with the input being handled
    // (not those held now). An action started by a key reads that key
    // event's own modifiers instead.
    virtual Qt::KeyboardModifiers heldModifiers() const = 0;
    // A top-level window's frame as the window manager has it; Qt's geometry
    // while the window is hidden.
    virtual QRect frameGeometry(const QWidget *window) const = 0;
    // The frame's title bar and borders around the client, as the window
    // manager says; what Qt knows of them by default.
    virtual QMargins frameMargins(const QWidget *window) const;
    // Moves a top-level window so that its frame's top-left corner is at pos.
    virtual void moveFrameTo(QWidget *window, QPoint pos) const = 0;
    // Puts the text on the clipboard and brings it into the window that was
    // in use before ours, by the way the selector (insertionway.h) picks for
    // this insertion; none of our windows is ever that window. ourWindows:
    // the first is activated again afterwards. Reports through the
    // insertion signals; while one runs, another is refused as busy.
    void insertText(const QString &text, const QList<QWidget *> &ourWindows);
    // Whether an insertion is under way (a new one would be refused as busy).
    bool isInserting() const;
    virtual void openUrl(const QString &url) = 0;
    // Whether the window system keeps a window above the others when asked;
    // where it does not, the window offers no stay-on-top.
    virtual bool canStayOnTop() const = 0;
    // How insertions reach the previous window here, for the log.
    QString insertionPath() const;
    // What a double-click's insertion does here now, for the menu and the
    // help: the selector's choice for an insertion made at this moment.
    using Insertion = InsertionPromise;
    virtual Insertion insertion() const;
    // The desktop's consent of an earlier run (RemoteDesktop portal), as
    // kept in the settings; restoreTokenChanged() gives the one to keep.
    void setRestoreToken(const QString &token);
    // Raises and activates one of our windows. token: the activation token
    // of a launcher (a second start) that allows it where the window system
    // asks for one.
    virtual void activate(QWidget *window, const QString &token = {});
    // The icon of the desktop's web browser; null when there is none.
    virtual QIcon browserIcon() const = 0;
    // Whether the program may place its windows (X11 yes, a Wayland
    // compositor no): where it may not, the variant list and the
    // information panel become panes of the main window.
    virtual bool canPlaceWindows() const { return true; }

    // Calls place with the frame once the window manager has framed the
    // window: its frame's extents arrive some time after it is shown, so this
    // looks at 50, 250 and 700 ms. Nothing happens for a window never framed.
    void placeWhenFramed(QWidget *window, std::function<void(const QRect &frame)> place) const;

protected:
    Platform();
    // What the selector decides from, as this platform knows it now.
    InsertionFacts insertionFacts() const;
    // Where our windows are shown; a Wayland window unless said otherwise.
    virtual SessionKind sessionKind() const { return SessionKind::Wayland; }
    // The X side of the facts: whether XTest keys can go out, and what the
    // window the user came from is.
    virtual bool xtestReady() const { return false; }
    virtual PreviousWindowKind previousWindowKind() const { return PreviousWindowKind::Unknown; }
    // The route of XTest keys where the platform has an X connection.
    virtual InsertionRoute *xtestRoute() { return nullptr; }
    // Connects a route's reports to the insertion signals; once per route.
    void adopt(InsertionRoute *route);

signals:
    // Our windows leave the stay-on-top band: another window takes the paste.
    void insertionStarted();
    // The paste is over (done or not); our windows may come back on top.
    void insertionFinished();
    // Nothing was pasted: the text stays on the clipboard. message ends the
    // notice after "… を": where the text is, why, what the user can do.
    void insertionImpossible(const QString &message);
    // Ctrl+V was sent where the desktop switched to, which nothing here can
    // confirm: message says so instead of claiming a paste.
    void insertionUnconfirmed(const QString &message);
    // The desktop is about to ask the user for its consent: message says
    // what is asked and why.
    void insertionAsking(const QString &message);
    // An insertion came while another was under way: text was neither
    // copied nor sent; message ends the notice after "text を".
    void insertionBusy(const QString &text, const QString &message);
    // The desktop's consent to keep for the next run; empty: none.
    void restoreTokenChanged(const QString &token);

private:
    void routeFinished(PasteResult result);
    void connectToDesktop();
    void connectToPortal();
    struct Ways;
    std::unique_ptr<Ways> ways;
};

// A menu entry that inserts, as what it will do here: paste is the entry's
// text for a paste ("前のウィンドウに貼り付け").
QString InsertionEntryText(const QString &paste, Platform::Insertion insertion);

// The platform for this run: X11 when the program runs on an X server and
// was built with X11 support (Xwayland in a Wayland session), otherwise the
// plain one. Logs the insertion path it offers.
std::unique_ptr<Platform> CreatePlatform();
