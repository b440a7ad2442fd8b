/*
 * A creator in linked parts that pass their hits to one reality object, which alone loses levels.
 * Hits start no match here: they stop at level 1, which three hits of one level reach from the
 * full 4.
 */
#include "engine/elements/kinds/ItemCollectionCreator.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Each part stores the count, but the getters and setters go to the reality's copy.
ItemCollectionCreator::ItemCollectionCreator(const std::shared_ptr<ItemCollectionCreator>& reality, int32_t count)
    : ItemMultiLink(ItemType_CollectionCreator, CC_Max_Level),
      totalCollectionCreateNum(count),
      remainCollectionCreateNum(count) {
    joinElement(Ele_CollectionCreator, reality, SquareCorner_None);
    MatchBaseScore = MatchConfig::Cof_Score_ItemCollectionCreate;
}

float ItemCollectionCreator::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemCollectionCreate; }

float ItemCollectionCreator::itemMatchRecoverTime() const { return MatchConfig::Cof_MatchTime_ItemCollectionCreate; }

bool ItemCollectionCreator::itemMatchDecreaseLevel(int32_t decreaseLevel,
                                                   const std::shared_ptr<MatchInfoDef>& matchInfo) {
    if (!isReality()) return RealityObject->itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    // At level 1 hits are refused until the level is raised again.
    if (ItemLevel() < 2) return false;
    // Level 1 is the creator's floor: there its control makes a collectible.
    ItemLevel(ItemLevel() - decreaseLevel);
    // A hit of 5 on level 4 gives -1 and is put back to 1.
    if (ItemLevel() <= 0) ItemLevel(1);
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
