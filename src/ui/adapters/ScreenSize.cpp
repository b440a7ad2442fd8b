/*
 * Reads the screen size from the renderer if there is a render system, otherwise from input, and
 * checks sizes before they are used in divisions.
 */
#include "ui/adapters/ScreenSize.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/components/RenderSystem.h"

platform::Vector2 ScreenSizeOf(platform::Engine& engine) {
    if (platform::RenderSystem* render = platform::RenderSystem::Of(engine)) return render->renderer().screenSize();
    if (const platform::Input* input = platform::Input::Of(engine))
        return {static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
    return {};
}

// Both sides must be positive and finite, because callers divide by them.
bool IsUsableScreen(platform::Vector2 screen) {
    return screen.x > 0.0f && screen.y > 0.0f && std::isfinite(screen.x) && std::isfinite(screen.y);
}
