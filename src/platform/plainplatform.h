#pragma once
// The platform as far as Qt alone reaches: Qt's own geometry, the desktop's
// browser. Insertion is the base's: the routes the desktop offers.
#include "platform.h"

class PlainPlatform : public Platform {
    Q_OBJECT
public:
    PlainPlatform();
    ~PlainPlatform() override;
    Qt::KeyboardModifiers heldModifiers() const override;
    QRect frameGeometry(const QWidget *window) const override;
    void moveFrameTo(QWidget *window, QPoint pos) const override;
    void openUrl(const QString &url) override;
    QIcon browserIcon() const override;
    bool canPlaceWindows() const override;
    bool canStayOnTop() const override;
};
