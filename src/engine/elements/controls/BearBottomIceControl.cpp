/*
 * Places bears under ice before the board is built and collects them in play once their cells hold
 * no ice. Placement turns the level's settings into rules and tries them all on working lists;
 * elements are created only when every bear of the rule list has found room. Collection starts the
 * bear's match, drops its record and sets a wait that update counts down and handleComplete
 * respects. The working lists are members shared by the placement methods, so the steps must run
 * in the order randomCreateBear gives them.
 */
#include "engine/elements/controls/BearBottomIceControl.h"

#include <algorithm>
#include <memory>

#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree {

void BearBottomIceControl::update(float dTime) {
    // The countdown comes before the check, so a wait set in this frame is not shortened by the
    // same dTime.
    if (collectBearWaitTime > 0.0001f) collectBearWaitTime -= dTime;
    if (MatchConfig::Cof_IceBearCollectImmediately) checkBearBottomIceCollect();
}

bool BearBottomIceControl::checkBearBottomIceCollect() {
    if (elementRecord(*level, Ele_BearBottomIce).empty()) return false;
    bool collected = false;
    MatchControl* matchControl = MatchControl::getInstance();
    for (const auto& bear : recordsOf<ItemBearBottomIce>(*level, Ele_BearBottomIce)) {
        const auto& cells = bear->getHoldPositionList();
        // One cell with ice is enough to hold the bear back. A cell without a stack counts as free
        // of ice.
        const bool iceLeft = std::any_of(cells.begin(), cells.end(), [this](const CoordinateInt& cell) {
            const MatchItem* stack = cellItems(*level, cell.column, cell.row);
            return stack && stack->isHaveFixedItem(Ele_Ice);
        });
        if (iceLeft) continue;
        if (matchControl)
            matchControl->itemIntoMatchStart(bear, std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Normal));
        level->removeElementRecord(bear);
        // The wait is raised once per covered cell, so a bear over two cells raises it at two
        // positions.
        if (matchControl)
            for (const auto& cell : cells) matchControl->increaseWaitBearBottomIceMatchPos(cell);
        collected = true;
    }
    if (collected) {
        // Several bears collected in one pass share a single wait: it is set, not added up. With
        // the last record gone mayRest would otherwise depend on this time alone, so it is set
        // before the control is woken.
        collectBearWaitTime = MatchConfig::Cof_MatchTime_ItemBearBottomIce;
        wake();
    }
    return collected;
}

void BearBottomIceControl::randomCreateBear() {
    if (!level->randomBearDataList.empty()) {
        randomAddBearConfList.clear();
        // The size comes from the entry's place in the list: entries (3, 0) and (1, 2) ask for
        // three bears of size 1 with rotate 0 and one of size 2 with rotate 2. An entry with count
        // 0 still uses up its size.
        int32_t size = 1;
        for (const auto& [count, rotate] : level->randomBearDataList) randomAddBearConfList.emplace_back(size++, count, rotate);
        randomCreateBearWithConfig();
    }
    bool movedZone = false;
    const auto& perFocus = level->multiCBRandomElementConfigList;
    for (std::size_t point = 0; point < perFocus.size(); ++point) {
        randomAddBearConfList.clear();
        // Rotate 2 leaves the orientation open; tryPlaceAtAnchor then tries both.
        for (const auto& entry : perFocus[point])
            if (entry.type == Ele_BearBottomIce) randomAddBearConfList.emplace_back(entry.level, entry.count, 2);
        if (randomAddBearConfList.empty()) continue;
        level->changeFocusPoint(static_cast<int32_t>(point));
        movedZone = true;
        randomCreateBearWithConfig();
    }
    // Placing moved the focus, so it goes back to the first point; if no point had bears, the
    // focus was never touched.
    if (movedZone) level->changeFocusPoint(0);
    clearWorkingLists();
}

bool BearBottomIceControl::randomCreateBearWithConfig() {
    if (randomAddBearConfList.empty()) return false;
    hadExistBearPosList.clear();
    // Cells of bears already on record are gathered once, before the attempts, because no attempt
    // creates anything until it has fully succeeded.
    for (const auto& bear : recordsOf<ItemBearBottomIce>(*level, Ele_BearBottomIce))
        for (const auto& cell : bear->getHoldPositionList())
            if (level->isMatchZoneColumnRow(cell.column, cell.row, true)) hadExistBearPosList.push_back(cell);
    // Bigger bears go first, while there is still room for their larger footprints; small ones
    // placed earlier could block them. Equal sizes keep their configured order.
    std::stable_sort(randomAddBearConfList.begin(), randomAddBearConfList.end(),
                     [](const RandomAddBearConfig& a, const RandomAddBearConfig& b) { return a.level > b.level; });
    for (int32_t attempt = 0; attempt < MaxPlacementAttempts; ++attempt) {
        // Each attempt starts from the real bears only, which forgets the cells a failed attempt
        // had claimed.
        hadExistBearPos_CopyList = hadExistBearPosList;
        recordConfirmBearList.clear();
        if (!tryPlaceAllRules()) continue;
        // Creation waits until all rules are met, so a failed attempt leaves the board as it was.
        // Orientation 1 is passed on as 2 and orientation 0 as 1.
        for (const auto& bear : recordConfirmBearList)
            level->createElementAtColumnRow(bear.column, bear.row, Ele_BearBottomIce, bear.level, bear.rotate == 1 ? 2 : 1, 0, 0, 0);
        recordConfirmBearList.clear();
        return true;
    }
    recordConfirmBearList.clear();
    return false;
}

bool BearBottomIceControl::tryPlaceAllRules() {
    for (const auto& rule : randomAddBearConfList) {
        if (rule.count <= 0) continue;
        // The anchors are rebuilt for each rule: a cell erased because a size 3 bear did not fit
        // may still take a size 1 bear. Within one rule an erased anchor stays out, since claimed
        // cells only grow during an attempt.
        couldRandomBearPos_CopyList.clear();
        for (const auto& cell : level->couldRandomBearPosList)
            if (level->isMatchZoneColumnRow(cell.column, cell.row, false)) couldRandomBearPos_CopyList.push_back(cell);
        for (int32_t bear = 0; bear < rule.count; ++bear) {
            // Each failed anchor leaves the list, so this ends within the list's length.
            while (true) {
                MatchDataPool::removeSameCoordinate(couldRandomBearPos_CopyList, hadExistBearPos_CopyList);
                // Besides ending the attempt, this keeps the upper bound below from becoming -1.
                if (couldRandomBearPos_CopyList.empty()) return false;
                const int32_t index = MatchDataPool::RandomInt(0, static_cast<int32_t>(couldRandomBearPos_CopyList.size()) - 1);
                const auto at = couldRandomBearPos_CopyList.begin() + index;
                if (tryPlaceAtAnchor(*at, rule)) break;
                couldRandomBearPos_CopyList.erase(at);
            }
        }
    }
    return true;
}

bool BearBottomIceControl::tryPlaceAtAnchor(const CoordinateInt& anchor, const RandomAddBearConfig& rule) {
    int32_t first = rule.rotate;
    // Rotate 0 and 1 are fixed orientations. With other values a random one goes first and 1 -
    // first gives the second, so a draw of 1 is followed by 0.
    const bool either = rule.rotate != 0 && rule.rotate != 1;
    if (either) first = MatchDataPool::RandomInt(0, 1);
    std::vector<CoordinateInt> footprint;
    for (int32_t tried = 0; tried < (either ? 2 : 1); ++tried) {
        const int32_t orientation = tried == 0 ? first : 1 - first;
        if (!checkCouldAddNewBear(anchor, rule.level, orientation == 1, footprint)) continue;
        // The footprint is claimed at once, so the next bear of this attempt cannot overlap it.
        hadExistBearPos_CopyList.insert(hadExistBearPos_CopyList.end(), footprint.begin(), footprint.end());
        recordConfirmBearList.emplace_back(anchor.column, anchor.row, rule.level, orientation);
        return true;
    }
    return false;
}

bool BearBottomIceControl::checkCouldAddNewBear(const CoordinateInt& anchor, int32_t size, bool rotate,
                                                std::vector<CoordinateInt>& holdPosList) const {
    MatchDataPool::getBearBottomIceHoldPosList(anchor, size, rotate, holdPosList);
    // all_of is true for an empty list, so an empty footprint has to be refused here.
    if (holdPosList.empty()) return false;
    // Each cell must lie in the match zone, hold ice and be unclaimed. The claims are read from
    // the attempt's copy, so the answer depends on the bears placed so far in it.
    return std::all_of(holdPosList.begin(), holdPosList.end(), [this](const CoordinateInt& cell) {
        if (!level->isMatchZoneColumnRow(cell.column, cell.row, false)) return false;
        const MatchItem* stack = cellItems(*level, cell.column, cell.row);
        return stack && stack->isHaveFixedItem(Ele_Ice) && !MatchDataPool::isContainCoordinate(hadExistBearPos_CopyList, cell);
    });
}

void BearBottomIceControl::clearWorkingLists() {
    randomAddBearConfList.clear();
    hadExistBearPosList.clear();
    hadExistBearPos_CopyList.clear();
    couldRandomBearPos_CopyList.clear();
    recordConfirmBearList.clear();
}

}  // namespace MatchThree
