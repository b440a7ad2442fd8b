/*
 * Turns piece data into sprite names, mission types and world positions for the battle view. A
 * sprite name is a base for the piece type followed by a part for its effect; positions come from
 * the GameDirector, and cell numbers from scripts are checked before they become integers.
 */
#include "battle/view/BattleCommon.h"

#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "app/root/Log.h"

#include "engine/foundation/MatchVec2.h"
#include "engine/turn/GameDirector.h"

using namespace MatchThree;

namespace {

// One comparer type serves as both hash and equality, through its one-argument and two-argument
// calls.
const std::unordered_map<PiecesType, std::string, PiecesTypeComparer, PiecesTypeComparer>& ColourNames() {
    static const std::unordered_map<PiecesType, std::string, PiecesTypeComparer, PiecesTypeComparer> names = {
        {PiecesType_A, "qizi_red"},    {PiecesType_B, "qizi_yellow"}, {PiecesType_C, "qizi_orange"},
        {PiecesType_D, "qizi_blue"},   {PiecesType_E, "qizi_green"},  {PiecesType_F, "qizi_purple"},
        {PiecesType_CollectA, "qizi_collecta"}, {PiecesType_Coin, "qizi_coins"}};
    return names;
}

}  // namespace

std::string BattleCommon::GetPiecesSpriteNameByEffectType(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffect_Fish: return "qizi_fish";
        case PiecesEffect_Vertical: return "qizi_vertical";
        case PiecesEffect_Horizontal: return "qizi_transverse";
        case PiecesEffect_Bomb: return "qizi_bomb";
        case PiecesEffect_Color: return "qizi_clear";
        case PiecesEffect_Chameleon: return "_bottle";
        case PiecesEffect_Gift: return "_giftbox";
        default: return {};
    }
}

// The level counts only for Liquorice and Walnut. PiecesType_A with the chameleon effect gives
// "qizi_red_bottle"; a type without a base name gives just the effect's part, or an empty string
// without an effect.
std::string BattleCommon::GetPiecesSpriteName(PiecesType type, PiecesEffectType effect, int32_t level) {
    if (type == PiecesType_None) return effect == PiecesEffect_None ? std::string() : GetPiecesSpriteNameByEffectType(effect);
    std::string base;
    if (const auto found = ColourNames().find(type); found != ColourNames().end())
        base = found->second;
    else if (type == PiecesType_Liquorice)
        base = "qizi_bobantang" + std::to_string(level);
    else if (type == PiecesType_Walnut)
        base = "qizi_walnut" + std::to_string(level);
    return effect == PiecesEffect_None ? base : base + GetPiecesSpriteNameByEffectType(effect);
}

MissionTypeEnum BattleCommon::GetPiecesMissionType(PiecesType type) {
    // The cast holds only while both enums give A to F the same numbers.
    return type >= PiecesType_A && type <= PiecesType_F ? static_cast<MissionTypeEnum>(type) : Mission_None;
}

platform::Vector3 BattleCoordinate::GetPosition(int32_t column, int32_t row) {
    const MatchVec2 point = GameDirector::getInstance()->pointForColumnRow(column, row);
    return {point.x, point.y, 0.0f};
}

std::optional<int32_t> BattleCoordinate::ScriptCellIndex(double value, const char* what) {
    // Far beyond the largest board, yet well inside int32, so the cast is always defined.
    constexpr double kLimit = 1e6;
    // 3.9 becomes 3 and -0.5 becomes 0, while -2.0 passes as -2, so a caller must still check the
    // board's range.
    if (std::isfinite(value) && std::fabs(value) < kLimit) return static_cast<int32_t>(value);
    Log::LogError(fmt::format("[battle] {0}: {1} is not a cell number", what, value));
    return std::nullopt;
}
