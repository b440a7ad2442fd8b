/*
 * Lets a mail box take hits without wearing out: each accepted hit only starts a recovery, until
 * IsClosed is set.
 */
#include "engine/elements/kinds/ItemMailBox.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// fishTargetWhileIdle is left out because the class answers isFishFirstMatchTarget itself, where
// IsClosed also counts.
constinit const ItemPolicy ItemMailBox::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemMailBox; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemMailBox; },
    .score = [] { return MatchConfig::Cof_Score_ItemMailBox; },
};

ItemMailBox::ItemMailBox(int32_t level) : ItemPolicyBase(ItemType_MailBox, Ele_MailBox, level, Policy) {}

// Returning true is what reports the hit as accepted; the level stays untouched.
bool ItemMailBox::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    if (IsClosed) return false;
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
