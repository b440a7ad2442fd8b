#pragma once

#include "platform/core/Vector.h"

// Screen points in screen-relative units (0..1 across the width and the height) and back, on
// the screen of the running engine.
class ScreenPointHelper {
public:
    static platform::Vector2 GetGenScreenPos(platform::Vector2 point);
    static platform::Vector2 GetScreenPosFromGen(platform::Vector2 point);
    // The distance of two screen points in screen-relative units.
    static float GetGenScreenDis(platform::Vector2 p1, platform::Vector2 p2);
};
