#pragma once
// The plain platform with the keys a test holds and the addresses it opened.
#include "plainplatform.h"

#include <QStringList>
#include <optional>

class TestPlatform : public PlainPlatform {
public:
    Qt::KeyboardModifiers held;
    QStringList opened;
    Qt::KeyboardModifiers heldModifiers() const override { return held; }
    void openUrl(const QString &url) override { opened << url; }
    // What an insertion does here, as the menu asks it; unset: the plain platform's answer.
    std::optional<Insertion> insertionHere;
    Insertion insertion() const override { return insertionHere.value_or(PlainPlatform::insertion()); }
};
