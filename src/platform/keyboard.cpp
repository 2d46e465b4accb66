#include "keyboard.h"

#include <QGuiApplication>

Modifiers ModifiersOf(Qt::KeyboardModifiers m)
{
    return Modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

KeyboardState SystemKeyboardState()
{
    // Not queryKeyboardModifiers(): on a busy machine a Shift released right
    // after Enter is already up when the Enter is handled.
    return [] { return ModifiersOf(QGuiApplication::keyboardModifiers()); };
}
