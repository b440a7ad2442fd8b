/*
 * Builds the level buttons of one tower section and carries its number to the drawing order and to
 * listeners. Awake collects the slots, and Start then fills them with buttons, so levels runs
 * parallel to levelSlots. The number of slots also decides which levels a section covers, which
 * the map's scrolling relies on.
 */
#include "world/map/Tower.h"

#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/components/RendererComponent.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapFields.h"

namespace InfinityLevel {

// Shared and changeable: a new value shifts the level range of every section at once.
int32_t Tower::BottomTowerLevelEntryCount = 3;

namespace {

// A section has a handful of slots; a template with more is cut at this many.
constexpr std::size_t kMaxSlots = 64;

// Keeps the order of the children, since a slot's index stands for its level within the section. A
// missing holder gives an empty list.
std::vector<platform::ObjectRef<platform::GameObject>> slotsBelow(platform::GameObject* holder) {
    std::vector<platform::ObjectRef<platform::GameObject>> slots;
    if (!holder) return slots;
    for (std::size_t i = 0; i < holder->childCount() && i < kMaxSlots; ++i) slots.emplace_back(holder->GetChild(i));
    return slots;
}

}  // namespace

void Tower::ReadFields(const nlohmann::json& fields) {
    TemplateLevelEntry = readPathField(fields, "TemplateLevelEntry", TemplateLevelEntry);
    rendererPath_ = readPathField(fields, "renderer", rendererPath_);
}

// Fills only what is not assigned yet. The renderer beside the skeleton animation comes first, and
// the path is tried only when that gives none.
void Tower::Awake() {
    platform::GameObject* self = gameObject();
    if (!animation) animation = self->GetComponentInChildren<platform::SkeletonAnimation>(true);
    if (!renderer && animation) renderer = animation->GetComponent<platform::RendererComponent>();
    if (!renderer && !rendererPath_.empty())
        if (auto* drawing = self->FindChild(rendererPath_)) renderer = drawing->GetComponent<platform::RendererComponent>();
    if (levelSlots.empty()) levelSlots = slotsBelow(self->FindChild("levelSlots"));
    if (cloudSlots.empty()) cloudSlots = slotsBelow(self->FindChild("cloudSlots"));
}

void Tower::Start() {
    if (platform::SkeletonAnimation* skeleton = animation.Get(); skeleton && skeleton->valid())
        skeleton->state().SetAnimation(0, "breath", true);
    CreateButtons();
}

// levels gets one entry per slot before anything can fail, so a missing template or an empty slot
// leaves null entries and the indexes still match the slots.
void Tower::CreateButtons() {
    levels.assign(levelSlots.size(), {});
    const auto entry = TemplateLevelEntry.empty() ? nullptr : platform::Template::Load(engine(), TemplateLevelEntry);
    if (!entry) {
        Log::LogWarning("[map] tower " + gameObject()->name() + " has no level button template \"" + TemplateLevelEntry + "\"");
        return;
    }
    for (std::size_t i = 0; i < levelSlots.size(); ++i) {
        platform::GameObject* slot = levelSlots[i].Get();
        if (!slot) continue;
        platform::GameObject* button = entry->Instantiate(engine(), slot);
        button->transform().Reset();
        levels[i] = button->GetComponent<LevelEntry>();
        button->SetActive(true);
    }
}

// A higher section gets a higher sorting order, for example 5 + 3 = 8 for section 3. towerIndex is
// set before the event, so handlers can already read the new level range. The event is raised even
// if the number is unchanged.
void Tower::SetTowerIndex(int32_t index) {
    towerIndex = index;
    if (platform::RendererComponent* drawing = renderer.Get()) drawing->SetSortingOrder(TowerSortingOrderBase + index);
    OnTowerIndexChange.Raise(static_cast<float>(index));
}

// Searches by the id each button holds now, not by slot, so the result depends on scripts having
// updated the buttons after a renumbering. Returns null when no button has the level.
LevelEntry* Tower::GetLevelEntry(int32_t levelId) const {
    for (const auto& level : levels)
        if (LevelEntry* entry = level.Get(); entry && entry->levelId == levelId) return entry;
    return nullptr;
}

// An index out of range or an empty slot falls back to the section's own position, so the cloud
// still gets a place.
platform::Vector3 Tower::GetCloudSlotPos(int32_t cloudSlotIndex) const {
    if (cloudSlotIndex >= 0 && static_cast<std::size_t>(cloudSlotIndex) < cloudSlots.size())
        if (const platform::GameObject* slot = cloudSlots[static_cast<std::size_t>(cloudSlotIndex)].Get())
            return slot->transform().position();
    return transform().position();
}

// Null entries are kept so that the positions match the slots; callers must check each one.
std::vector<LevelEntry*> Tower::LevelEntries() const {
    std::vector<LevelEntry*> entries;
    for (const auto& level : levels) entries.push_back(level.Get());
    return entries;
}

}  // namespace InfinityLevel
