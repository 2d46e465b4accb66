#pragma once
// The modifier keys held when an action starts. The default asks the window
// system; tests hold keys of their own.
#include <functional>

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

using KeyboardState = std::function<Modifiers()>;
KeyboardState SystemKeyboardState();
