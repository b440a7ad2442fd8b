#include "ui/adapters/TitleAdapter.h"

#include "platform/core/SceneFields.h"
#include "platform/ui/Text.h"
#include "ui/SceneRef.h"
#include "ui/adapters/ButtonAdapter.h"

void TitleAdapter::Adapt() {
    if (useAdapter && ButtonAdapter::LabelWidth(text.Get()) > LimitToChange)
        ButtonAdapter::ApplyBackground(*this, ButtonAdapter::kLongBackground);
}

void TitleAdapter::Awake() {
    if (!textPath_.empty()) text = FindSceneComponent<platform::Text>(*this, textPath_);
}

void TitleAdapter::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    textPath_ = platform::readSceneField(fields, "text", textPath_);
    useAdapter = platform::readSceneField(fields, "useAdapter", useAdapter);
    LimitToChange = platform::readSceneField(fields, "LimitToChange", LimitToChange);
}
