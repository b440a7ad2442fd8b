/*
 * Shows a tower-map level as locked, playable or cleared, in one of two difficulty variants, with
 * its number and an optional gift. Awake finds the parts by child name and SetLevelEntryInfo
 * supplies the level; both end in Refresh, which switches the visuals and decides whether the
 * button keeps its click listener. The base class tints through SetColor, which picks the sprite
 * from the same status and gift flag.
 */
#include "world/map/LevelEntry.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/events/Raycasters.h"
#include "world/map/MapFields.h"

namespace InfinityLevel {

namespace {

platform::GameObject* child(platform::GameObject* parent, const char* path) {
    return parent ? parent->FindChild(path) : nullptr;
}

// A reference that is already set is kept, and a null object leaves it empty, so callers need not
// check for a missing child.
template <typename T>
void findIfUnset(platform::ObjectRef<T>& ref, platform::GameObject* object) {
    if (ref || !object) return;
    if constexpr (std::is_same_v<T, platform::GameObject>)
        ref = object;
    else
        ref = object->GetComponent<T>();
}

void show(const platform::ObjectRef<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace

platform::Vector2 HitAreaSize(const platform::WorldHitArea* area) {
    if (!area) return {};
    const platform::Vector3 scale = area->transform().lossyScale();
    // A mirrored object still has a positive extent: width 2 at scale -1.5 gives 3.
    return {std::fabs(area->size.x * scale.x), std::fabs(area->size.y * scale.y)};
}

void LevelEntry::ReadFields(const nlohmann::json& fields) {
    slotPath_ = readPathField(fields, "LevelIdSlot", slotPath_);
    rootPath_ = readPathField(fields, "LevelIdRoot", rootPath_);
}

// The order matters: variants and the gift are searched below the looks, and the sprites are read
// from the variants and the gift found before them.
void LevelEntry::FindParts() {
    platform::GameObject* self = gameObject();
    findIfUnset(lockedLook, child(self, "locked"));
    findIfUnset(playLook, child(self, "play"));
    findIfUnset(clearLook, child(self, "clear"));
    findIfUnset(textLevelId, child(self, "id"));
    findIfUnset(lockedVariants[0], child(lockedLook.Get(), "locked"));
    findIfUnset(lockedVariants[1], child(lockedLook.Get(), "locked_hard"));
    findIfUnset(playVariants[0], child(playLook.Get(), "play"));
    findIfUnset(playVariants[1], child(playLook.Get(), "play_hard"));
    findIfUnset(clearVariants[0], child(clearLook.Get(), "cup"));
    findIfUnset(clearVariants[1], child(clearLook.Get(), "cup_hard"));
    findIfUnset(giftLook, child(lockedLook.Get(), "gift"));
    for (std::size_t i = 0; i < playSprites.size(); ++i) findIfUnset(playSprites[i], playVariants[i].Get());
    findIfUnset(giftSprite, giftLook.Get());
    if (!slotPath_.empty()) findIfUnset(LevelIdSlot, child(self, slotPath_.c_str()));
    if (!rootPath_.empty()) findIfUnset(LevelIdRoot, child(self, rootPath_.c_str()));
    findIfUnset(collider, self);
}

void LevelEntry::Awake() {
    FindParts();
    platform::TextRenderer* label = textLevelId.Get();
    if (label && LevelIdRoot) label->gameObject()->SetParent(LevelIdRoot.Get());
    Refresh();
}

void LevelEntry::SetLevelEntryInfo(const LevelEntryInfo& info) {
    levelId = info.levelId;
    status = StatusOf<LevelEntryStatus>(info.levelId, info.statusIntValue);
    // Set first so that an unknown difficulty falls back to Normal. Refresh and TintedSprite use
    // the value as an index, so only 0 and 1 may be stored.
    levelDifficulty = LevelDifficulty::Normal;
    if (info.levelDifficultyIntValue == 0 || info.levelDifficultyIntValue == 1)
        levelDifficulty = static_cast<LevelDifficulty>(info.levelDifficultyIntValue);
    else
        WarnOfValue(info.levelId, "difficulty", info.levelDifficultyIntValue);
    hasGift = info.hasGift;
    Refresh();
}

void LevelEntry::Refresh() {
    show(lockedLook, status == LevelEntryStatus::Locked);
    show(playLook, status == LevelEntryStatus::Playing);
    show(clearLook, status == LevelEntryStatus::Clear);
    show(giftLook, hasGift && status == LevelEntryStatus::Locked);
    const auto difficulty = static_cast<std::size_t>(levelDifficulty);
    // Variants of hidden looks are switched too: difficulty 1 shows entry 1 and hides entry 0 in
    // each array.
    for (auto* variants : {&lockedVariants, &playVariants, &clearVariants})
        for (std::size_t i = 0; i < variants->size(); ++i) show((*variants)[i], i == difficulty);
    if (platform::TextRenderer* label = textLevelId.Get()) {
        label->gameObject()->SetActive(status != LevelEntryStatus::InValid);
        // Uses the world position, because Awake may have moved the label under LevelIdRoot, away
        // from the slot's own parent.
        if (platform::GameObject* slot = LevelIdSlot.Get()) label->transform().SetPosition(slot->transform().position());
        label->SetText(std::to_string(levelId));
    }
    // A gift makes even a locked level clickable. Otherwise the listener is dropped, while the
    // active flag stays as it was.
    if (status == LevelEntryStatus::Playing || hasGift)
        SetActive(true);
    else
        RemoveClickListener();
}

platform::SpriteRenderer* LevelEntry::TintedSprite() const {
    // Playing comes first: a playable level with a gift tints its play sprite, not the gift.
    if (status == LevelEntryStatus::Playing) return playSprites[static_cast<std::size_t>(levelDifficulty)].Get();
    if (hasGift) return giftSprite.Get();
    return nullptr;
}

void LevelEntry::SetColor(platform::Color color) {
    if (platform::SpriteRenderer* sprite = TintedSprite()) sprite->SetColor(color);
}

platform::Color LevelEntry::GetColor() const {
    const platform::SpriteRenderer* sprite = TintedSprite();
    return sprite ? sprite->color() : kNormalColor;
}

// Keep this in step with the cases of TintedSprite; Refresh uses the same condition to accept
// clicks.
bool LevelEntry::IsEnable() const { return status == LevelEntryStatus::Playing || hasGift; }

// Falls back to the button's own position when there is no gift object.
platform::Vector3 LevelEntry::GiftAnchor() const {
    const platform::GameObject* gift = giftLook.Get();
    return gift ? gift->transform().position() : transform().position();
}

platform::Vector2 LevelEntry::Size() const { return HitAreaSize(collider.Get()); }

}  // namespace InfinityLevel
