#pragma once
// The mouse arguments handlers receive, numbered as the program's handlers expect them:
// buttons 1 left, 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>
#include <cstdint>

inline int16_t buttonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

inline int16_t shiftNumber(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                   (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}
