/*
 * Counts refreshCounter down once per Update, flips the layout group at two points on the way and
 * then idles at zero.
 */
#include "ui/adapters/DoubleChildContentFilterAdapter.h"

#include "platform/core/SceneFields.h"
#include "platform/ui/layout/LayoutGroup.h"

void DoubleChildContentFilterAdapter::ToggleLayout() {
    if (auto* layout = GetComponent<platform::VerticalLayoutGroup>()) layout->SetEnabled(!layout->enabled());
}

void DoubleChildContentFilterAdapter::Update() {
    if (refreshCounter <= 0) return;
    // Starting from 4, the updates see 4, 3, 2 and 1: the third flips the layout, the fourth flips
    // it back.
    const int32_t before = refreshCounter--;
    if (before == 2) ToggleLayout();
    if (refreshCounter == 0) ToggleLayout();
}

void DoubleChildContentFilterAdapter::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    refreshCounter = platform::readSceneField(fields, "refreshCounter", refreshCounter);
}
