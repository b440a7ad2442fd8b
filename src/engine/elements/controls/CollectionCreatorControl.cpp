/*
 * Lets each creator that has been worn down to level 1 and is idle turn one board cell into a
 * collectable. An update runs down the timers and then makes one pass over the creators. In that
 * pass a cell is picked, produceCollectable fills or converts it, finishProduction resets or ends
 * the creator, and a message tells of the result. The candidate cells are gathered once per pass,
 * so the cells already used are remembered separately.
 */
#include "engine/elements/controls/CollectionCreatorControl.h"

#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

void CollectionCreatorControl::update(float dTime) {
    if (waitTime > 0.0f) waitTime -= dTime;
    updatePiecesChange(dTime);
    checkCollectionCreate();
}

void CollectionCreatorControl::checkCollectionCreate() {
    if (elementRecord(*level, Ele_CollectionCreator).empty()) return;
    hadSetReplaceList.clear();
    couldReplaceList.clear();
    bool candidatesFound = false;
    for (const auto& creator : recordsOf<ItemCollectionCreator>(*level, Ele_CollectionCreator)) {
        if (creator->ItemLevel() != 1 || !creator->isMatchStateNone() || !creator->isMatchRecoverStateNone()) continue;
        replaceList.clear();
        isNewCreateList.clear();
        // The cells are searched only when a first ready creator turns up, which spares the search
        // in frames where none is ready.
        if (!candidatesFound) {
            findPosForCollectionCreate(couldReplaceList);
            candidatesFound = true;
        }
        if (couldReplaceList.empty()) break;
        const int32_t index = rotatingScanOver(couldReplaceList, [this](const CoordinateInt& cell) {
            return !MatchDataPool::isContainCoordinate(hadSetReplaceList, cell);
        });
        // No free cell for this creator means none for the rest. With three ready creators and two
        // candidates, the first two take one cell each and the third ends the pass; it stays at
        // level 1 and tries again in the next update.
        if (index < 0) break;
        const CoordinateInt cell = couldReplaceList[static_cast<std::size_t>(index)];
        replaceList.push_back(cell);
        hadSetReplaceList.push_back(cell);
        isNewCreateList.push_back(produceCollectable(cell));
        finishProduction(*creator);
        // The last entry of beChangedPiecesList is the piece produceCollectable has just appended,
        // so nothing else may be appended in between.
        MsgDispatch::getInstance().postMsg(
            Msg_ItemCollectionCreate,
            std::make_shared<MsgCollectionCreate>(creator, beChangedPiecesList.back().first, isNewCreateList.front()));
        replaceList.clear();
        isNewCreateList.clear();
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
}

// Returns true when the cell was empty and a piece had to be created, false when an existing piece
// was converted.
bool CollectionCreatorControl::produceCollectable(const CoordinateInt& cell) {
    auto pieces = level->getPiecesWithPos(cell.column, cell.row);
    const bool isNew = pieces == nullptr;
    if (isNew) {
        pieces = level->createPiecesAtColumnRow(cell.column, cell.row, PiecesType_CollectA, PiecesEffect_None, 0);
    } else {
        // The piece leaves its record while it still has its old type and is recorded again
        // further down under the new one. Its custom mark is likewise collected before the type
        // changes.
        level->removeElementRecord(pieces);
        if (GameDirector* director = GameDirector::getInstanceIfExists())
            if (auto marks = director->getCustomMarkControl())
                marks->tryCollectMarkWithFixedPieces(pieces, CustomMarkCollect_ChangeToCollection);
    }
    pieces->PiecesType = PiecesType_CollectA;
    holdPieces(*pieces);
    level->collectCurrentList[Mission_CollectA] += 1;
    if (!isNew) level->recordElement(pieces);
    beChangedPiecesList.emplace_back(pieces, MatchConfig::Cof_Time_CollectionCreateFly);
    wake();
    return isNew;
}

void CollectionCreatorControl::finishProduction(ItemCollectionCreator& creator) {
    // Back at its top level, the creator has to be worn down to level 1 again before it can
    // produce once more.
    creator.ItemLevel(ItemCollectionCreator::CC_Max_Level);
    creator.setRemainCollectionCreateNum(creator.getRemainCollectionCreateNum() - 1);
    // With 3 productions left, this one leaves 2 and the creator goes into recovery; with 1 left
    // it reaches 0, leaves its record and is sent into matching.
    if (creator.getRemainCollectionCreateNum() <= 0) {
        level->removeElementRecord(creator.shared_from_this());
        creator.allIntoMatching();
    } else {
        creator.MatchRecoverState = MatchRecover_Ing;
        creator.MatchRecoverTime = MatchConfig::Cof_MatchTime_ItemCollectionCreate;
    }
}

void CollectionCreatorControl::findPosForCollectionCreate(std::vector<CoordinateInt>& candidates) {
    if (!level->couldRandomCollectionCreatePosList) return;
    for (const auto& cell : *level->couldRandomCollectionCreatePosList) {
        // The bounds are checked first because the tile grid is read directly here.
        if (!level->isValidColumnRow(cell.column, cell.row) || !level->_tiles(cell.column, cell.row)) continue;
        if (!level->isMatchZoneColumnRow(cell.column, cell.row, true) || !level->isMatchValidAtColumnRow(cell.column, cell.row))
            continue;
        const MatchItem* stack = cellItems(*level, cell.column, cell.row);
        if (stack && (stack->isHaveTopOrderItem() || stack->isHavePiecesOrderItem())) continue;
        const auto pieces = level->getPiecesWithPos(cell.column, cell.row);
        // A cell without a piece is allowed and gets a new one. A piece that is there must be at
        // rest, of a base colour and without an effect, so specials are not converted.
        if (pieces && (!pieces->isMatchStateNone() || pieces->BeInSwapping || pieces->BeInCombining ||
                       pieces->isBeEffectMatchLocked() || !pieces->isBaseColorTypePieces() || !pieces->isEffectNone()))
            continue;
        candidates.push_back(cell);
    }
}

}  // namespace MatchThree
