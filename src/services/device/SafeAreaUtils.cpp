/*
 * Answers with the safe area the engine reports, unless the notch test passes; then it computes
 * one from the screen size. Without an engine or input the screen is a default ScreenInfo.
 */
#include "services/device/SafeAreaUtils.h"

#include "platform/core/Engine.h"
#include "platform/device/DisplayCutout.h"
#include "platform/input/Input.h"

namespace {

platform::DisplayCutout* Cutout() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->service<platform::DisplayCutout>() : nullptr;
}

platform::ScreenInfo Screen() {
    platform::Engine* engine = platform::Engine::Current();
    const platform::Input* input = engine ? platform::Input::Of(*engine) : nullptr;
    return input ? input->screen() : platform::ScreenInfo{};
}

}  // namespace

int SafeAreaUtils::GetAndroidVersion() {
    platform::DisplayCutout* cutout = Cutout();
    return cutout ? cutout->GetAndroidVersion() : 0;
}

bool SafeAreaUtils::HasNotchInScreen() {
    // Without a cutout service the version is 0 and passes this test; the null check below then
    // answers false.
    if (GetAndroidVersion() > kLastLevelWithoutNotchReport) return false;
    platform::DisplayCutout* cutout = Cutout();
    const platform::ScreenInfo screen = Screen();
    if (!cutout || !cutout->HasNotchInScreen() || screen.width <= 0) return false;
    // 2340 / 1080 is about 2.17 and passes, 2160 / 1080 is 2.0 and does not.
    return static_cast<float>(screen.height) / static_cast<float>(screen.width) > kNotchScreenRatio;
}

platform::Rect SafeAreaUtils::Get() {
    const platform::ScreenInfo screen = Screen();
    // The origin is at the bottom, so a smaller height cuts the top: 2340 becomes 2260.
    if (HasNotchInScreen())
        return platform::Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height) - kNotchFallbackPixels};
    return screen.safeArea;
}
