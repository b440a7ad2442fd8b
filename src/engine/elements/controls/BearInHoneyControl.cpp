/*
 * Places honey bears under honey cells, collects those whose honey is worn down to 0, and can
 * strike the zone's remaining honey at once. Placement serves each focus point's configured count
 * first and then tops up to the mission target. In play, update looks for freed bears in every
 * call, while handleComplete stays false as long as a freed bear or the wait after a stroke is
 * left. The stroke itself collects no bear; that is left to checkBearCollect.
 */
#include "engine/elements/controls/BearInHoneyControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemBearInHoney.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/controls/CollectedElement.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree {

void BearInHoneyControl::update(float dTime) {
    if (honeyAutoMatchWaitTime > 0.0001f) honeyAutoMatchWaitTime -= dTime;
    checkBearCollect();
}

bool BearInHoneyControl::handleComplete() {
    if (honeyAutoMatchWaitTime > 0.0001f) return false;
    const auto bears = recordsOf<ItemBearInHoney>(*level, Ele_BearInHoney);
    return std::none_of(bears.begin(), bears.end(), [this](const auto& bear) { return isFreed(*bear); });
}

// The honey must still be the top item at level 0. Honey at level 1 keeps the bear covered, and so
// does a different item on top; a cell with no top item does not count as freed either.
bool BearInHoneyControl::isFreed(const ItemBearInHoney& bear) {
    const MatchItem* stack = cellItems(*level, bear.Column, bear.Row);
    if (!stack || !stack->getTopOrderItem()) return false;
    const auto& top = stack->getTopOrderItem();
    return top->ElementType() == Ele_Honey && top->ItemLevel() == 0;
}

void BearInHoneyControl::checkBearCollect() {
    if (elementRecord(*level, Ele_BearInHoney).empty()) return;
    for (const auto& bear : recordsOf<ItemBearInHoney>(*level, Ele_BearInHoney))
        if (isFreed(*bear)) collectElementWhole(*level, bear, true);
}

void BearInHoneyControl::randomCreateHoneyBear() {
    bool movedZone = false;
    const auto& perFocus = level->multiCBRandomElementConfigList;
    for (std::size_t point = 0; point < perFocus.size(); ++point) {
        int32_t need = 0;
        // Several entries for one focus point are added up, so counts of 2 and 1 place three bears
        // in one go.
        for (const auto& entry : perFocus[point])
            if (entry.type == Ele_BearInHoney) need += entry.count;
        if (need <= 0) continue;
        level->changeFocusPoint(static_cast<int32_t>(point));
        movedZone = true;
        randomCreateHoneyBearWithCount(need);
    }
    if (movedZone) level->changeFocusPoint(0);
    // Runs after the focus is back at the first point and counts the bears just placed: with a
    // target of 5 and 3 on record, 2 more are asked for. A count at or above the target adds none.
    if (const int32_t* target = level->missionTargetList.get(Mission_BearInHoney)) {
        const int32_t recorded = level->getElementCount(Ele_BearInHoney);
        if (recorded < *target) randomCreateHoneyBearWithCount(*target - recorded);
    }
}

bool BearInHoneyControl::couldHoldNewBear(const ItemHoney& honey) {
    const CoordinateInt cell(honey.Column, honey.Row);
    if (!level->isMatchZoneColumnRow(cell.column, cell.row, false)) return false;
    const MatchItem* stack = cellItems(*level, cell.column, cell.row);
    // Beyond the zone test, a cell is refused if its stack holds a pieces-order item or if the
    // level has listed it as empty or as having a preset piece.
    if (!stack || stack->isHavePiecesOrderItem()) return false;
    return !MatchDataPool::isContainCoordinate(level->recordEmptyList, cell) &&
           !MatchDataPool::isContainCoordinate(level->recordWellSetPiecesPosList, cell);
}

void BearInHoneyControl::randomCreateHoneyBearWithCount(int32_t count) {
    for (int32_t made = 0; made < count; ++made) {
        const auto honeys = recordsOf<ItemHoney>(*level, Ele_Honey);
        const int32_t index = rotatingScanOver(honeys, [this](const auto& honey) { return couldHoldNewBear(*honey); });
        // A negative index means no honey cell qualifies, so the remaining bears are given up and
        // fewer than count are made.
        if (index < 0) return;
        const auto& honey = honeys[static_cast<std::size_t>(index)];
        level->createElementAtColumnRow(honey->Column, honey->Row, Ele_BearInHoney, 1, 0, 0, 0, 0);
    }
}

bool BearInHoneyControl::strikeHoneyAutoMatch() {
    if (!MatchConfig::Cof_HoneyBearClearWhenComplete || level->getElementCount(Ele_Honey) == 0) return false;
    // The honey is gathered before the first hit, so the strikes below run over this list and not
    // over the level's records.
    recordAutoMatchHoneyList.clear();
    for (const auto& honey : recordsOf<ItemHoney>(*level, Ele_Honey))
        if (honey->isMatchStateNone() && level->isMatchZoneColumnRow(honey->Column, honey->Row, true))
            recordAutoMatchHoneyList.push_back(honey);
    if (recordAutoMatchHoneyList.empty()) return false;
    MatchControl* matchControl = MatchControl::getInstance();
    if (!matchControl) return false;
    // Only a stroke that hit something makes the turn wait: honey that refuses the hit (locked)
    // would otherwise be struck again after every wait, for ever.
    bool struck = false;
    for (const auto& honey : recordAutoMatchHoneyList) {
        // A hit counts only if the level changed: from 2 to 1 it does, from 2 to 2 it does not.
        const int32_t before = honey->ItemLevel();
        matchControl->itemIntoMatchStart(honey, std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Auto));
        struck = struck || honey->ItemLevel() != before;
    }
    if (!struck) return false;
    honeyAutoMatchWaitTime = MatchConfig::Cof_Time_HoneyAutoMatchDelay;
    // Honey is not a watched record, so with no bear left the control may be at rest; it is woken
    // because the wait runs down only in update.
    wake();
    return true;
}

}  // namespace MatchThree
