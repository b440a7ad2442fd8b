/*
 * Shows one event-map level as a normal or key button with its number. SetLevelEntryInfo stores
 * the level's state and Refresh derives the visuals from it, then either makes the button active
 * or drops its click listener. The press tint from the base class reaches the sprite of the look
 * in use. Awake finds by name the children that were not set beforehand.
 */
#include "world/map/InstanceLevelEntry.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/events/Raycasters.h"
#include "world/map/LevelEntry.h"

namespace Instances::Boxroom {

namespace {

// The look's own sprite is passed over; only one on an object below it counts.
platform::SpriteRenderer* firstSpriteBelow(const platform::GameObject* look) {
    if (!look) return nullptr;
    for (auto* sprite : look->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (sprite->gameObject() != look) return sprite;
    return nullptr;
}

}  // namespace

void InstanceLevelEntry::Awake() {
    platform::GameObject* self = gameObject();
    if (!normalLook) normalLook = self->FindChild("normal");
    if (!keyLook) keyLook = self->FindChild("key");
    if (!levelIdMesh)
        if (auto* id = self->FindChild("id")) levelIdMesh = id->GetComponent<platform::TextRenderer>();
    if (levelIdShadowMeshes.empty())
        if (auto* shadows = self->FindChild("shadows"))
            for (auto* label : shadows->GetComponentsInChildren<platform::TextRenderer>(true)) levelIdShadowMeshes.emplace_back(label);
    collider = self->GetComponent<platform::WorldHitArea>();
    Refresh();
}

void InstanceLevelEntry::SetLevelEntryInfo(int32_t id, int32_t statusIntValue, bool key) {
    levelId = id;
    status = StatusOf<LevelEntryStatus>(id, statusIntValue);
    isKeyEntry = key;
    Refresh();
}

void InstanceLevelEntry::Refresh() {
    // A cleared level hides the whole button, so its labels and listener are left as they were.
    if (status == LevelEntryStatus::Clear) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* normal = normalLook.Get()) normal->SetActive(!isKeyEntry);
    if (auto* key = keyLook.Get()) key->SetActive(isKeyEntry);
    const std::string text = std::to_string(levelId);
    if (auto* label = levelIdMesh.Get()) {
        label->gameObject()->SetActive(true);
        label->SetText(text);
    }
    for (const auto& shadow : levelIdShadowMeshes) {
        if (auto* label = shadow.Get()) {
            label->SetText(text);
            label->SetColor(isKeyEntry ? keyShadowColor : normalShadowColor);
        }
    }
    // This comes after the looks are switched because SetActive may tint the current sprite at
    // once. Any other status drops the listener, so one attached before the level becomes playable
    // does not survive.
    if (status == LevelEntryStatus::Playing)
        SetActive(true);
    else
        RemoveClickListener();
}

platform::SpriteRenderer* InstanceLevelEntry::Sprite() const {
    // Found on first use: the first sprite among the children of the look.
    auto& sprite = isKeyEntry ? keySprite : normalSprite;
    if (!sprite) sprite = firstSpriteBelow((isKeyEntry ? keyLook : normalLook).Get());
    return sprite.Get();
}

void InstanceLevelEntry::SetColor(platform::Color color) {
    if (auto* sprite = Sprite()) sprite->SetColor(color);
}

platform::Color InstanceLevelEntry::GetColor() const {
    const auto* sprite = Sprite();
    return sprite ? sprite->color() : kNormalColor;
}

platform::Vector2 InstanceLevelEntry::Size() {
    // Covers a call made before Awake has found the hit area.
    if (!collider) collider = GetComponent<platform::WorldHitArea>();
    return InfinityLevel::HitAreaSize(collider.Get());
}

}  // namespace Instances::Boxroom
