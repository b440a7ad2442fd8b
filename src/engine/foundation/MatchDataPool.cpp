/*
 * Sets up, fills and tears down the state of a battle, and answers geometry questions about its
 * board. The grids for pieces, tiles, cell stacks and state counters share one size, so initData
 * needs the class-wide column and row totals before it runs; level data is filled in next, and
 * initGameStart derives the starting values from it. Swaps and placements write a grid cell and
 * the moved object's own coordinates together, because later swaps find the cell through those
 * coordinates. Element records are kept by kind beside the grids and feed the mission targets,
 * curtain tests and counts. Neighbour queries stay inside the match zone, which is the whole board
 * until changeFocusPoint narrows it to a window.
 */
#include "engine/foundation/MatchDataPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/TrackedElements.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

namespace {

// The element kinds flying fish may aim at as other fixed elements, in preference order.
const std::vector<MyElement> kFishOtherFixedTargets = {
    Ele_Snow,        Ele_WoodBox,  Ele_Vine,     Ele_Liquorice, Ele_Coin,       Ele_Waltnut,  Ele_Chocolate,
    Ele_WhiteChoc,   Ele_Fly,      Ele_ColourStone, Ele_JellyCake, Ele_JellyBomb, Ele_IceBrick, Ele_Honey,
    Ele_BlackCandy,  Ele_HardStone, Ele_Mushroom, Ele_IceBox,   Ele_CupHolder,
};

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

// ---------------------------------------------------------------- cell-state counters

void CellStateCounters::increase(ChessBoardStateEnum state, int32_t times) {
    // The cast is to an unsigned type, so a negative state becomes a huge index and the single
    // upper-bound test rejects it too.
    const auto index = static_cast<std::size_t>(state);
    if (index >= kStateCount) return;
    // A counter that was absent starts from zero: raising it by 2 gives 2, and raising it again by
    // 1 gives 3.
    counters[index] = counters[index].value_or(0) + times;
}

// There is no floor at zero. A counter at 1 lowered by 2 stands at -1, and a single raise then
// brings it to 0, which isSet still answers as not set.
void CellStateCounters::decrease(ChessBoardStateEnum state, int32_t times) {
    const auto index = static_cast<std::size_t>(state);
    if (index >= kStateCount || !counters[index]) return;
    *counters[index] -= times;
}

// ---------------------------------------------------------------- life cycle

MatchDataPool::MatchDataPool()
    : NormalPiecesTypeOrder{PiecesType_A, PiecesType_B, PiecesType_C, PiecesType_D,
                            PiecesType_E, PiecesType_F, PiecesType_Balloon} {
    // These are class-wide values, so constructing a pool resets the board size and bounds for
    // every pool on the thread. The grids are made later, by initData.
    TotalNumColumns = 9;
    TotalNumRows = 9;
    S_StartColumn = 0;
    S_EndColumn = 8;
    S_StartRow = 0;
    S_EndRow = 8;
}

// Bounds come first, then the match zone and grids that depend on them, then the plain values and
// lists. Whatever the level sets among these must be written after this call, or it is wiped.
void MatchDataPool::initData() {
    S_StartColumn = 0;
    S_EndColumn = TotalNumColumns - 1;
    S_StartRow = 0;
    S_EndRow = TotalNumRows - 1;
    // Copies the S_ bounds, so it must follow their assignment above. A focus index of 0 means
    // that no focus window counts as played yet.
    expandMatchZoneToWholeChessbard();
    currentFocusIndex = 0;
    CoinLevel = false;

    _chessBoard.create(TotalNumColumns, TotalNumRows);
    _tiles.create(TotalNumColumns, TotalNumRows);
    _items.create(TotalNumColumns, TotalNumRows);
    _stateInChessBoard.create(TotalNumColumns, TotalNumRows);
    // The board's tiles, and its cells' element stacks, are made in one block each: the pointer of
    // each cell shares the ownership of its block, so the block goes when its last cell pointer does.
    const auto cells = static_cast<std::size_t>(TotalNumColumns) * static_cast<std::size_t>(TotalNumRows);
    // The reserve is what keeps the tile addresses valid: without it a growing vector would move
    // its tiles and leave the earlier cell pointers dangling. The cell stacks need no reserve, as
    // their vector is built at full size at once.
    auto tileBlock = std::make_shared<std::vector<MatchTile>>();
    tileBlock->reserve(cells);
    auto itemBlock = std::make_shared<std::vector<MatchItem>>(cells);
    // Runs column by column, in step with getEncodeColumnRow: with 9 rows, column 2 row 3 is stack
    // 2 * 9 + 3 = 21.
    std::size_t cell = 0;
    for (int32_t column = 0; column < TotalNumColumns; ++column) {
        for (int32_t row = 0; row < TotalNumRows; ++row, ++cell) {
            _tiles(column, row) = std::shared_ptr<MatchTile>(tileBlock, &tileBlock->emplace_back(column, row));
            _items(column, row) = std::shared_ptr<MatchItem>(itemBlock, &(*itemBlock)[cell]);
        }
    }

    MoveStep = 0;
    NeedCreateCollectNum = 0;
    TimeLimit = 0;
    StepLimit = 0;
    OneStarScore = 0;
    TwoStarScore = 0;
    ThreeStarScore = 0;
    CurrentScore = 0;

    IsCollectMission = false;
    DoubleAmountFish = false;
    ExistJamNum = 0;
    MissionMaxPriority = Mission_None;
    HavePiecesObstacleMatched = false;
    NeedRemoveAllChocolate = false;
    NeedRemoveAllMarshmallow = false;
    globalLockDropTimes = 0;
    globalLockSwapTimes = 0;
    // Provisional: preHandleDataAfterLevelDataLoaded lowers it to 0 when the level turns out to
    // have no collect mission.
    CollectMinNum = 1;
    EggCreateNum = 4;
    ChameleonStep = 0;
    ChameleonNum = 0;
    ExistFenceThisRound = false;
    SkillStrikedThisRound = false;
    FenceMatchEnable = MatchConfig::Cof_FenceMatchEnable;
    FenceBreakMatch = MatchConfig::Cof_FenceBreakNormalRoundMatch;

    recordAddEffectList.clear();
    randomAddEffectList.clear();
    recordEmptyList.clear();
    recordWellSetPiecesPosList.clear();
    colorProbabilityList.clear();
    missionTargetList.clear();
    missionProgressList.clear();
    collectExpectList.clear();
    collectCurrentList.clear();
    magicboxMatchPriorityList.clear();
    transmitCopyList.clear();

    recordElementMap.clear();
    // Each tracked kind gets an empty list, in the order of kTrackedElements. getElementList reads
    // a list by that position first, so inserting in another order would send it to the slower
    // search by key.
    for (MyElement type : kTrackedElements) recordElementMap.insert_or_assign(type, {});
    // A copy, so the pool's list can be changed for a level without touching the constant.
    findTargetFixedOtherElementList = kFishOtherFixedTargets;

    fenceRecordList.clear();
    randomBearDataList.clear();
    couldRandomBearPosList.clear();
    if (couldRandomCollectionCreatePosList) couldRandomCollectionCreatePosList->clear();
    piecesNumberCache.clear();
    giftRandomDataList.clear();
    elementDropControlInfoMap.clear();
    fishFixedTargetConfigList.clear();
    scoreRecordList.clear();
    missionRecordList.clear();
    statisticList.clear();
    normalPiecesTypeEnable.clear();
    normalPiecesTypeColorAim.clear();
    // Both maps get an entry for each kind in the same order as the colour weights and flags, so a
    // kind the level does not mention reads as false rather than missing.
    for (PiecesType type : NormalPiecesTypeOrder) {
        normalPiecesTypeEnable.insert_or_assign(type, false);
        normalPiecesTypeColorAim.insert_or_assign(type, false);
    }
}

// Call it once the level data has set IsCollectMission. Called earlier, it would see the false
// left by initData and drop the minimum for collect levels too.
void MatchDataPool::preHandleDataAfterLevelDataLoaded() {
    if (!IsCollectMission) CollectMinNum = 0;
}

// Needs the limits, removal flags, elements and tiles of the level in place, since it reads them
// to derive the remaining steps and time, the mission targets and the flow lines.
void MatchDataPool::initGameStart() {
    CurrentScore = 0;
    NeedCreateChameleonNum = 0;
    HadChocolateMatched = false;
    HadMarshmallowMatched = false;
    HadWhiteChocMatched = false;
    CreateWhiteChocNum = 0;
    CreateChocolateNum = 0;
    CreateMarshmallowNum = 0;
    MoveStep = 0;
    RemainStep = StepLimit.GetValue();
    RemainStepCompleteMission = 0;
    RemainTime = static_cast<float>(TimeLimit.GetValue());

    // A step limit wins when both limits are set. With neither above zero, the limit type keeps
    // the value it had.
    if (StepLimit > 0)
        MissionLimitType = MissionLimit_Step;
    else if (TimeLimit > 0)
        MissionLimitType = MissionLimit_Time;

    // The target is a count of the records at this moment, so the elements must be recorded
    // before: 3 of the first kind and 2 of the second give a target of 5, replacing any target set
    // earlier for that mission.
    if (NeedRemoveAllChocolate)
        missionTargetList.insert_or_assign(Mission_Chocolate,
                                           getElementCount(Ele_Chocolate) + getElementCount(Ele_WhiteChoc));
    // The same snapshot for a single kind; with none recorded the target is 0.
    if (NeedRemoveAllMarshmallow)
        missionTargetList.insert_or_assign(Mission_Marshmallow, getElementCount(Ele_Marshmallow_Lump));

    ExistFenceThisRound = checkElementExistInRecord(Ele_Fence);
    scoreRecordList.clear();
    missionRecordList.clear();
    statisticList.clear();
    setTotalMoveLine();
}

// Walks the three object grids by the dimensions of _items, which holds because initData makes
// them all the same size. A second call finds empty handles and does nothing to them.
void MatchDataPool::deleteData() {
    if (!_chessBoard.exists() && !_tiles.exists() && !_items.exists()) return;
    for (int32_t column = 0; column < _items.columns(); ++column) {
        for (int32_t row = 0; row < _items.rows(); ++row) {
            // onDelete runs while the cell still holds the piece, and the handle is dropped
            // afterwards. The piece itself lives on for as long as anything else shares it.
            if (auto& pieces = _chessBoard(column, row)) {
                pieces->onDelete();
                pieces.reset();
            }
            if (auto& tile = _tiles(column, row)) {
                tile->onDelete();
                tile.reset();
            }
            if (auto& item = _items(column, row)) {
                item->onDelete();
                item.reset();
            }
        }
    }
}

// ---------------------------------------------------------------- cell queries

bool MatchDataPool::isInFocusWindow(const CoordinateInt& focus, int32_t column, int32_t row) {
    // Integer halves reach equally to both sides: a size of 9 gives 4, so a focus at column 6
    // covers columns 2 to 10. An even size such as 8 also gives 4, and so covers 9 cells.
    const int32_t halfColumns = MatchConfig::Cof_ColumnNum / 2;
    const int32_t halfRows = MatchConfig::Cof_RowNum / 2;
    return inRange(column, focus.column - halfColumns, focus.column + halfColumns) &&
           inRange(row, focus.row - halfRows, focus.row + halfRows);
}

// Windows with an index below the current one count as played: at index 2 these are windows 0 and
// 1, at index 0 none. The negative index is raised to 0 before the unsigned cast, which would
// otherwise turn it into a huge count.
bool MatchDataPool::inPlayedFocusWindow(int32_t column, int32_t row) const {
    const auto played = std::min<std::size_t>(static_cast<std::size_t>(std::max(currentFocusIndex, 0)),
                                              focusPointWithOverSizeChessboard.size());
    for (std::size_t i = 0; i < played; ++i)
        if (isInFocusWindow(focusPointWithOverSizeChessboard[i], column, row)) return true;
    return false;
}

// Stricter than isMatchZoneColumnRow: the cell must also have a tile, so a hole inside the zone
// answers false.
bool MatchDataPool::isExistTileMatchZone(int32_t column, int32_t row) const {
    if (!inRange(column, MZ_StartColumn, MZ_EndColumn) || !inRange(row, MZ_StartRow, MZ_EndRow)) return false;
    return _tiles.contains(column, row) && _tiles(column, row) != nullptr;
}

// An index with no focus point answers false. The window is not cut to the board, so a coordinate
// beyond the edge can still answer true.
bool MatchDataPool::isInFixedFocusZoneColumnRow(int32_t column, int32_t row, int32_t focusIndex) const {
    if (focusIndex < 0 || static_cast<std::size_t>(focusIndex) >= focusPointWithOverSizeChessboard.size())
        return false;
    return isInFocusWindow(focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)], column, row);
}

const std::vector<MatchDataPool::BlockPtr>* MatchDataPool::curtainRecords() const { return getElementList(Ele_Curtain); }

bool MatchDataPool::anyCurtain() const {
    const auto* curtains = curtainRecords();
    return curtains && !curtains->empty();
}

// Tests the curtains one by one, as one curtain may cover many cells. isUnderCurtain asks the
// cheap live count first, so boards without curtains don't get here through it.
bool MatchDataPool::anyCurtainCovers(int32_t column, int32_t row) const {
    const auto* curtains = curtainRecords();
    if (!curtains || curtains->empty()) return false;
    return std::any_of(curtains->begin(), curtains->end(), [column, row](const BlockPtr& block) {
        // Records hold the common base type, so the cast is needed to reach the covering test; an
        // entry that is not a curtain covers nothing.
        const auto* curtain = dynamic_cast<const ItemCurtain*>(block.get());
        return curtain && curtain->coversColumnRow(column, row);
    });
}

// Answers from the recorded list, not from the piece grid: a cell that merely has no piece at the
// moment is not in it.
bool MatchDataPool::isEmptyPiecesAtColumnRow(int32_t column, int32_t row) const {
    return isContainCoordinate(recordEmptyList, column, row);
}

MatchDataPool::PiecesPtr MatchDataPool::getPiecesWithPos(int32_t column, int32_t row) const {
    // The bounds are class-wide while the grid belongs to this pool, so the cell must pass both
    // tests. The returned handle shares ownership, unlike the reference piecesInCell gives.
    if (!isValidColumnRow(column, row) || !_chessBoard.contains(column, row)) return nullptr;
    return _chessBoard(column, row);
}

// ---------------------------------------------------------------- cell-state counters

void MatchDataPool::increaseStateAtColumnRow(int32_t column, int32_t row, ChessBoardStateEnum state, int32_t times) {
    // A cell outside the grid is ignored without notice, so callers may pass neighbours without
    // testing them first.
    if (_stateInChessBoard.contains(column, row)) _stateInChessBoard(column, row).increase(state, times);
}

void MatchDataPool::decreaseStateAtColumnRow(int32_t column, int32_t row, ChessBoardStateEnum state, int32_t times) {
    if (_stateInChessBoard.contains(column, row)) _stateInChessBoard(column, row).decrease(state, times);
}

// ---------------------------------------------------------------- swaps

bool MatchDataPool::isPiecesCouldSwap(const PiecesPtr& pieces) const {
    // The piece's own state is tested first, then its cell, then the curtains, which may take a
    // scan. The global swap lock is not part of the answer; it has its own query,
    // isGlobalSwapLocked.
    if (!pieces) return false;
    if (pieces->MatchState != MatchState_None) return false;
    if (pieces->BeInCombining || pieces->BeInSwapping) return false;
    if (!pieces->isDropStateNone()) return false;
    if (pieces->isMoveLocked() || pieces->isSwapLocked()) return false;
    const int32_t column = pieces->Column;
    const int32_t row = pieces->Row;
    // The coordinates are checked before they are used to read the cell's stack below.
    if (!cellInGrids(column, row)) return false;
    if (getExistStateAtColumnRow(column, row, ChessBoardState_SingleMatch)) return false;
    const auto& item = _items(column, row);
    if (item && item->isHaveForbidPiecesSwap()) return false;
    return !isUnderCurtain(column, row);
}

// Steps along columns and rows are added: (3,4) and (3,5) give 1 and are adjacent, while the
// diagonal (3,4) and (4,5) gives 2 and the same cell gives 0. The board bounds play no part.
bool MatchDataPool::checkTwoPosAdjacent(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
    return std::abs(columnA - columnB) + std::abs(rowA - rowB) == 1;
}

bool MatchDataPool::checkTwoPosAdjacent(const CoordinateInt& posA, const CoordinateInt& posB) {
    return checkTwoPosAdjacent(posA.column, posA.row, posB.column, posB.row);
}

// Each piece's Column and Row must name the cell that holds it, because the grid is written
// through them. Pass handles kept outside the grid: a reference into _chessBoard, such as
// piecesInCell returns, would change with the first write below.
void MatchDataPool::performSwap(const PiecesPtr& piecesA, const PiecesPtr& piecesB) {
    if (!piecesA || !piecesB) return;
    // Both cells are copied before anything is written, since the piece fields are overwritten one
    // after the other. With A at (2,3) and B at (2,4), A ends at (2,4) and B at (2,3).
    const CoordinateInt cellA(piecesA->Column, piecesA->Row);
    const CoordinateInt cellB(piecesB->Column, piecesB->Row);
    if (!cellInGrids(cellA.column, cellA.row) || !cellInGrids(cellB.column, cellB.row)) return;
    _chessBoard(cellA.column, cellA.row) = piecesB;
    _chessBoard(cellB.column, cellB.row) = piecesA;
    piecesA->Column = cellB.column;
    piecesA->Row = cellB.row;
    piecesB->Column = cellA.column;
    piecesB->Row = cellA.row;
    // The drawn positions are exchanged rather than computed afresh, so pieces displaced from
    // their cell centres keep exactly the two positions they had between them.
    std::swap(piecesA->CurrentPos, piecesB->CurrentPos);
}

// An occupied target turns into a full swap of the two pieces; an empty one is a plain move that
// leaves the old cell empty.
void MatchDataPool::performSwap(const PiecesPtr& piecesA, const CoordinateInt& B) {
    if (!piecesA || !cellInGrids(B.column, B.row)) return;
    // Holding a copy of the handle meets the two-piece swap's need for handles outside the grid.
    if (const PiecesPtr onB = _chessBoard(B.column, B.row)) {
        performSwap(piecesA, onB);
        return;
    }
    // The old cell is cleared only if it still holds this very piece. A piece with stale
    // coordinates would otherwise wipe out another one.
    if (cellInGrids(piecesA->Column, piecesA->Row) && _chessBoard(piecesA->Column, piecesA->Row) == piecesA)
        _chessBoard(piecesA->Column, piecesA->Row).reset();
    piecesA->Column = B.column;
    piecesA->Row = B.row;
    // No second piece offers a position to take over, so it is computed as the centre of the
    // target cell.
    piecesA->CurrentPos = pointForColumnRow(B.column, B.row);
    _chessBoard(B.column, B.row) = piecesA;
}

// With an empty tile, the one piece present moves to the other side's cell: A to posB, or B to
// posA. A missing piece where one is needed ends the call with the swap unchanged.
void MatchDataPool::performSwap(MatchSwap& swap) {
    if (swap.swapWithEmptyTile) {
        if (swap.PiecesA)
            performSwap(swap.PiecesA, swap.posB);
        else if (swap.PiecesB)
            performSwap(swap.PiecesB, swap.posA);
        else
            return;
    } else {
        if (!swap.PiecesA || !swap.PiecesB) return;
        performSwap(swap.PiecesA, swap.PiecesB);
    }
    // Afterwards posA names the cell where A's side now is, so performing the same swap a second
    // time moves the pieces back.
    std::swap(swap.posA, swap.posB);
}

void MatchDataPool::performSwap(CoordinateInt& A, CoordinateInt& B) { std::swap(A, B); }

// ---------------------------------------------------------------- match zone and focus points

void MatchDataPool::addFocusPointInOverSizeChessboard(int32_t column, int32_t row) {
    focusPointWithOverSizeChessboard.emplace_back(column, row);
}

// An index with no focus point leaves both the zone and the current index as they were. A valid
// one also decides which windows count as played, namely those before it.
void MatchDataPool::changeFocusPoint(int32_t focusIndex) {
    if (focusIndex < 0 || static_cast<std::size_t>(focusIndex) >= focusPointWithOverSizeChessboard.size()) return;
    currentFocusIndex = focusIndex;
    const CoordinateInt& focus = focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)];
    const int32_t halfColumns = MatchConfig::Cof_ColumnNum / 2;
    const int32_t halfRows = MatchConfig::Cof_RowNum / 2;
    // The window is cut to the board. With a half of 4 and columns 0 to 17, a focus at column 2
    // would span -2 to 6 and becomes 0 to 6.
    MZ_StartColumn = std::max(focus.column - halfColumns, S_StartColumn);
    MZ_EndColumn = std::min(focus.column + halfColumns, S_EndColumn);
    MZ_StartRow = std::max(focus.row - halfRows, S_StartRow);
    MZ_EndRow = std::min(focus.row + halfRows, S_EndRow);
}

// The current focus index stays as it is, so windows played before still count as played in
// queries that leave out the overlap.
void MatchDataPool::expandMatchZoneToWholeChessbard() {
    MZ_StartColumn = S_StartColumn;
    MZ_EndColumn = S_EndColumn;
    MZ_StartRow = S_StartRow;
    MZ_EndRow = S_EndRow;
}

// ---------------------------------------------------------------- element records and placement

void MatchDataPool::recordElement(const BlockPtr& object) {
    // A kind without a record list is skipped. Duplicates are not looked for: recording an object
    // twice lists and counts it twice.
    if (!object) return;
    if (auto* list = getElementList(object->ElementType())) addToRecord(*list, object);
}

void MatchDataPool::addToRecord(std::vector<BlockPtr>& record, const BlockPtr& object) {
    record.push_back(object);
    ++recordAdditions;
}

// The list is chosen by the object's type now, so it must be the type it was recorded under. The
// first matching entry goes and the rest keep their order; code walking the same list must allow
// for the erase.
void MatchDataPool::removeElementRecord(const BlockPtr& object) {
    if (!object) return;
    auto* list = getElementList(object->ElementType());
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), object);
    if (it != list->end()) list->erase(it);
}

const std::vector<MatchDataPool::BlockPtr>* MatchDataPool::elementListByKey(MyElement type) const {
    return recordElementMap.get(type);
}

// An untracked kind and a tracked kind with an empty list both answer 0.
int32_t MatchDataPool::getElementCount(MyElement type) const {
    const auto* list = getElementList(type);
    return list ? static_cast<int32_t>(list->size()) : 0;
}

// The item learns its cell before it joins the stack, so addItem sees the right coordinates.
// recordElement is not called here.
void MatchDataPool::addItemAtColumnRow(const ItemPtr& item, int32_t column, int32_t row) {
    if (!item || !cellInGrids(column, row)) return;
    item->Column = column;
    item->Row = row;
    item->CurrentPos = pointForColumnRow(column, row);
    if (auto& cell = _items(column, row)) cell->addItem(item);
}

// Null entries are skipped while coordinates are set, but the list is handed to the stack whole,
// nulls included.
void MatchDataPool::addItemsAtColumnRow(const std::vector<ItemPtr>& items, int32_t column, int32_t row) {
    if (!cellInGrids(column, row)) return;
    for (const auto& item : items) {
        if (!item) continue;
        item->Column = column;
        item->Row = row;
        item->CurrentPos = pointForColumnRow(column, row);
    }
    if (auto& cell = _items(column, row)) cell->addItems(items);
}

// A null piece empties the cell. Unlike performSwap, this does not clear the cell a piece came
// from, and a piece it replaces keeps its old coordinates.
void MatchDataPool::addPiecesAtColumnRow(const PiecesPtr& pieces, int32_t column, int32_t row) {
    if (!cellInGrids(column, row)) return;
    _chessBoard(column, row) = pieces;
    if (!pieces) return;
    pieces->Column = column;
    pieces->Row = row;
    pieces->CurrentPos = pointForColumnRow(column, row);
}

const MatchItem* MatchDataPool::fenceHolder(int32_t column, int32_t row, const CoordinateInt& direction,
                                            CoordinateInt& side) const {
    // The test for living fences comes first, so a board without any costs no cell lookups.
    const auto holds = [this](int32_t c, int32_t r, const CoordinateInt& s) -> const MatchItem* {
        if (!ItemFence::anyAlive() || !isValidColumnRow(c, r) || !cellInGrids(c, r)) return nullptr;
        const MatchItem* items = _items(c, r).get();
        return items && items->isHaveItemFence(s) ? items : nullptr;
    };
    side = direction;
    // The cell's own fence is preferred. Asked for the top of (3,4), the search tries (3,4) facing
    // top, then (3,5) facing bottom; side is rewritten for the second try so that it fits the
    // stack returned.
    if (const MatchItem* own = holds(column, row, side)) return own;
    // The neighbour on that side may hold the fence, facing back.
    if (direction.equal(MatchDefine::CoorDirection_Top))
        return holds(column, row + 1, side = MatchDefine::CoorDirection_Bottom);
    if (direction.equal(MatchDefine::CoorDirection_Left))
        return holds(column - 1, row, side = MatchDefine::CoorDirection_Right);
    if (direction.equal(MatchDefine::CoorDirection_Right))
        return holds(column + 1, row, side = MatchDefine::CoorDirection_Left);
    if (direction.equal(MatchDefine::CoorDirection_Bottom))
        return holds(column, row - 1, side = MatchDefine::CoorDirection_Top);
    // A direction that is none of the four can match only the cell's own fence, as no neighbour
    // belongs to it.
    return nullptr;
}

// The fence is fetched by the side fenceHolder reports, not by the direction asked: when the
// neighbour holds it, the two are opposite.
std::shared_ptr<ItemFence> MatchDataPool::getItemFence(int32_t column, int32_t row,
                                                       const CoordinateInt& direction) const {
    CoordinateInt side;
    const MatchItem* holder = fenceHolder(column, row, direction, side);
    return holder ? holder->getItemFence(side) : nullptr;
}

bool MatchDataPool::checkItemFenceExist(int32_t column, int32_t row, const CoordinateInt& direction) const {
    CoordinateInt side;
    return fenceHolder(column, row, direction, side) != nullptr;
}

// ---------------------------------------------------------------- random streams

// The linear congruential step of the C standard's sample rand, on a 64-bit state.
void MatchDataPool::skipBoardDraws(uint64_t draws) {
    // Stepping through Random keeps the draw count right as well as the state. A RandomInt with a
    // valid range costs one step too, so skipping n stands in for n of those.
    for (uint64_t i = 0; i < draws; ++i) Random();
}

// This stream has its own state, so draws from it neither shift the board's sequence nor count in
// boardDrawCount.
int32_t MatchDataPool::Random_Ai() { return stepStream(random_next_ai); }

int32_t MatchDataPool::RandomInt_Ai(int32_t lo, int32_t hi) { return drawInRange(random_next_ai, lo, hi); }

// ---------------------------------------------------------------- codes and neighbour queries

void MatchDataPool::getDecodeColumnRow(int32_t encode, int32_t& column, int32_t& row) {
    // With no rows the outputs are left untouched instead of dividing by zero, so callers should
    // give them a value beforehand.
    if (TotalNumRows == 0) return;
    // Reverses getEncodeColumnRow: with 9 rows, 21 gives column 2 and row 3. The row total must be
    // the one used for encoding, or the code names another cell.
    column = encode / TotalNumRows;
    row = encode % TotalNumRows;
}

// Each colour gets a bit of its own, so codes can be combined into one mask: a type of value 3
// gives 1 << 2 = 4. Kinds outside A to F give 0, which adds nothing to a mask.
int32_t MatchDataPool::getEncodePiecesType(PiecesType type) {
    if (type < PiecesType_A || type > PiecesType_F) return 0;
    return 1 << (static_cast<int32_t>(type) - 1);
}

// A fence blocks only when the pool's rule is on and the caller asks for it; the lookup comes
// last, as it may read two cells.
bool MatchDataPool::fenceBlocks(const CoordinateInt& pos, const CoordinateInt& direction, bool checkFenceBlock) const {
    return FenceBreakMatch && checkFenceBlock && checkItemFenceExist(pos.column, pos.row, direction);
}

// One fence test from the fixed cell is enough, since fenceHolder looks at both sides of the edge.
// Holes are not filtered out: a neighbour needs only to lie in the match zone.
template <typename DirectionFilter>
void MatchDataPool::appendRoundPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                                   bool checkFenceBlock, DirectionFilter useDirection) const {
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        if (!useDirection(direction) || fenceBlocks(fixedPos, direction, checkFenceBlock)) continue;
        const CoordinateInt neighbour(fixedPos.column + direction.column, fixedPos.row + direction.row);
        if (isMatchZoneColumnRow(neighbour.column, neighbour.row, true)) getPosList.push_back(neighbour);
    }
}

void MatchDataPool::getSingleRoundPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                                      bool checkFenceBlock) const {
    appendRoundPos(fixedPos, getPosList, checkFenceBlock, [](const CoordinateInt&) { return true; });
}

void MatchDataPool::getSingleTopDownPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                                        bool checkFenceBlock) const {
    // A direction with no column step is vertical, so only the cells above and below remain.
    appendRoundPos(fixedPos, getPosList, checkFenceBlock, [](const CoordinateInt& d) { return d.column == 0; });
}

void MatchDataPool::getSingleLeftRightPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                                          bool checkFenceBlock) const {
    // A direction with no row step is horizontal, so only the cells to the left and right remain.
    appendRoundPos(fixedPos, getPosList, checkFenceBlock, [](const CoordinateInt& d) { return d.row == 0; });
}

// Collects the outline of a group of cells. For (2,2) and (3,3), the cells (3,2) and (2,3) touch
// both but are added once, and the group's own cells are left out.
void MatchDataPool::getMultipleRoundPos(const std::vector<CoordinateInt>& fixedPosList,
                                        std::vector<CoordinateInt>& getPosList, bool checkFenceBlock) const {
    for (const CoordinateInt& fixedPos : fixedPosList) {
        for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
            // A fence closes only this one way in: the same neighbour can still be added from
            // another cell of the group.
            if (fenceBlocks(fixedPos, direction, checkFenceBlock)) continue;
            const CoordinateInt neighbour(fixedPos.column + direction.column, fixedPos.row + direction.row);
            if (!isMatchZoneColumnRow(neighbour.column, neighbour.row, true)) continue;
            if (isContainCoordinate(fixedPosList, neighbour.column, neighbour.row)) continue;
            // Cells already in the list before the call count as well, so passing a filled list
            // extends it without repeats.
            if (isContainCoordinate(getPosList, neighbour.column, neighbour.row)) continue;
            getPosList.push_back(neighbour);
        }
    }
}

// Rows grow upward, so a larger row means top. Distance does not matter: (2,1) to (2,5) is top as
// well, while equal or diagonal cells give no direction.
DirectionTypeEnum MatchDataPool::getDirectionWithTwoPos(const CoordinateInt& posA, const CoordinateInt& posB) {
    if (posA.column == posB.column) {
        if (posB.row > posA.row) return Direction_Top;
        if (posB.row < posA.row) return Direction_Down;
        return Direction_None;
    }
    if (posA.row == posB.row) return posB.column > posA.column ? Direction_Right : Direction_Left;
    return Direction_None;
}

bool MatchDataPool::isContainCoordinate(const std::vector<CoordinateInt>& list, int32_t column, int32_t row) {
    return std::any_of(list.begin(), list.end(), [column, row](const CoordinateInt& c) { return c.equal(column, row); });
}

// Removes every matching entry, repeats included, and keeps the order of the rest. The two lists
// must be different objects, as one is read while the other is being compacted.
void MatchDataPool::removeSameCoordinate(std::vector<CoordinateInt>& operateList,
                                         const std::vector<CoordinateInt>& mirrorList) {
    std::erase_if(operateList, [&mirrorList](const CoordinateInt& c) {
        return isContainCoordinate(mirrorList, c.column, c.row);
    });
}

}  // namespace MatchThree
