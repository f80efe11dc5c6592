#include "modifier_tracker.h"

void ModifierTracker::KeyEvent(bool pressed, int key, std::uint32_t nativeVirtualKey) {
    if (key != Qt::Key_Control)
        return;
    // A platform that does not say which key it was reports the left one.
    bool& which = nativeVirtualKey == kRightControl ? right_ : left_;
    which = pressed;
}

KeyState ModifierTracker::At(Qt::KeyboardModifiers modifiers) {
    KeyState keys;
    keys.ctrl = modifiers.testFlag(Qt::ControlModifier);
    keys.alt = modifiers.testFlag(Qt::AltModifier);
    if (!keys.ctrl) {
        left_ = right_ = false;
    } else if (!left_ && !right_) {
        // Held since before the window had the focus: take it as the left key.
        left_ = true;
    }
    keys.leftCtrl = keys.ctrl && left_;
    return keys;
}
