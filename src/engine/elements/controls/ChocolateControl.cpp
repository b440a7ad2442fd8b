/*
 * Grows chocolate in two steps: the checks raise a flag per colour when growth is due, and
 * runFlaggedGrowths later spends the flags. Black chocolate and its machines act as one set of
 * sources, while white chocolate may thicken one piece and also spread within the same run. Both
 * colours spread through spreadFromSources, which covers at most one cell per call and reports
 * whether it did.
 */
#include "engine/elements/controls/ChocolateControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void ChocolateControl::checkNeedGrowth() {
    checkBlackChocolateNeedDiffusion();
    checkWhiteChocolateNeedDiffusion();
}

void ChocolateControl::checkBlackChocolateNeedDiffusion() {
    if (growthDue(level->HadChocolateMatched, level->CreateChocolateNum)) blackChocolateNeedDiffusion = true;
}

void ChocolateControl::checkWhiteChocolateNeedDiffusion() {
    if (growthDue(level->HadWhiteChocMatched, level->CreateWhiteChocNum)) WhiteChocolateNeedDiffusion = true;
}

// Returns whether any growth really took place. A flag is cleared even when its growth found no
// cell, so a blocked growth is not carried over; a later check has to raise the flag again.
bool ChocolateControl::runFlaggedGrowths() {
    bool acted = false;
    if (blackChocolateNeedDiffusion) {
        acted = tryBlackChocolateDiffusion() || acted;
        blackChocolateNeedDiffusion = false;
    }
    if (WhiteChocolateNeedDiffusion) {
        // The call stands before the "||" so that it runs even when the black chocolate has
        // already acted; the other way round it would be skipped.
        acted = tryWhiteChocolateDiffusion() || acted;
        WhiteChocolateNeedDiffusion = false;
    }
    return acted;
}

void ChocolateControl::appendCellsInPlay(MyElement kind, std::vector<CoordinateInt>& cells, int32_t onlyLevel) const {
    const auto* record = level->getElementList(kind);
    if (!record) return;
    for (const auto& element : *record) {
        // An onlyLevel of 0 takes every level; with 2, a level 1 element is passed over.
        if (onlyLevel > 0 && element->ItemLevel() != onlyLevel) continue;
        if (isInPlay(*element)) cells.emplace_back(element->Column, element->Row);
    }
}

// A cell qualifies only with a resting piece on it: not matching, dropping, swapping, combining or
// locked by an effect. The piece must have a base colour or be one that can be swapped to match
// directly, no top element may lie over it, and no single match may be pending on the cell. An
// empty cell is refused.
bool ChocolateControl::chocolateCouldCoverAtColumnRow(int32_t column, int32_t row) const {
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    const auto pieces = level->getPiecesWithPos(column, row);
    if (!pieces || !pieces->isMatchStateNone() || !pieces->isDropStateNone() || pieces->BeInSwapping ||
        pieces->BeInCombining || pieces->isBeEffectMatchLocked())
        return false;
    if (!pieces->isBaseColorTypePieces() && !pieces->couldSwapMatchDirectly()) return false;
    if (cellHasTopItem(*level, column, row)) return false;
    return !level->getExistStateAtColumnRow(column, row, ChessBoardState_SingleMatch);
}

bool ChocolateControl::spreadFromSources(const std::vector<CoordinateInt>& sources, MyElement grownKind,
                                         std::initializer_list<MyElement> sourceKinds) {
    std::vector<CoordinateInt> roundPosList;
    level->getMultipleRoundPos(sources, roundPosList, level->ExistFenceThisRound);
    std::vector<CoordinateInt> validRoundPosWithNormalList;
    std::vector<CoordinateInt> validRoundPosWithEffectList;
    for (const CoordinateInt& cell : roundPosList) {
        if (!chocolateCouldCoverAtColumnRow(cell.column, cell.row)) continue;
        const auto pieces = level->getPiecesWithPos(cell.column, cell.row);
        (pieces->couldSwapMatchDirectly() ? validRoundPosWithEffectList : validRoundPosWithNormalList).push_back(cell);
    }
    // Plain pieces first: a special is covered only when no plain piece can be.
    const auto& candidates =
        validRoundPosWithNormalList.empty() ? validRoundPosWithEffectList : validRoundPosWithNormalList;
    if (candidates.empty()) return false;
    // One cell is drawn at random from the chosen list; with three candidates the draw is asked
    // for 0 to 2. The empty list has to be turned away first, as the upper bound would be -1.
    const CoordinateInt chosen =
        candidates[static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(candidates.size()) - 1))];

    // The covered piece is fetched before anything grows, because the mark, the message and the
    // deletion below all need it. If no chocolate could be grown, the function leaves before
    // touching that piece.
    const auto coveredPieces = level->getPiecesWithPos(chosen.column, chosen.row);
    const auto newChocolate = growElement(grownKind, chosen, MatchConfig::Cof_Time_ChocolateSpread);
    if (!newChocolate) return false;
    // When the level asks for all chocolate to go, each new one raises the mission target by one.
    if (level->NeedRemoveAllChocolate) ControlLinks::addMissionTargetNum(Mission_Chocolate, 1);

    std::shared_ptr<ItemBase> sourceItem;
    if (const CoordinateInt* sourceCell = firstSourceNeighbour(chosen, sources)) {
        const MatchItem* items = cellItems(*level, sourceCell->column, sourceCell->row);
        // The kinds are tried in the order given, so for black chocolate a chocolate on the source
        // cell wins over a machine. The source stays null when no neighbouring source is found,
        // and the message is posted all the same.
        for (MyElement kind : sourceKinds) {
            if (items && (sourceItem = items->getFixedTypeItem(kind))) break;
        }
    }
    ControlLinks::collectCustomMark(coveredPieces, CustomMarkCollect_ChocoalteSwallow);
    MsgDispatch::getInstance().postMsg(Msg_ChocolateSpread,
                                       std::make_shared<MsgChocolateSpread>(sourceItem, coveredPieces, newChocolate));
    // Deleting comes last: the mark is collected from the piece and the message is posted while it
    // is still on the board.
    level->deletePieces(coveredPieces);
    return true;
}

bool ChocolateControl::tryBlackChocolateDiffusion() {
    // Either kind alone is enough to go on, so a machine can start new chocolate on a board that
    // has none left.
    if (level->getElementCount(Ele_Chocolate) == 0 && level->getElementCount(Ele_ChocMachine) == 0) return false;
    std::vector<CoordinateInt> sourceList;
    appendCellsInPlay(Ele_Chocolate, sourceList, 0);
    appendCellsInPlay(Ele_ChocMachine, sourceList, 0);
    return spreadFromSources(sourceList, Ele_Chocolate, {Ele_Chocolate, Ele_ChocMachine});
}

// Thickens one random level 1 chocolate that is in play and not already growing. The list is the
// caller's, but it serves as working space here and is empty again on return.
bool ChocolateControl::tryLevelOneWhiteChocGrow(std::vector<std::shared_ptr<BlockBase>>& levelOneWhiteChocList) {
    for (const auto& element : elementRecord(*level, Ele_WhiteChoc)) {
        const auto* white = dynamic_cast<const ItemWhiteChoc*>(element.get());
        if (white && white->ItemLevel() == 1 && !white->IsGrowing && isInPlay(*white))
            levelOneWhiteChocList.push_back(element);
    }
    if (levelOneWhiteChocList.empty()) return false;
    const auto chosen = levelOneWhiteChocList[static_cast<std::size_t>(
        MatchDataPool::RandomInt(0, static_cast<int32_t>(levelOneWhiteChocList.size()) - 1))];
    levelOneWhiteChocList.clear();
    // The level is raised at once, not when the growing time ends, so the level 2 search that
    // follows in the same run already sees the new level.
    chosen->ItemLevel(2);
    startGrowing(chosen, MatchConfig::Cof_Time_ChocolateGrow);
    MsgDispatch::getInstance().postMsg(Msg_ChocolateGrow,
                                       std::make_shared<MsgChocolateGrow>(std::static_pointer_cast<ItemBase>(chosen)));
    return true;
}

bool ChocolateControl::tryLevelTwoWhiteChocDiffusion(const std::vector<CoordinateInt>& levelTwoPosList) {
    if (levelTwoPosList.empty()) return false;
    return spreadFromSources(levelTwoPosList, Ele_WhiteChoc, {Ele_WhiteChoc});
}

bool ChocolateControl::tryWhiteChocolateDiffusion() {
    if (level->getElementCount(Ele_WhiteChoc) == 0) return false;
    std::vector<std::shared_ptr<BlockBase>> levelOneChocList;
    // The two results are kept apart so that the spread is tried whether or not a piece has
    // thickened; either one makes the run count as acted.
    const bool grew = tryLevelOneWhiteChocGrow(levelOneChocList);
    // The chocolate that has just grown counts as a source too.
    std::vector<CoordinateInt> levelTwoPosList;
    appendCellsInPlay(Ele_WhiteChoc, levelTwoPosList, 2);
    const bool spread = tryLevelTwoWhiteChocDiffusion(levelTwoPosList);
    return grew || spread;
}

}  // namespace MatchThree
