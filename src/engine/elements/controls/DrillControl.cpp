/*
 * Takes a drill from counting to boring through two lists. A matched piece lowers a drill's count,
 * and at zero the drill enters waitStrikeDrillList; the timer in update() or the view's call by id
 * then moves it on as a DrillMatchDelay in drillMatchDelayList. From there handleDrillMatchDelay()
 * advances it cell by cell until it leaves the match zone. update() serves only the waiting
 * drills, so the running strikes need that second call from the match control.
 */
#include "engine/elements/controls/DrillControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/CollectorCounting.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectDelay.h"

namespace MatchThree {

namespace {
constexpr float kFirstStrikeDelay = 0.01f;
}  // namespace

// The order matters because a piece is counted by the first fitting drill in the record: of two
// drills of one colour, the one with the lower CollectSort fills first.
void DrillControl::initData() {
    auto* record = level->getElementList(Ele_Drill);
    if (!record) return;
    // Drills of equal order keep their record order.
    std::stable_sort(record->begin(), record->end(), [](const auto& a, const auto& b) {
        const auto* drillA = dynamic_cast<const ItemDrill*>(a.get());
        const auto* drillB = dynamic_cast<const ItemDrill*>(b.get());
        return drillA && drillB && drillA->CollectSort < drillB->CollectSort;
    });
}

void DrillControl::deleteData() {
    drillMatchDelayList.clear();
    waitStrikeDrillList.clear();
}

void DrillControl::completePiecesCollect(const std::shared_ptr<Pieces>& pieces) {
    if (!pieces) return;
    auto drill = countCollectedPieces<ItemDrill>(*level, Ele_Drill, *pieces);
    // A drill reaches 0 here only once, since the count skips collectors already at 0, so it
    // cannot be queued twice.
    if (drill && drill->CollectCount == 0) {
        waitStrikeDrillList.push_back({drill, MatchConfig::Cof_Time_DrillWaitStrike});
        // The control may be resting, because mayRest() is true while the waiting list is empty;
        // without this the timer would not run.
        wake();
    }
}

void DrillControl::completePiecesCollectWithChain(MatchChain& chain) {
    countCollectedChain(*level, Ele_Drill, chain, [this](const auto& pieces) { completePiecesCollect(pieces); });
}

void DrillControl::update(float dTime) {
    for (std::size_t i = 0; i < waitStrikeDrillList.size();) {
        auto& entry = waitStrikeDrillList[i];
        // A wait set to 0 or less ends at once as well: without a view no start signal comes.
        if (entry.remainTime - dTime <= 0.0f) {
            // The copy keeps the drill alive and reachable, as the erase invalidates entry.
            const auto drill = entry.drill;
            waitStrikeDrillList.erase(waitStrikeDrillList.begin() + static_cast<std::ptrdiff_t>(i));
            drillStartStrike(drill);
            // The erase moved the next entry to index i, so i must not advance.
            continue;
        }
        entry.remainTime -= dTime;
        ++i;
    }
}

void DrillControl::drillStartStrike(uint64_t drillId) {
    auto found = std::find_if(waitStrikeDrillList.begin(), waitStrikeDrillList.end(),
                              [drillId](const WaitingDrill& entry) { return entry.drill->ObjUUID() == drillId; });
    // The timer and the view's signal may both come for one drill. Whichever is first removes the
    // entry, and the later one finds nothing and ends here.
    if (found == waitStrikeDrillList.end()) return;
    const auto drill = found->drill;
    waitStrikeDrillList.erase(found);
    drillStartStrike(drill);
}

void DrillControl::drillStartStrike(const std::shared_ptr<ItemDrill>& itemDrill) {
    auto strike = std::make_shared<DrillMatchDelay>(itemDrill->Column, itemDrill->Row, itemDrill->Direction,
                                                    kFirstStrikeDelay);
    const auto cells = itemDrill->getAllObject();
    // One jam under any of the drill's cells makes the whole strike carry jam, because all its
    // hits share this matchInfo.
    strike->matchInfo->attackJam = std::any_of(cells.begin(), cells.end(), [this](const auto& cell) {
        const MatchItem* items = cellItems(*level, cell->Column, cell->Row);
        return items && items->isHaveFixedItem(Ele_Jam);
    });
    drillMatchDelayList.push_back(strike);
    level->removeElementRecord(itemDrill);
    for (const auto& cell : cells) {
        cell->MatchState = MatchState_Matching;
        cell->MatchProcessTime = cell->itemMatchProcessTime();
    }
}

// Running strikes count here although mayRest() ignores them: they need no update() of this
// control, yet the board is not settled until they end.
bool DrillControl::handleComplete() { return waitStrikeDrillList.empty() && drillMatchDelayList.empty(); }

void DrillControl::boreStep(DrillMatchDelay& strike) {
    const CoordinateInt& direction = strike.MoveDirection;
    if (strike.MatchTimes == 0) {
        // The first tick bores the drill's own two cells.
        fixedPosHappenDrillStrike(strike.matchInfo, strike.OriginalColumn, strike.OriginalRow);
        fixedPosHappenDrillStrike(strike.matchInfo, strike.OriginalColumn + direction.column,
                                  strike.OriginalRow + direction.row);
    }
    // A drill at (3,4) with direction (1,0) hits (3,4), (4,4) and (5,4) on its first tick, as the
    // reach is 0 + 2. The next tick has MatchTimes 1 and reach 3, so it hits (6,4).
    const int32_t reach = strike.MatchTimes + 2;
    const CoordinateInt next(strike.OriginalColumn + direction.column * reach, strike.OriginalRow + direction.row * reach);
    if (!level->isMatchZoneColumnRow(next.column, next.row, true)) {
        // DelayTime is not renewed, so the next call of handleDrillMatchDelay() goes straight to
        // unlocking.
        strike.MatchProcessTag = 1;
        return;
    }
    // Each raise is noted in lockDropList and taken back once when the strike ends. Both must stay
    // paired, or the cell would remain closed to filling.
    level->increaseStateAtColumnRow(next.column, next.row, ChessBoardState_ForbidFill, 1);
    strike.lockDropList.push_back(next);
    fixedPosHappenDrillStrike(strike.matchInfo, next.column, next.row);
    // The direction is reversed to name the side the drill comes in by: boring along (1,0) passes
    // (-1,0).
    if (ItemFenceControl* fences = ControlLinks::itemFenceControl())
        fences->tryMatchItemFence(strike.matchInfo, next.column, next.row, CoordinateInt(-direction.column, -direction.row));
    ++strike.MatchTimes;
    // The interval is set, not added, so a long frame still bores at most one step per strike.
    strike.DelayTime = MatchConfig::Cof_Time_DrillStrikeInterval;
}

void DrillControl::handleDrillMatchDelay(float dTime) {
    // A strike may start while the list is walked (a bored cell completes a drill's count).
    for (std::size_t i = 0; i < drillMatchDelayList.size(); ++i) {
        // A copied pointer, since an append during the hit may reallocate the list.
        const auto strike = drillMatchDelayList[i];
        strike->DelayTime -= dTime;
        if (strike->DelayTime > 0.0f) continue;
        if (strike->MatchProcessTag == 0) {
            boreStep(*strike);
        } else {
            for (const CoordinateInt& cell : strike->lockDropList)
                level->decreaseStateAtColumnRow(cell.column, cell.row, ChessBoardState_ForbidFill, 1);
            strike->lockDropList.clear();
            strike->MatchComplete = true;
        }
    }
    std::erase_if(drillMatchDelayList, [](const auto& strike) { return strike->MatchComplete; });
}

// Hits one cell in a fixed order: its elements from top to bottom, then the piece, then jam
// creation. The piece is read only after the elements were hit, so it is seen as those hits left
// it.
void DrillControl::fixedPosHappenDrillStrike(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column,
                                             int32_t row) {
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return;
    MatchControl* matchControl = ControlLinks::matchControl();
    if (!matchControl) return;
    matchControl->setCBMatchTag(column, row, CBMatchTag_HadEffectMatch);
    if (MatchItem* items = cellItems(*level, column, row)) {
        // Copies: a hit may empty a slot.
        const auto top = items->getTopOrderItem();
        const auto middle = items->getPiecesOrderItem();
        const auto bottom = items->getBottomOrderItem();
        for (const auto& item : {top, middle, bottom}) {
            if (item && item->itemNeedEffectMatch()) matchControl->itemIntoMatchStart(item, matchInfo);
        }
    }
    const auto pieces = level->getPiecesWithPos(column, row);
    if (pieces && pieces->couldMatchByEffect()) matchControl->tryMakePiecesMatch(pieces, matchInfo);
    matchControl->handleEffectMatchCreateJam(column, row, *matchInfo, true);
}

}  // namespace MatchThree
