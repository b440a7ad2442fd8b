/*
 * Default hit handling for elements: a hit lowers the level, then the element either starts its
 * match at 0 or recovers for a while. Kinds replace single steps through the virtual methods.
 */
#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

namespace {
// Recover times at or below this are treated as none.
constexpr float kMinRecoverTime = 0.00001f;
}  // namespace

ItemBase::ItemBase() { BlockType = Block_Item; }

ItemBase::ItemBase(ItemTypeEnum itemType, int32_t level) : ItemType(itemType) {
    BlockType = Block_Item;
    ItemLevel(level);
}

bool ItemBase::itemNeedPiecesRoundMatch(PiecesType) const { return false; }

bool ItemBase::itemNeedEffectRoundMatch(MatchTypeEnum, PiecesType) const { return false; }

bool ItemBase::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>&) {
    // An element already at 0 refuses the hit, so a running match does not have its time
    // restarted.
    if (ItemLevel() <= 0) return false;
    ItemLevel(ItemLevel() - decreaseLevel);
    if (ItemLevel() <= 0) {
        // A hit of 3 on level 2 gives -1, stored as 0.
        ItemLevel(0);
        MatchState = MatchState_Matching;
        MatchProcessTime = itemMatchProcessTime();
    }
    // Also reached after the last hit, but the state is Matching by then, so the idle test inside
    // starts no recovery.
    itemIntoMatchRecover();
    return true;
}

void ItemBase::itemIntoMatchRecover() {
    if (isMatchStateNone() && itemMatchRecoverTime() > kMinRecoverTime) {
        MatchRecoverState = MatchRecover_Ing;
        MatchRecoverTime = itemMatchRecoverTime();
    }
}

}  // namespace MatchThree
