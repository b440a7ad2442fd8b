#include "app/root/ScreenPointHelper.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

// The screen size in pixels; zero without a running engine with input.
platform::Vector2 ScreenSize() {
    const platform::Engine* engine = platform::Engine::Current();
    const platform::Input* input = engine ? platform::Input::Of(*engine) : nullptr;
    if (!input) return {};
    return {static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
}

// A screen of no size maps every point to 0 instead of dividing by zero.
float Divide(float value, float size) { return size > 0.0f ? value / size : 0.0f; }

}  // namespace

platform::Vector2 ScreenPointHelper::GetGenScreenPos(platform::Vector2 point) {
    const platform::Vector2 size = ScreenSize();
    return {Divide(point.x, size.x), Divide(point.y, size.y)};
}

platform::Vector2 ScreenPointHelper::GetScreenPosFromGen(platform::Vector2 point) {
    const platform::Vector2 size = ScreenSize();
    return {point.x * size.x, point.y * size.y};
}

float ScreenPointHelper::GetGenScreenDis(platform::Vector2 p1, platform::Vector2 p2) {
    return (GetGenScreenPos(p1) - GetGenScreenPos(p2)).Length();
}
