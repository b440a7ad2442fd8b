/*
 * Runs a lamp that loses levels to hits and can climb back through tryUpgrade. Hits and recovery
 * meet in RecoverCountDown, which a hit raises to delay the next climb.
 */
#include "engine/elements/kinds/ItemLamp.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

namespace {
// A hit that leaves the lamp lit costs it one extra turn end before it rises.
constexpr int32_t kRecoverCountDownAfterHit = 2;
}  // namespace

constinit const ItemPolicy ItemLamp::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemLamp; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemLamp; },
    .score = [] { return MatchConfig::Cof_Score_ItemLamp; },
};

ItemLamp::ItemLamp(int32_t level) : ItemPolicyBase(ItemType_Lamp, Ele_Lamp, level, Policy) {}

// Does not look at RecoverCountDown, so the caller has to check it first. Level 0 rises to 1 and
// level 1 to 2; at 2 it returns false.
bool ItemLamp::tryUpgrade() {
    if (ItemLevel() > 1) return false;
    ItemLevel(ItemLevel() + 1);
    return true;
}

bool ItemLamp::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) {
    if (!ItemBase::itemMatchDecreaseLevel(decreaseLevel, matchInfo)) return false;
    // Set only after the base has accepted the hit and a level remains; a refused or final hit
    // leaves the countdown as it was.
    if (ItemLevel() > 0) RecoverCountDown = kRecoverCountDownAfterHit;
    return true;
}

}  // namespace MatchThree
