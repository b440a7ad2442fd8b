#pragma once
// The screen size in pixels as the adapters see it: the renderer's drawable, else the input's
// screen; (0, 0) when the engine has neither.

#include "platform/core/Vector.h"

namespace platform {
class Engine;
}

platform::Vector2 ScreenSizeOf(platform::Engine& engine);

// Whether a screen of that size can be fitted to (both sides above zero and finite).
bool IsUsableScreen(platform::Vector2 screen);
