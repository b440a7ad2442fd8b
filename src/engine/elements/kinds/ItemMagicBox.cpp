/*
 * Describes a magic box through its policy and hands each hit to latchAtLastLevel together with
 * the box's state and timer.
 */
#include "engine/elements/kinds/ItemMagicBox.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemMagicBox::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .breakJamSpread = true,
    .recoverTime = [] { return MatchConfig::Cof_MatchRecoverTime_MagicBox; },
    .score = [] { return MatchConfig::Cof_Score_ItemMagicBox; },
};

ItemMagicBox::ItemMagicBox(int32_t level) : ItemPolicyBase(ItemType_MagicBox, Ele_MagicBox, level, Policy) {}

// The requested decrease is ignored. Normal and waiting states are passed with the wait time, so
// the shared helper can move the box from one to the other.
bool ItemMagicBox::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    return latchAtLastLevel(MagicBoxState, MB_State_Normal, MB_State_WaitStrike, CutDownTime,
                            MatchConfig::Cof_MagicBoxWaitStrikeTime);
}

}  // namespace MatchThree
