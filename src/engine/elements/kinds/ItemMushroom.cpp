/*
 * Supplies the mushroom's policy row and its own hit rule; the base class answers the other hit
 * questions from that row.
 */
#include "engine/elements/kinds/ItemMushroom.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemMushroom::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::Always,
    .breakJamSpread = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemMushroom; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemMushroom; },
};

ItemMushroom::ItemMushroom(int32_t level) : ItemPolicyBase(ItemType_Mushroom, Ele_Mushroom, level, Policy) {}

bool ItemMushroom::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    // At level 1 the hit is refused and no recovery starts. A hit asking for 3 levels at level 3
    // still leaves 2.
    if (ItemLevel() < 2) return false;
    return loseOneLevel();
}

}  // namespace MatchThree
