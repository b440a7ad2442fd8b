/*
 * Splits the stone's rules in two: answers shared by all stones stand in the policy table, those
 * that depend on colour in overrides.
 */
#include "engine/elements/kinds/ItemColourStone.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// The two rules for hits from beside the cell are absent because the class answers them itself.
constinit const ItemPolicy ItemColourStone::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemColourStone; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemColourStone; },
    .score = [] { return MatchConfig::Cof_Score_ItemColourStone; },
};

ItemColourStone::ItemColourStone(int32_t level, PiecesType matchPiecesType)
    : ItemPolicyBase(ItemType_ColourStone, Ele_ColourStone, level, Policy), MatchPiecesType(matchPiecesType) {}

}  // namespace MatchThree
