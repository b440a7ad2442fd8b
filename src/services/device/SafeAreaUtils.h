#pragma once

#include "platform/render/Geometry.h"

// The part of the screen that no notch or rounded corner covers. Older Android devices do not
// report their notch: there a tall screen loses a fixed 80 pixels at the top.
class SafeAreaUtils {
public:
    static constexpr int kLastLevelWithoutNotchReport = 27;
    static constexpr float kNotchFallbackPixels = 80.0f;
    static constexpr float kNotchScreenRatio = 2.05f;

    static int GetAndroidVersion();
    static bool HasNotchInScreen();
    // Pixels, origin at the bottom left.
    static platform::Rect Get();
};
