/*
 * Keeps one script function per action and calls it for the views. The public operations are thin:
 * those that just tell the script something go through notify, and those that need an answer go
 * through ask with a fallback. Both look the slot up with handler, so an empty slot is no error.
 * Registering and dismissing do log when the slot is not in the state they expect.
 */
#include "battle/view/LuaBattleActions.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"

namespace {

// Indexed by the enum's value, so the order must follow LuaActionType: CoinsChange is 5 and finds
// the sixth name. A new action needs its name at the same place and a larger array size.
constexpr std::array<const char*, 19> kActionNames = {
    "Start", "UsePropSuccess", "GetPropPosition", "GetPropSize", "PlayMonsterSkill", "CoinsChange",
    "GetMissionTargetPosition", "UpdateStep", "PlaySkillMiss", "UpdateMissionProgress", "DoubleClickPieceMatch",
    "PeicesEffectCombine", "SetUIAcceptUIEvent", "GetBattleUITransform", "ShowCollectingDropWater",
    "RefreshMissionProgress", "PlayBonusFeedBackAnim", "GetFixedPosChangeToEffect", "Count"};

}  // namespace

std::string LuaActionTypeName(LuaActionType type) {
    // A negative value turns into a huge index, so one comparison covers both ends: -1 fails it
    // and comes back as "-1".
    const auto index = static_cast<std::size_t>(type);
    return index < kActionNames.size() ? kActionNames[index] : std::to_string(static_cast<int32_t>(type));
}

void LuaBattleActions::RegisterActionHandler(LuaActionType type, const platform::LuaFunction& function) {
    // A script that wants to replace a function must dismiss the old one first.
    if (handlers.contains(type)) {
        Log::LogError(fmt::format("lua action handler registered before. type: {0}", LuaActionTypeName(type)));
        return;
    }
    handlers.emplace(type, function);
}

void LuaBattleActions::DismissActionHandler(LuaActionType type) {
    const auto found = handlers.find(type);
    if (found == handlers.end()) {
        Log::LogError(fmt::format("lua action handler not found to dismiss. type: {0}", LuaActionTypeName(type)));
        return;
    }
    handlers.erase(found);
}

bool LuaBattleActions::HasActionHandler(LuaActionType type) const { return handlers.contains(type); }

// From here on notify does nothing and ask gives its fallback, until slots are filled again.
void LuaBattleActions::Clear() { handlers.clear(); }

// The pointer leads into the map and dies when its slot is erased or the map is cleared. Callers
// therefore copy the function before they run it.
const platform::LuaFunction* LuaBattleActions::handler(LuaActionType type) const {
    const auto found = handlers.find(type);
    return found == handlers.end() ? nullptr : &found->second;
}

// Sends the action number ahead of the arguments and drops whatever the call gives back.
template <typename... A>
void LuaBattleActions::notify(LuaActionType type, A&&... args) const {
    // A copy: the script may dismiss its own slot while it runs.
    if (const auto* function = handler(type)) platform::LuaFunction(*function).tryCall(static_cast<int32_t>(type), std::forward<A>(args)...);
}

// R is both the type asked of the script and the type of the fallback, so a caller's fallback
// decides what is requested.
template <typename R, typename... A>
R LuaBattleActions::ask(LuaActionType type, R fallback, A&&... args) const {
    const auto* function = handler(type);
    if (!function) return fallback;
    // Runs a copy for the same reason as notify. The answer has two levels that can be empty, the
    // call's result and the optional inside it; if either is, the fallback is returned.
    auto answer = platform::LuaFunction(*function).tryCall<std::optional<R>>(static_cast<int32_t>(type), std::forward<A>(args)...);
    return answer && *answer ? **answer : fallback;
}

void LuaBattleActions::UsePropSuccess(int32_t propId) const { notify(LuaActionType::UsePropSuccess, propId); }

// The default vector means an empty slot or no answer, and the caller cannot tell it from a real
// point of that value.
platform::Vector2 LuaBattleActions::GetPropButtonPosition(int32_t propId) const {
    return ask(LuaActionType::GetPropPosition, platform::Vector2{}, propId);
}

platform::Vector2 LuaBattleActions::GetPropButtonSize(int32_t propId) const {
    return ask(LuaActionType::GetPropSize, platform::Vector2{}, propId);
}

// The slot's name differs from the method's here and in several others below; the enum value is
// what the script must register.
void LuaBattleActions::PerformMonsterSkillAnimation() const { notify(LuaActionType::PlayMonsterSkill); }

void LuaBattleActions::UpdateCoins() const { notify(LuaActionType::CoinsChange); }

// The mission type crosses to the script as its number.
platform::Vector3 LuaBattleActions::GetMissionTargetPosition(MatchThree::MissionTypeEnum missionType) const {
    return ask(LuaActionType::GetMissionTargetPosition, platform::Vector3{}, static_cast<int32_t>(missionType));
}

void LuaBattleActions::UpdateStep() const { notify(LuaActionType::UpdateStep); }

void LuaBattleActions::PerformSkillMiss() const { notify(LuaActionType::PlaySkillMiss); }

void LuaBattleActions::UpdateMissionProgress(MatchThree::MissionTypeEnum missionType, int32_t count) const {
    notify(LuaActionType::UpdateMissionProgress, static_cast<int32_t>(missionType), count);
}

void LuaBattleActions::DoubleClickPieceMatched() const { notify(LuaActionType::DoubleClickPieceMatch); }

void LuaBattleActions::OnPiecesEffectCombine(platform::Vector3 position) const {
    notify(LuaActionType::PeicesEffectCombine, position);
}

void LuaBattleActions::SetUIAcceptUIEvent(bool accept) const { notify(LuaActionType::SetUIAcceptUIEvent, accept); }

platform::GameObject* LuaBattleActions::GetBattleUITransform(const std::string& childPath) const {
    // R is spelled out because nullptr alone would be deduced as its own type. The caller must
    // expect null when the slot is empty or the script gives no object.
    return ask<platform::GameObject*>(LuaActionType::GetBattleUITransform, nullptr, childPath);
}

void LuaBattleActions::ShowCollectingDropWater(int32_t amount) const { notify(LuaActionType::ShowCollectingDropWater, amount); }

void LuaBattleActions::RefreshMissionProgress() const { notify(LuaActionType::RefreshMissionProgress); }

void LuaBattleActions::PlayBonusFeedBackAnim() const { notify(LuaActionType::PlayBonusFeedBackAnim); }

platform::Vector2 LuaBattleActions::GetFixedPosChangeToEffect(int32_t type) const {
    return ask(LuaActionType::GetFixedPosChangeToEffect, platform::Vector2{}, type);
}
