/*
 * Gives the shell its policy row and passes hits to latchAtLastLevel, which works on the shell's
 * state and countdown.
 */
#include "engine/elements/kinds/ItemRocketShell.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemRocketShell::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .breakJamSpread = true,
    .recoverTime = [] { return MatchConfig::Cof_MatchRecoverTime_RocketShell; },
};

ItemRocketShell::ItemRocketShell(int32_t level, PlaceTypeEnum placeType)
    : ItemPolicyBase(ItemType_RocketShell, Ele_RocketShell, level, Policy), PlaceType(placeType) {}

bool ItemRocketShell::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    // From level 3 two hits leave 1; the next sets RS_State_WaitLaunch with the level still 1, and
    // more are refused while it waits.
    return latchAtLastLevel(RocketShellState, RS_State_Normal, RS_State_WaitLaunch, CutDownTime,
                            MatchConfig::Cof_RocketShellWaitLuanchTime);
}

}  // namespace MatchThree
