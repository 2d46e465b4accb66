#include "keyboard.h"

#include <QGuiApplication>

KeyboardState SystemKeyboardState()
{
    return [] {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        return Modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
    };
}
