/*
 * Works out whether a few single hits would finish every open mission, and on how many cells.
 * findPosToCompleteMission lists the open missions with what each lacks, rejects combinations by
 * the two mission lists, and has runFinder send each mission to a finder that fills a list of
 * encoded cells. A finder answers false when a cell fails its test or too few cells qualify, and
 * one such answer ends the search with 0. The cell list is refilled for each mission, so only the
 * count adds up across missions.
 */
#include "engine/turn/PropHintControl.h"

#include <algorithm>
#include <optional>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

// A mission on the first list can be hinted only when it lacks exactly one and no other mission is
// open. One on the second list may lack more, but must also be the only one open.
PropHintControl::PropHintControl(std::shared_ptr<MatchDataPool> _level)
    : level(std::move(_level)),
      onlyExistOnePosTipsMissionList{Mission_ColorA, Mission_ColorB,    Mission_ColorC, Mission_ColorD,  Mission_ColorE,
                                     Mission_ColorF, Mission_Liquorice, Mission_Walnut, Mission_Balloon},
      onlyExistOneTypeTipsMissionList{Mission_FruitDish} {}

// Returns the sum of the cells found, or 0 as soon as one rule fails; with no open mission it is 0
// as well. Example: two ice cells and one snow cell, all at level 1 and uncovered, give 2 + 1 = 3,
// within the limit of 4.
int32_t PropHintControl::findPosToCompleteMission() {
    notCompleteMissionList = {};
    bool onePosition = false;
    auto inList = [](const std::vector<MissionTypeEnum>& list, MissionTypeEnum mission) {
        return std::find(list.begin(), list.end(), mission) != list.end();
    };
    for (const auto& [mission, target] : level->missionTargetList) {
        const int32_t* progressEntry = level->missionProgressList.get(mission);
        const int32_t progress = progressEntry ? *progressEntry : 0;
        if (progress >= target) continue;
        // Only the first one-position mission has its lack tested here. A second one passes, but
        // then two missions are open and the onePosition test below returns 0.
        if (inList(onlyExistOnePosTipsMissionList, mission) && !onePosition) {
            if (target - progress >= 2) return 0;
            onePosition = true;
        }
        notCompleteMissionList.insert_or_assign(mission, target - progress);
    }
    if (notCompleteMissionList.size() >= 2) {
        for (const auto& entry : notCompleteMissionList) {
            if (inList(onlyExistOneTypeTipsMissionList, entry.first)) return 0;
        }
        if (onePosition) return 0;
    }
    int32_t total = 0;
    bool collectablesCounted = false;
    for (const auto& [mission, need] : notCompleteMissionList) {
        // A lack of 5 against a limit of 4 stops here, before any scan of the board.
        if (need > HintMaxNum) return 0;
        // Both collect missions share the same collectables: their cells are counted once.
        const bool collect = mission == Mission_CollectA || mission == Mission_CollectB;
        if (collect && collectablesCounted) continue;
        collectablesCounted = collectablesCounted || collect;
        completeMissionNeedMatchList.clear();
        if (!runFinder(mission, need, completeMissionNeedMatchList)) {
            // A finder can fail with part of its cells already listed, so they are removed before
            // giving up.
            completeMissionNeedMatchList.clear();
            return 0;
        }
        total += static_cast<int32_t>(completeMissionNeedMatchList.size());
        // Cells are added per mission without looking for overlap, so a cell that serves two
        // different kinds counts twice towards the limit.
        if (total > HintMaxNum) return 0;
    }
    return total;
}

// Colour missions map by offset: one past Mission_ColorA gives PiecesType_A + 1, so both enums
// must keep their colours in the same unbroken order. A mission with no case here yields false,
// which cancels the hint for all open missions.
bool PropHintControl::runFinder(MissionTypeEnum mission, int32_t need, std::vector<int32_t>& list) {
    if (mission >= Mission_ColorA && mission <= Mission_ColorF)
        return findPosToCompleteMissionNormalPieces(static_cast<PiecesType>(PiecesType_A + (mission - Mission_ColorA)), list,
                                                    need);
    switch (mission) {
        case Mission_CollectA:
        case Mission_CollectB: return findPosToCompleteMissionCollect(list);
        case Mission_Ice: return findPosToCompleteMissionIceHint(list);
        case Mission_Snow: return findPosToCompleteMiddleOrderEleMissionHint(Ele_Snow, list, -1);
        case Mission_Chocolate: return findPosToCompleteMissionChocolate(list);
        case Mission_BearBottomIce: return findPosToCompleteMissionBearBottomIce(list);
        case Mission_Marshmallow: return findPosToCompleteMissionMarshmallow(list);
        case Mission_BearInHoney: return findPosToCompleteMissionHoneyBear(list);
        case Mission_HardStone: return findPosToCompleteMissionHardStone(list);
        case Mission_Liquorice: return findPosToCompleteMissionLiquorice(list, need);
        // The fixed 1 equals need: Walnut is on the one-position list, so it gets here only when
        // it lacks one.
        case Mission_Walnut: return findPosToCompleteMissionWalnut(list, 1);
        case Mission_Lamp: return findPosToCompleteMissionLamp(list);
        case Mission_FruitDish: return findPosToCompleteMissionFruit(list);
        case Mission_Balloon: return findPosToCompleteMissionNormalPieces(PiecesType_Balloon, list, need);
        case Mission_WoodBox: return findPosToCompleteMiddleOrderEleMissionHint(Ele_WoodBox, list, -1);
        // With 0 as skipLevel, a cup holder at level 0 adds no cell. Snow and WoodBox pass -1, so
        // their elements at level 0 are still listed.
        case Mission_Cup: return findPosToCompleteMiddleOrderEleMissionHint(Ele_CupHolder, list, 0);
        default: return false;
    }
}

// ---------------------------------------------------------------- shared tests

const std::vector<std::shared_ptr<BlockBase>>& PropHintControl::elementsOf(MyElement eleType) const {
    // A shared empty list lets the function return a reference even when the level has no list for
    // the kind, so callers can loop without a null test.
    static const std::vector<std::shared_ptr<BlockBase>> none;
    const auto* list = level->getElementList(eleType);
    return list ? *list : none;
}

// An off-board position or a cell without items counts as uncovered instead of failing.
bool PropHintControl::hasTopItem(int32_t column, int32_t row) const {
    return level->isValidColumnRow(column, row) && level->_items(column, row) &&
           level->_items(column, row)->isHaveTopOrderItem();
}

bool PropHintControl::holdsBlockedPieces(int32_t column, int32_t row) const {
    const auto pieces = level->getPiecesWithPos(column, row);
    return pieces && (pieces->isObstaclePieces() || pieces->isCollectionTypePieces());
}

// A single unfit element fails the whole kind. Levels 1 and 1 give two cells; levels 1 and 2 give
// false, with the first cell left in the list. The mission's need is not consulted, so all fitting
// elements are listed, and a kind with no elements succeeds with an empty list.
bool PropHintControl::findLowLevelElements(MyElement eleType, std::vector<int32_t>& list, int32_t skipLevel,
                                           bool failOnBlockedPieces) {
    list.clear();
    for (const auto& element : elementsOf(eleType)) {
        const int32_t column = element->Column;
        const int32_t row = element->Row;
        if (element->ItemLevel() > 1 || hasTopItem(column, row)) return false;
        if (failOnBlockedPieces && holdsBlockedPieces(column, row)) return false;
        // Comes after the tests above, so an element at skipLevel still fails the search when a
        // top item covers it.
        if (element->ItemLevel() == skipLevel) continue;
        list.push_back(MatchDataPool::getEncodeColumnRow(column, row));
    }
    return true;
}

// Unlike findLowLevelElements, an element that does not qualify is passed over. With leastNum 1, a
// covered first element and a free second one give true with one cell. Running out of elements
// first gives false, and so does an empty kind.
template <typename Qualifies>
bool PropHintControl::findCountedElements(MyElement eleType, std::vector<int32_t>& list, int32_t leastNum,
                                          Qualifies qualifies) {
    list.clear();
    for (const auto& element : elementsOf(eleType)) {
        if (qualifies(*element)) list.push_back(MatchDataPool::getEncodeColumnRow(element->Column, element->Row));
        if (static_cast<int32_t>(list.size()) >= leastNum) return true;
    }
    return false;
}

// ---------------------------------------------------------------- element finders

bool PropHintControl::findPosToCompleteMissionIceHint(std::vector<int32_t>& list) {
    // Ice and marshmallow lumps are searched with failOnBlockedPieces, so an obstacle or
    // collectable standing on one of them ends the hint even at level 1.
    return findLowLevelElements(Ele_Ice, list, -1, true);
}

bool PropHintControl::findPosToCompleteMiddleOrderEleMissionHint(MyElement eleType, std::vector<int32_t>& list,
                                                                 int32_t skipLevel) {
    return findLowLevelElements(eleType, list, skipLevel, false);
}

bool PropHintControl::findPosToCompleteMissionChocolate(std::vector<int32_t>& list) {
    // Needs its own list because findLowLevelElements clears the one it is given; passing list
    // twice would lose the first kind's cells.
    std::vector<int32_t> whiteChocolate;
    if (!findLowLevelElements(Ele_Chocolate, list, -1, false)) return false;
    if (!findLowLevelElements(Ele_WhiteChoc, whiteChocolate, -1, false)) return false;
    list.insert(list.end(), whiteChocolate.begin(), whiteChocolate.end());
    return true;
}

bool PropHintControl::findPosToCompleteMissionMarshmallow(std::vector<int32_t>& list) {
    return findLowLevelElements(Ele_Marshmallow_Lump, list, -1, true);
}

bool PropHintControl::findPosToCompleteMissionHardStone(std::vector<int32_t>& list) {
    return findLowLevelElements(Ele_HardStone, list, -1, false);
}

bool PropHintControl::findPosToCompleteMissionLamp(std::vector<int32_t>& list) {
    return findLowLevelElements(Ele_Lamp, list, -1, false);
}

bool PropHintControl::findPosToCompleteMissionBearBottomIce(std::vector<int32_t>& list) {
    list.clear();
    // Counts all ice on the board, not just the ice over bears: five ice cells rule the hint out
    // even if only one of them covers a bear.
    if (level->getElementCount(Ele_Ice) > HintMaxNum) return false;
    for (const auto& element : elementsOf(Ele_BearBottomIce)) {
        const auto bear = std::dynamic_pointer_cast<ItemBearBottomIce>(element);
        if (!bear) continue;
        for (const auto& cell : bear->getHoldPositionList()) {
            if (!level->isValidColumnRow(cell.column, cell.row) || !level->_items(cell.column, cell.row)) continue;
            const auto ice = level->_items(cell.column, cell.row)->getFixedTypeItem(Ele_Ice);
            // A bear's cell without ice needs no hit. Where there is ice, its own cell is listed,
            // not the bear's.
            if (!ice) continue;
            if (ice->ItemLevel() > 1 || hasTopItem(ice->Column, ice->Row) || holdsBlockedPieces(ice->Column, ice->Row))
                return false;
            list.push_back(MatchDataPool::getEncodeColumnRow(ice->Column, ice->Row));
        }
    }
    return true;
}

bool PropHintControl::findPosToCompleteMissionHoneyBear(std::vector<int32_t>& list) {
    list.clear();
    for (const auto& bear : elementsOf(Ele_BearInHoney)) {
        const auto& items = level->_items(bear->Column, bear->Row);
        const auto honey = items ? items->getFixedTypeItem(Ele_Honey) : nullptr;
        // Honey above level 1 would take more than one hit. A bear with no honey on its cell is
        // still listed as one hit.
        if (honey && honey->ItemLevel() > 1) return false;
        list.push_back(MatchDataPool::getEncodeColumnRow(bear->Column, bear->Row));
    }
    return true;
}

bool PropHintControl::findPosToCompleteMissionLiquorice(std::vector<int32_t>& list, int32_t leastNum) {
    // The level is not looked at here: being free of a top item is enough.
    return findCountedElements(Ele_Liquorice, list, leastNum,
                               [this](const BlockBase& element) { return !hasTopItem(element.Column, element.Row); });
}

bool PropHintControl::findPosToCompleteMissionWalnut(std::vector<int32_t>& list, int32_t leastNum) {
    return findCountedElements(Ele_Waltnut, list, leastNum, [this](const BlockBase& element) {
        // Exactly level 1 is asked for, so a walnut at level 0 is passed over as well as one above
        // 1.
        return element.ItemLevel() == 1 && !hasTopItem(element.Column, element.Row);
    });
}

bool PropHintControl::findPosToCompleteMissionFruit(std::vector<int32_t>& list) {
    // Succeeds only when all dish elements on the board belong to one dish. With need 3 and a dish
    // of four parts, the first three parts are listed; the fourth is still compared but not added.
    list.clear();
    const auto& dishes = elementsOf(Ele_FruitDish);
    if (dishes.empty()) return false;
    const int32_t* target = level->missionTargetList.get(Mission_FruitDish);
    const int32_t* progress = level->missionProgressList.get(Mission_FruitDish);
    const int32_t need = (target ? *target : 0) - (progress ? *progress : 0);
    // Parts of a linked dish are traced to their shared RealityObject, and an element without one
    // stands for itself. The results are compared by address, so equal-looking dishes still count
    // as two.
    auto realityOf = [](const std::shared_ptr<BlockBase>& element) -> const BlockBase* {
        const auto part = std::dynamic_pointer_cast<ItemMultiLink>(element);
        if (part && part->RealityObject) return part->RealityObject.get();
        return element.get();
    };
    const BlockBase* dish = realityOf(dishes.front());
    for (const auto& element : dishes) {
        if (realityOf(element) != dish) {
            list.clear();
            return false;
        }
        if (static_cast<int32_t>(list.size()) < need) list.push_back(MatchDataPool::getEncodeColumnRow(element->Column, element->Row));
    }
    return true;
}

// ---------------------------------------------------------------- pieces finders

bool PropHintControl::findPosToCompleteMissionNormalPieces(PiecesType piecesType, std::vector<int32_t>& list,
                                                           int32_t leastNum) {
    list.clear();
    const int32_t first = MatchDataPool::getEncodeColumnRow(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow);
    const int32_t last = MatchDataPool::getEncodeColumnRow(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
    const int32_t count = last - first + 1;
    if (count < 1) return false;
    // The draw comes before any cell is tested, so a search that finds nothing has still taken one
    // number from the random stream.
    const int32_t start = MatchDataPool::RandomInt(0, last - first);
    for (int32_t i = 0; i < count; ++i) {
        // Walks the whole code range once from a random start and wraps round. With first 10, last
        // 14 and start 3, the order is 13, 14, 10, 11, 12.
        const int32_t encoded = first + (start + i) % count;
        int32_t column = 0;
        int32_t row = 0;
        MatchDataPool::getDecodeColumnRow(encoded, column, row);
        // Codes between first and last are not taken to be playable cells; each one is checked
        // before its piece is read.
        if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) continue;
        const auto pieces = level->getPiecesWithPos(column, row);
        // A piece of the right type with the Gift effect does not count towards leastNum.
        if (!pieces || pieces->PiecesType != piecesType || pieces->getEffectType() == PiecesEffect_Gift) continue;
        if (hasTopItem(column, row)) continue;
        list.push_back(encoded);
        if (static_cast<int32_t>(list.size()) >= leastNum) return true;
    }
    return false;
}

bool PropHintControl::findPosToCompleteMissionCollect(std::vector<int32_t>& list) {
    // Collectables are gathered first and judged afterwards, because the total alone can rule the
    // hint out before any path is examined.
    list.clear();
    std::vector<int32_t> gathered;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            const auto pieces = level->getPiecesWithPos(column, row);
            if (pieces && pieces->isCollectionTypePieces()) gathered.push_back(MatchDataPool::getEncodeColumnRow(column, row));
        }
    }
    // The number on the board must lie between what is still needed and the limit: with 3 needed
    // and a limit of 4, both 2 and 5 fail.
    const int32_t stillNeeded = level->getCollectMissionTotalNeedNum() - level->getCollectMissionCollectedNum();
    if (static_cast<int32_t>(gathered.size()) > HintMaxNum || static_cast<int32_t>(gathered.size()) < stillNeeded)
        return false;
    // The optional keeps a cell without a top item apart from one whose top item is at level 0, a
    // difference the next-cell test below depends on.
    auto topLevelOf = [this](int32_t column, int32_t row) -> std::optional<int32_t> {
        if (!hasTopItem(column, row)) return std::nullopt;
        return level->_items(column, row)->getTopOrderItem()->ItemLevel();
    };
    for (const int32_t encoded : gathered) {
        int32_t column = 0;
        int32_t row = 0;
        MatchDataPool::getDecodeColumnRow(encoded, column, row);
        const auto& items = level->_items(column, row);
        // A collectable already at the end of its line needs a hole there, no fence in its
        // direction of movement and a cover of level 1 at most. It is listed as one hit even with
        // no cover.
        if (level->isEndPosInMoveLine(column, row)) {
            if (!items->isHaveCollectionHole()) return false;
            if (items->getItemFence(level->getMoveDirection(column, row))) return false;
            if (topLevelOf(column, row).value_or(0) > 1) return false;
            list.push_back(encoded);
            continue;
        }
        int32_t nextColumn = 0;
        int32_t nextRow = 0;
        // With no next cell to move to, the collectable is passed over: it adds no cell and does
        // not fail the search.
        if (!level->findTargetColumnRow(column, row, nextColumn, nextRow)) continue;
        const auto& nextItems = level->_items(nextColumn, nextRow);
        // The hole has to be in the very next cell, so a collectable two or more moves away from
        // one cancels the hint.
        if (!nextItems || !nextItems->isHaveCollectionHole()) return false;
        const auto nextPieces = level->getPiecesWithPos(nextColumn, nextRow);
        // The item is looked up only when no piece is there, so at most one of the two is set
        // below.
        const auto nextItem = nextPieces ? nullptr : nextItems->getPiecesOrderItem();
        if (nextPieces && nextPieces->isCollectionTypePieces()) continue;
        if (const auto topLevel = topLevelOf(nextColumn, nextRow)) {
            if (*topLevel > 1) return false;
            // A cover at level 0 or less adds no cell. At level 1 it takes up the one hit, so a
            // piece or item beneath it would need a second and fails the search.
            if (*topLevel != 1) continue;
            if (nextPieces || nextItem) return false;
            list.push_back(encoded);
            continue;
        }
        // With no cover, whatever stands in the next cell must go in one hit: level 1 at most, and
        // no Gift piece. An empty next cell passes too.
        if (nextPieces) {
            if (nextPieces->ItemLevel() > 1 || nextPieces->getEffectType() == PiecesEffect_Gift) return false;
        } else if (nextItem && nextItem->ItemLevel() > 1) {
            return false;
        }
        // The collectable's own cell is recorded, not the next cell that was examined.
        list.push_back(encoded);
    }
    return true;
}

}  // namespace MatchThree
