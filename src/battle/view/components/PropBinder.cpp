/*
 * Connects a prop button in the scene with the code that fills it. ReadFields must run before
 * Awake, because it supplies the paths that Awake resolves into object references. The other
 * methods work on those references or on the button's own components, and do nothing or fall back
 * when one is absent.
 */
#include "battle/view/components/PropBinder.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"

void PropBinder::ReadFields(const nlohmann::json& fields) {
    propId = platform::readSceneField(fields, "propId", propId);
    lockSlotPath = platform::readSceneField(fields, "lockSlot", lockSlotPath);
    countBgNormalPath = platform::readSceneField(fields, "countBgNormal", countBgNormalPath);
    countBgAdPath = platform::readSceneField(fields, "countBgAd", countBgAdPath);
    countBgEmptyPath = platform::readSceneField(fields, "countBgEmpty", countBgEmptyPath);
    countTextPath = platform::readSceneField(fields, "countText", countTextPath);
}

void PropBinder::Awake() {
    // An empty path means the part is not set and gives null without a search.
    const auto find = [this](const std::string& path) { return path.empty() ? nullptr : gameObject()->FindChild(path); };
    lockSlot = platform::ObjectRef<platform::GameObject>(find(lockSlotPath));
    countBgNormal = platform::ObjectRef<platform::GameObject>(find(countBgNormalPath));
    countBgAd = platform::ObjectRef<platform::GameObject>(find(countBgAdPath));
    countBgEmpty = platform::ObjectRef<platform::GameObject>(find(countBgEmptyPath));
    platform::GameObject* label = find(countTextPath);
    countText = platform::ObjectRef<platform::Text>(label ? label->GetComponent<platform::Text>() : nullptr);
}

PropBinder* PropBinder::Of(const platform::GameObject* object) { return object ? object->GetComponent<PropBinder>() : nullptr; }

void PropBinder::AddClickListener(const platform::LuaFunction& listener) {
    auto* button = gameObject()->GetComponent<platform::Button>();
    // The lambda holds its own copy of the listener. Each call adds one more listener and replaces
    // none; an empty function is not added.
    if (button && listener) button->onClick.AddListener([listener] { listener.tryCall(); });
}

void PropBinder::ShowCount(int32_t count) {
    // Writes the number as it is, zero included, and leaves the count backgrounds alone.
    if (platform::Text* label = countText.Get()) label->SetText(std::to_string(count));
}

platform::Vector2 PropBinder::ButtonPosition() const {
    const auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    if (!rect) return transform().position().xy();
    // The centre is taken from the world rectangle, so it doesn't depend on the pivot: x 10 with
    // width 4 gives 12.
    const platform::Rect world = rect->worldRect();
    return {world.x + world.width * 0.5f, world.y + world.height * 0.5f};
}

platform::Vector2 PropBinder::ButtonSize() const {
    const auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    // This is the rectangle's own size, not the world rectangle that ButtonPosition uses; without
    // a RectTransform a default vector is returned.
    return rect ? rect->size() : platform::Vector2{};
}
