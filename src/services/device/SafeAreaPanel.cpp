/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen. Awake measures
 * the screen and sets the anchors; Start then clears the panel's size and position offsets.
 */
#include "services/device/SafeAreaPanel.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "services/device/SafeAreaUtils.h"

#include <nlohmann/json.hpp>

void SafeAreaPanel::ReadFields(const nlohmann::json& fields) {
    if (auto offset = fields.find("customBottomFixedOffsetY"); offset != fields.end() && offset->is_number())
        customBottomFixedOffsetY = offset->get<float>();
}

void SafeAreaPanel::Awake() {
    target = GetComponent<platform::RectTransform>();
    const platform::Input* input = platform::Input::Of(engine());
    const int32_t width = input ? input->screenWidth() : 0;
    const int32_t height = input ? input->screenHeight() : 0;
    // Integer division: 2400 / 1080 is 2 and counts as tall, 1920 / 1080 is 1 and does not. The
    // width test prevents a division by zero. This must be set before ApplySafeArea, which reads
    // it.
    xScreenLike = width > 0 && height / width > 1;
    ApplySafeArea();
}

void SafeAreaPanel::Start() {
    // Both offsets zero: the panel fills its anchors exactly.
    if (platform::RectTransform* panel = target.Get()) {
        panel->SetSizeDelta({0, 0});
        panel->SetAnchoredPosition({0, 0});
    }
}

void SafeAreaPanel::ApplySafeArea() {
    platform::RectTransform* panel = target.Get();
    const platform::Input* input = platform::Input::Of(engine());
    if (!panel || !input || input->screenWidth() <= 0 || input->screenHeight() <= 0) return;
    const auto W = static_cast<float>(input->screenWidth());
    const auto H = static_cast<float>(input->screenHeight());
    const platform::Rect area = SafeAreaUtils::Get();
    const float bottom = xScreenLike ? customBottomFixedOffsetY : 0.0f;
    // On a tall 2400-pixel screen the default margin puts the lower anchor at 30 / 2400 = 0.0125.
    panel->SetAnchors({0.0f, bottom / H}, {(area.x + area.width) / W, (area.y + area.height) / H});
}
