/*
 * Counts hits on a magic stone down to level 1, where the next hit raises NeedShowMagic instead of
 * lowering the level.
 */
#include "engine/elements/kinds/ItemMagicStone.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemMagicStone::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .breakJamSpread = true,
    .recoverTime = [] { return MatchConfig::Cof_MatchRecoverTime_MagicStone; },
};

ItemMagicStone::ItemMagicStone(int32_t level, DirectionTypeEnum directionType)
    : ItemPolicyBase(ItemType_MagicStone, Ele_MagicStone, level, Policy), Direction(directionType) {}

bool ItemMagicStone::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    if (NeedShowMagic || ItemLevel() <= 0) return false;
    // The requested decrease is ignored: a level 3 stone goes to 2, then 1, and the third hit
    // latches with the level still at 1.
    if (ItemLevel() == 1)
        NeedShowMagic = true;
    else
        ItemLevel(ItemLevel() - 1);
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
