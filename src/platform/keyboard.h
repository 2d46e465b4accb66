#pragma once
// The modifier keys held when an action starts. An action started by a key
// reads that key event's own modifiers; any other reads the state as of the
// input event being handled (the default asks the application, which
// follows the event queue, never the window system's state now). Tests hold
// keys of their own.
#include <QtCore/qnamespace.h>
#include <functional>

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

using KeyboardState = std::function<Modifiers()>;
KeyboardState SystemKeyboardState();
Modifiers ModifiersOf(Qt::KeyboardModifiers m);
