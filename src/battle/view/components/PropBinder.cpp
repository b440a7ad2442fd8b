#include "battle/view/components/PropBinder.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/Text.h"

void PropBinder::ReadFields(const nlohmann::json& fields) {
    propId = platform::readSceneField(fields, "propId", propId);
    lockSlotPath = platform::readSceneField(fields, "lockSlot", lockSlotPath);
    countBgNormalPath = platform::readSceneField(fields, "countBgNormal", countBgNormalPath);
    countBgAdPath = platform::readSceneField(fields, "countBgAd", countBgAdPath);
    countBgEmptyPath = platform::readSceneField(fields, "countBgEmpty", countBgEmptyPath);
    countTextPath = platform::readSceneField(fields, "countText", countTextPath);
}

void PropBinder::Awake() {
    const auto find = [this](const std::string& path) { return path.empty() ? nullptr : gameObject()->FindChild(path); };
    lockSlot = platform::ObjectRef<platform::GameObject>(find(lockSlotPath));
    countBgNormal = platform::ObjectRef<platform::GameObject>(find(countBgNormalPath));
    countBgAd = platform::ObjectRef<platform::GameObject>(find(countBgAdPath));
    countBgEmpty = platform::ObjectRef<platform::GameObject>(find(countBgEmptyPath));
    platform::GameObject* label = find(countTextPath);
    countText = platform::ObjectRef<platform::Text>(label ? label->GetComponent<platform::Text>() : nullptr);
}
