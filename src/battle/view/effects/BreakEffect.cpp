/*
 * Plays the beam of a line special and ends it by a timer. A caller sets the two end ids and the
 * despawn callback, then starts a horizontal or vertical beam; both go through PlayBreakLine,
 * which places it and schedules Dispose after lifeSeconds. In between, PlayBrokenAt can swap
 * either half for its broken part, picked by id. Dispose hands the object to the callback and then
 * resets it, so the next use starts with whole halves and no ids.
 */
#include "battle/view/effects/BreakEffect.h"

#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

namespace MatchEffect {

namespace {

constexpr auto kOrder = static_cast<int32_t>(BattleOrderInLayer::Effect_Horizontal_Frame_Head);

void SetActiveIfThere(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void BreakEffect::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    const auto text = [&fields](const char* key, std::string& into) {
        if (const auto it = fields.find(key); it != fields.end() && it->is_string()) into = it->get<std::string>();
    };
    if (const auto it = fields.find("lifeSeconds"); it != fields.end() && it->is_number()) lifeSeconds = it->get<float>();
    text("left", leftPath);
    text("right", rightPath);
    text("leftBroken", leftBrokenPath);
    text("rightBroken", rightBrokenPath);
}

void BreakEffect::Awake() {
    BattleUtils::SetParticleSortingOrder(gameObject(), kOrder);
    std::vector<platform::GameObject*> open{gameObject()};
    while (!open.empty()) {
        platform::GameObject* object = open.back();
        open.pop_back();
        for (auto* renderer : object->GetComponents<platform::SpriteRenderer>()) renderer->SetSortingOrder(kOrder);
        for (std::size_t i = 0; i < object->childCount(); ++i) open.push_back(object->GetChild(i));
    }
}

platform::GameObject* BreakEffect::part(const std::string& path) const { return gameObject()->FindChild(path); }

void BreakEffect::PlayHorizontalMatch(float x, float y, float z) {
    isHorizontal = true;
    PlayBreakLine(x, y, z);
}

void BreakEffect::PlayVerticalMatch(float x, float y, float z) {
    isHorizontal = false;
    PlayBreakLine(x, y, z);
}

void BreakEffect::PlayBreakLine(float x, float y, float z) {
    transform().SetPosition({x, y, z});
    // One horizontal layout serves both beams: a turn of -90 degrees brings the left half to the
    // top and the right half to the bottom, which is why TopId and LeftId share a field.
    transform().SetLocalRotation(isHorizontal ? 0.0f : -90.0f);
    const platform::ObjectRef<BreakEffect> self(this);
    BattleManager::DelayedCall(lifeSeconds, [self] {
        if (BreakEffect* effect = self.Get()) effect->Dispose();
    }, gameObject());
}

void BreakEffect::PlayBrokenAt(float x, float y, float z, uint64_t brokenId) {
    const float halfWidth = MatchConfig::Cof_TileWidth / 2;
    const float halfHeight = MatchConfig::Cof_TileHeight / 2;
    platform::GameObject* shown = nullptr;
    platform::Vector3 offset;
    // The broken part is shifted half a cell back towards the beam's start. With a tile width of
    // 80, a left half stopped at x = 200 shows its broken part at x = 240; the top half of a
    // vertical beam is shifted down instead.
    if (brokenId == leftId) {
        offset = isHorizontal ? platform::Vector3{halfWidth, 0.0f, 0.0f} : platform::Vector3{0.0f, -halfHeight, 0.0f};
        SetActiveIfThere(part(leftPath), false);
        shown = part(leftBrokenPath);
    } else if (brokenId == rightId) {
        offset = isHorizontal ? platform::Vector3{-halfWidth, 0.0f, 0.0f} : platform::Vector3{0.0f, halfHeight, 0.0f};
        SetActiveIfThere(part(rightPath), false);
        shown = part(rightBrokenPath);
    } else {
        Log::LogError(fmt::format("[match] break effect could not found the broken id: {0}", brokenId));
        return;
    }
    if (!shown) return;
    shown->SetActive(true);
    shown->transform().SetPosition({x + offset.x, y + offset.y, z + offset.z});
}

void BreakEffect::Dispose() {
    // Without a callback there is nobody to take the object, so neither the hand-over nor the
    // reset happens. The callback runs before Reset and can still read the ids.
    if (!OnDespawn) return;
    OnDespawn(*this);
    Reset();
}

void BreakEffect::Reset() {
    leftId = 0;
    rightId = 0;
    isHorizontal = true;
    SetActiveIfThere(part(leftPath), true);
    SetActiveIfThere(part(rightPath), true);
    SetActiveIfThere(part(leftBrokenPath), false);
    SetActiveIfThere(part(rightBrokenPath), false);
}

}  // namespace MatchEffect
