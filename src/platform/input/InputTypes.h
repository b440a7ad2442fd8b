#pragma once

#include "platform/render/Geometry.h"

#include <cstdint>
#include <string>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. Positions are screen pixels from the
// bottom-left corner; the delta is the movement since the previous frame.
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : int32_t { Left = 0, Right = 1, Middle = 2 };
inline constexpr int32_t MouseButtonCount = 3;

enum class Key : int32_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Return, Space, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
inline constexpr int32_t KeyCount = static_cast<int32_t>(Key::Count);

// One raw event from a back end, in arrival order.
struct InputEvent {
    enum class Type { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp,
                      TouchCancel, Text, Quit };

    Type type = Type::MouseMove;
    Vector2 position;      // mouse and touch events
    Vector2 wheel;         // wheel notches (y up is away from the user)
    MouseButton button = MouseButton::Left;
    Key key = Key::None;
    int32_t fingerId = 0;
    std::string text;   // typed text (UTF-8)
};

// The screen as the game sees it. On a desktop the safe area is the whole window.
struct ScreenInfo {
    int32_t width = 0;
    int32_t height = 0;
    Rect safeArea;
    int32_t refreshRate = 60;
    float dpi = 96.0f;  // dots per inch; 0 when the display does not say
};

}  // namespace platform
