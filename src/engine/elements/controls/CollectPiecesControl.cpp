/*
 * Takes collectables off the board through two lists, so that marking and removal fall in separate
 * passes. checkCollect marks and locks a piece and puts it on the first list; handleCollect
 * removes what is on the second list and then moves the first one over. A piece marked by the
 * check at the end of update 1 is moved over in update 2 and removed in update 3, while one marked
 * by a drop control before update 1 is removed in update 2.
 */
#include "engine/elements/controls/CollectPiecesControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemCollectionHole.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree {

bool CollectPiecesControl::couldBeCollected(const Pieces& pieces) {
    const int32_t column = pieces.Column;
    const int32_t row = pieces.Row;
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    if (pieces.BeInSwapping || !pieces.isMatchStateNone() || pieces.WillBeCollect) return false;
    // A piece whose drop state has not ended yet is still accepted once it has arrived at its
    // target.
    if (!pieces.ArriveTargetPos && !pieces.isDropStateNone()) return false;
    const MatchItem* stack = cellItems(*level, column, row);
    if (!stack || !stack->isHaveCollectionHole() || stack->isHaveForbidPiecesDrop()) return false;
    // A fence on the side towards which pieces move from this cell closes the exit.
    return !level->checkItemFenceExist(column, row, level->getMoveDirection(column, row));
}

void CollectPiecesControl::checkCollect() {
    // Pieces marked by an earlier check of this frame stay listed: they are already marked and
    // would otherwise stay locked on their exit for good.
    // Asked by the drop every frame, mostly on boards without collectables.
    const uint64_t additions = level->elementRecordAdditions();
    // As long as nothing was added to the records since they were last found empty, they are still
    // empty and the scan can be skipped.
    if (collectablesEmpty.stillEmptyAt(additions)) return;
    bool anyHeld = false;
    for (const WatchedRecord& collected : kCollectedKinds) {
        const MyElement kind = collected.kind;
        if (elementRecord(*level, kind).empty()) continue;
        anyHeld = true;
        for (const auto& pieces : recordsOf<Pieces>(*level, kind)) {
            if (!couldBeCollected(*pieces)) continue;
            pieces->WillBeCollect = true;
            // The locks keep the marked piece from dropping or being swapped off its exit before
            // its turn to be removed.
            pieces->increaseDropLock(1);
            pieces->increaseSwapLock();
            willBeCollectedPiecesList.push_back(pieces);
            wake();
        }
    }
    if (anyHeld)
        collectablesEmpty.forget();
    else
        collectablesEmpty.foundEmptyAt(additions);
}

void CollectPiecesControl::handleCollect() {
    MatchControl* matchControl = MatchControl::getInstance();
    for (const auto& pieces : handleCollectedPiecesList) {
        pieces->WillBeCollect = false;
        if (matchControl)
            matchControl->piecesIntoMatchStart(pieces, std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Collection));
        std::shared_ptr<ItemCollectionHole> hole;
        if (const MatchItem* stack = cellItems(*level, pieces->Column, pieces->Row))
            hole = std::dynamic_pointer_cast<ItemCollectionHole>(stack->getFixedTypeItem(Ele_CollectOut));
        MsgDispatch::getInstance().postMsg(Msg_DropCollectOccur, std::make_shared<MsgDropCollectOccur>(hole));
        if (int32_t* current = level->collectCurrentList.get(MatchDataPool::getCollectMissionTypeOfPiecesType(pieces->PiecesType)))
            *current -= 1;
        // This needs the count just lowered above, so that the shortfall includes the piece that
        // is leaving.
        if (level->getElementCount(Ele_CollectionCreator) == 0) updateNeedCreateCollectNum();
    }
    handleCollectedPiecesList.clear();
    handleCollectedPiecesList.swap(willBeCollectedPiecesList);
}

void CollectPiecesControl::updateNeedCreateCollectNum() {
    const int32_t onBoard = level->getCollectMissionCurrentNum();
    if (onBoard >= level->CollectMinNum) return;
    // With a minimum of 2, 1 on the board and nothing pending, 1 is requested. If the missions
    // need 5 in total and 1 is collected, 3 are still needed and the 1 stands; with a total of 2,
    // the cap brings it down to 0.
    level->NeedCreateCollectNum += level->CollectMinNum - onBoard;
    const int32_t stillNeeded = level->getCollectMissionTotalNeedNum() - onBoard - level->getCollectMissionCollectedNum();
    level->NeedCreateCollectNum = std::min(level->NeedCreateCollectNum, stillNeeded);
}

}  // namespace MatchThree
