/*
 * Wears an egg down hit by hit and, on the finishing hit, raises NeedBrood instead of removing it.
 * While that flag or a freeze is set, further hits are refused.
 */
#include "engine/elements/kinds/ItemEgg.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemEgg::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .recoverTime = [] { return MatchConfig::Cof_MatchRecoverTime_Egg; },
    .score = [] { return MatchConfig::Cof_Score_ItemEgg; },
};

ItemEgg::ItemEgg(int32_t column, int32_t row, int32_t level) : ItemPolicyBase(ItemType_Egg, Ele_Egg, level, Policy) {
    Column = column;
    Row = row;
}

bool ItemEgg::isBroodEnable() const {
    // A broken egg may still have to wait: hatching needs no freeze, the normal state, no recovery
    // running and no queued waits.
    return NeedBrood && FreezeRound == 0 && EggState == Egg_State_Normal && isMatchRecoverStateNone() &&
           waitTimeList.empty();
}

bool ItemEgg::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>&) {
    if (NeedBrood || FreezeRound > 0) return false;
    // At level 3 a hit of 2 leaves 1 and starts recovery; a hit of 3 sets NeedBrood and puts the
    // level at 1.
    if (ItemLevel() - decreaseLevel <= 0) {
        NeedBrood = true;
        if (ItemLevel() > 1) ItemLevel(1);
        return true;
    }
    ItemLevel(ItemLevel() - decreaseLevel);
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
