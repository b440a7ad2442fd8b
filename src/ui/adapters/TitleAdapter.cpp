/*
 * Loads the width limit after the base adapter's fields, with the current value as fallback.
 */
#include "ui/adapters/TitleAdapter.h"

#include "platform/core/SceneFields.h"

void TitleAdapter::ReadFields(const nlohmann::json& fields) {
    LabelBackgroundAdapter::ReadFields(fields);
    LimitToChange = platform::readSceneField(fields, "LimitToChange", LimitToChange);
}
