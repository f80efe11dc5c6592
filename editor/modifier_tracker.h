#pragma once

#include "editor_host.h"

#include <Qt>

#include <cstdint>

// Tells the left Ctrl key from the right one. Qt's modifiers say only that a
// Ctrl key is held, so key presses and releases are followed here by their
// native key code; the modifiers of a pointer event then say which keys are
// held at that moment (a key released while another window had the focus is
// forgotten that way).
class ModifierTracker {
public:
    // X11 key symbols of the two Ctrl keys.
    static constexpr std::uint32_t kLeftControl = 0xFFE3;
    static constexpr std::uint32_t kRightControl = 0xFFE4;

    void KeyEvent(bool pressed, int key, std::uint32_t nativeVirtualKey);
    KeyState At(Qt::KeyboardModifiers modifiers);

private:
    bool left_ = false;
    bool right_ = false;
};
