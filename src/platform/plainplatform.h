#pragma once
// The platform as far as Qt alone reaches: Qt's own geometry, no insertion
// (the text stays on the clipboard), the desktop's browser.
#include "platform.h"

class PlainPlatform : public Platform {
    Q_OBJECT
public:
    Qt::KeyboardModifiers heldModifiers() const override;
    QRect frameGeometry(const QWidget *window) const override;
    void moveFrameTo(QWidget *window, QPoint pos) const override;
    void insertText(const QString &text, const QList<QWidget *> &ourWindows) override;
    void openUrl(const QString &url) override;
    QIcon browserIcon() const override;
    bool canPlaceWindows() const override;
    bool canStayOnTop() const override;
    QString insertionPath() const override;
};
