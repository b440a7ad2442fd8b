/*
 * Keeps a cat's hiding flag and its timer in step: hiding starts the full time, cancelling clears
 * it.
 */
#include "engine/elements/kinds/ItemCat.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemCat::Policy{
    .ridesConveyor = true,
    .score = [] { return MatchConfig::Cof_Score_ItemCat; },
};

ItemCat::ItemCat() : ItemPolicyBase(ItemType_Cat, Ele_Cat, 1, Policy) {}

void ItemCat::intoHide() {
    if (isHide) return;
    isHide = true;
    hideRemainTime = MatchConfig::Cof_Time_CatHide;
}

void ItemCat::cancleHide() {
    if (!isHide) return;
    isHide = false;
    // Drops the rest of the time, so a cat shown early does not report it.
    hideRemainTime = 0.0f;
}

}  // namespace MatchThree
