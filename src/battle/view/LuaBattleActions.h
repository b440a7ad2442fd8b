#pragma once
// The battle's numbered script callbacks: the battle script fills slots with its functions, and
// the views call the typed operations below, which call the slot's function with the action
// number first, or do nothing and answer a zero value when the slot is empty.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/foundation/MatchEnums.h"
#include "platform/core/Vector.h"
#include "platform/lua/LuaFunction.h"

namespace platform {
class GameObject;
}  // namespace platform

enum class LuaActionType : int32_t {
    Start = 0,
    UsePropSuccess = 1,
    GetPropPosition = 2,
    GetPropSize = 3,
    PlayMonsterSkill = 4,
    CoinsChange = 5,
    GetMissionTargetPosition = 6,
    UpdateStep = 7,
    PlaySkillMiss = 8,
    UpdateMissionProgress = 9,
    DoubleClickPieceMatch = 10,
    PeicesEffectCombine = 11,
    SetUIAcceptUIEvent = 12,
    GetBattleUITransform = 13,
    ShowCollectingDropWater = 14,
    RefreshMissionProgress = 15,
    PlayBonusFeedBackAnim = 16,
    GetFixedPosChangeToEffect = 17,
    Count = 18,
};

// The member name of an action ("CoinsChange"); the number for a value outside the enum.
std::string LuaActionTypeName(LuaActionType type);

struct LuaActionTypeComparer {
    bool operator()(LuaActionType a, LuaActionType b) const { return a == b; }
    std::size_t operator()(LuaActionType type) const { return static_cast<std::size_t>(type); }
};

class LuaBattleActions {
public:
    // Stores the function in an empty slot; a taken slot keeps its first function (logged).
    void RegisterActionHandler(LuaActionType type, const platform::LuaFunction& handler);
    void DismissActionHandler(LuaActionType type);
    bool HasActionHandler(LuaActionType type) const;
    // Releases every stored function.
    void Clear();

    void UsePropSuccess(int32_t propId) const;
    platform::Vector2 GetPropButtonPosition(int32_t propId) const;
    platform::Vector2 GetPropButtonSize(int32_t propId) const;
    void PerformMonsterSkillAnimation() const;
    void UpdateCoins() const;
    platform::Vector3 GetMissionTargetPosition(MatchThree::MissionTypeEnum missionType) const;
    void UpdateStep() const;
    void PerformSkillMiss() const;
    void UpdateMissionProgress(MatchThree::MissionTypeEnum missionType, int32_t count) const;
    void DoubleClickPieceMatched() const;
    void OnPiecesEffectCombine(platform::Vector3 position) const;
    void SetUIAcceptUIEvent(bool accept) const;
    platform::GameObject* GetBattleUITransform(const std::string& childPath) const;
    void ShowCollectingDropWater(int32_t amount) const;
    void RefreshMissionProgress() const;
    void PlayBonusFeedBackAnim() const;
    platform::Vector2 GetFixedPosChangeToEffect(int32_t type) const;

private:
    const platform::LuaFunction* handler(LuaActionType type) const;
    template <typename... A>
    void notify(LuaActionType type, A&&... args) const;
    template <typename R, typename... A>
    R ask(LuaActionType type, R fallback, A&&... args) const;

    std::unordered_map<LuaActionType, platform::LuaFunction, LuaActionTypeComparer, LuaActionTypeComparer> handlers;
};
