#pragma once
// The platform on an X server, through Qt's own xcb connection: frames as
// the window manager has them (EWMH), insertion by activating the window
// below ours and sending it Ctrl+V (XTest).
#include "plainplatform.h"

class X11Platform : public PlainPlatform {
    Q_OBJECT
public:
    X11Platform();
    ~X11Platform() override;
    // Whether the program runs on an X server.
    static bool available();

    QRect frameGeometry(const QWidget *window) const override;
    void moveFrameTo(QWidget *window, QPoint pos) const override;
    void insertText(const QString &text, const QList<QWidget *> &ourWindows) override;

private:
    struct Insertion;
    void step();
    void finish();
    std::unique_ptr<Insertion> insertion; // while one runs
};
