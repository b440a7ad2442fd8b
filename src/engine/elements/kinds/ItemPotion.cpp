/*
 * Routes a hit on any of the four cells to the reality, which holds the colour slots and the
 * broken-id history. The hit remembers the cell it struck first, takes its levels and clears a
 * slot through eliminatePotion. The neighbour questions read the same colour list, so a colour
 * stops drawing hits once its last slot is cleared.
 */
#include "engine/elements/kinds/ItemPotion.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"

namespace MatchThree {

namespace {
int32_t sortIndexOfCorner(SquareCornerTypeEnum cornerType) {
    switch (cornerType) {
        case SquareCorner_RightTop:
            return 1;
        case SquareCorner_LeftBottom:
            return 2;
        case SquareCorner_RightBottom:
            return 3;
        default:
            return 0;
    }
}
}  // namespace

ItemPotion::ItemPotion(const std::shared_ptr<ItemPotion>& reality, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_Potion, PotionNum) {
    joinElement(Ele_Potion, reality, cornerType);
    MatchBaseScore = MatchConfig::Cof_Score_ItemPotion;
    // Only the reality needs the history, because hits are forwarded before acceptMatchID runs.
    // Its SortIndex stays 0, matching the first entry of the coordinate list.
    if (isReality())
        createBrokenIDHistory(PotionNum);
    else
        SortIndex = sortIndexOfCorner(cornerType);
}

void ItemPotion::setPotionType(PiecesType p1, PiecesType p2, PiecesType p3, PiecesType p4) {
    realityAs<ItemPotion>().potionTypeList = {p1, p2, p3, p4};
}

bool ItemPotion::isContainPotion(PiecesType colour) const {
    return colour != PiecesType_None &&
           std::find(potionTypeList.begin(), potionTypeList.end(), colour) != potionTypeList.end();
}

const std::array<CoordinateInt, ItemPotion::PotionNum>& ItemPotion::getPotionCoordinateList() {
    ItemPotion& reality = realityAs<ItemPotion>();
    // A reality at (3, 5) gives (3, 5), (4, 5), (3, 4), (4, 4). The result is cached, so Column
    // and Row must be set before the first call.
    if (!reality.coordinateList) {
        const int32_t c = reality.Column;
        const int32_t r = reality.Row;
        reality.coordinateList = {{{c, r}, {c + 1, r}, {c, r - 1}, {c + 1, r - 1}}};
    }
    return *reality.coordinateList;
}

void ItemPotion::eliminatePotion(PiecesType colour, int32_t slot) {
    auto& list = potionTypeList;
    const bool slotInList = slot >= 0 && slot < PotionNum;
    if (colour != PiecesType_None) {
        // With the colours A, B, A, C, a hit of A on slot 2 clears slot 2; the search alone would
        // clear slot 0.
        if (slotInList && list[slot] == colour) {
            list[slot] = PiecesType_None;
            return;
        }
        auto it = std::find(list.begin(), list.end(), colour);
        if (it != list.end()) *it = PiecesType_None;
        return;
    }
    if (slotInList && list[slot] != PiecesType_None) {
        list[slot] = PiecesType_None;
        return;
    }
    // A start of 2 tries slots 2, 3, 0, 1. The draw is made even when no slot holds a colour, so
    // the random stream advances either way.
    const int32_t start = MatchDataPool::RandomInt(0, PotionNum - 1);
    for (int32_t k = 0; k < PotionNum; ++k) {
        PiecesType& entry = list[(start + k) % PotionNum];
        if (entry != PiecesType_None) {
            entry = PiecesType_None;
            return;
        }
    }
}

bool ItemPotion::itemNeedPiecesRoundMatch(PiecesType piecesType) const {
    return realityAs<ItemPotion>().isContainPotion(piecesType);
}

bool ItemPotion::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const {
    return matchType == MatchType_Color && realityAs<ItemPotion>().isContainPotion(piecesType);
}

float ItemPotion::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemPotion; }

bool ItemPotion::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) {
    // A hit on slot 3 stores 3 here; the forwarded call on the reality finds it set and doesn't
    // overwrite it with its own 0.
    if (firstBrokenIndex == -1) firstBrokenIndex = SortIndex;
    if (!isReality()) return RealityObject->itemMatchDecreaseLevel(decreaseLevel, matchInfo);

    // The first cell belongs to this hit only, refused or not, so the next hit starts afresh.
    const int32_t firstSlot = firstBrokenIndex;
    firstBrokenIndex = -1;
    if (ItemLevel() <= 0) return false;
    if (!acceptMatchID(matchInfo)) return false;
    ItemLevel(ItemLevel() - decreaseLevel);
    // At level 1 a hit of 2 gives -1: the level goes back to 0 and all slots are emptied. A hit of
    // 1 lands exactly on 0 and clears one slot.
    if (ItemLevel() < 0) {
        ItemLevel(0);
        potionTypeList.fill(PiecesType_None);
    } else {
        // A hit without match info counts as colourless.
        eliminatePotion(matchInfo ? matchInfo->matchPiecesType : PiecesType_None, firstSlot);
    }
    if (ItemLevel() == 0) allIntoMatching();
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
