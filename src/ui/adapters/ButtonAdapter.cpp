/*
 * Maps a label's width to a background name for the base class's Adapt, where an empty name keeps
 * the current sprite.
 */
#include "ui/adapters/ButtonAdapter.h"

#include "platform/core/SceneFields.h"

std::string ButtonAdapter::BackgroundFor(int32_t width) const {
    if (defaultButtonLevel == 3) {
        // With the default limits, a width of 340 gives the long background, 250 the middle one,
        // and 200 no change.
        if (width > LimitToChangeTo1) return kLongBackground;
        if (width > LimitToChangeTo2 && width < LimitToChangeTo1) return kMiddleBackground;
        return {};
    }
    if (defaultButtonLevel == 2 && width > LimitToChangeTo1) return kLongBackground;
    return {};
}

void ButtonAdapter::ReadFields(const nlohmann::json& fields) {
    LabelBackgroundAdapter::ReadFields(fields);
    LimitToChangeTo1 = platform::readSceneField(fields, "LimitToChangeTo1", LimitToChangeTo1);
    LimitToChangeTo2 = platform::readSceneField(fields, "LimitToChangeTo2", LimitToChangeTo2);
    defaultButtonLevel = platform::readSceneField(fields, "defaultButtonLevel", defaultButtonLevel);
}
