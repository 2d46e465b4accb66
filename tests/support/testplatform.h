#pragma once
// The plain platform with the keys a test holds and the addresses it opened.
#include "plainplatform.h"

#include <QStringList>

class TestPlatform : public PlainPlatform {
public:
    Qt::KeyboardModifiers held;
    QStringList opened;
    Qt::KeyboardModifiers heldModifiers() const override { return held; }
    void openUrl(const QString &url) override { opened << url; }
};
