#include "engine/turn/DropControlV2.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/elements/controls/CollectPiecesControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

namespace {

using PiecesPtr = std::shared_ptr<Pieces>;

constexpr float kDiagonalFactor = 1.4142135f;
// A cell lock ends once its time is at or below this.
constexpr float kLockEndTime = 0.005f;

bool inMatchState(const BlockBase& block) { return block.MatchState != MatchState_None; }

template <typename Item>
std::shared_ptr<Item> layerItemOf(const MatchDataPool& level, int32_t column, int32_t row, MyElement type) {
    const auto& cell = level._items(column, row);
    return cell ? std::dynamic_pointer_cast<Item>(cell->getFixedTypeItem(type)) : nullptr;
}

// Snaps a moving piece to its cell's centre once it is past it or within four tenths of this
// step's distance of it, marking it arrived. Inline: asked for every moving piece of every step,
// with the board's corner read once for them all.
inline void arriveIfAtTarget(const MatchVec2& boardCorner, Pieces& pieces, float moveDis) {
    const MatchVec2 target = MatchDataPool::pointFromCorner(boardCorner, pieces.Column, pieces.Row);
    const float tolerance = 0.4f * moveDis;
    const auto arrivedAlong = [tolerance](int32_t direction, float at, float goal) {
        if (direction > 0) return at >= goal || goal - at <= tolerance;
        if (direction < 0) return at <= goal || at - goal <= tolerance;
        return false;
    };
    if (arrivedAlong(pieces.MoveDirection.column, pieces.CurrentPos.x, target.x) ||
        arrivedAlong(pieces.MoveDirection.row, pieces.CurrentPos.y, target.y)) {
        pieces.ArriveTargetPos = true;
        pieces.CurrentPos = target;
    }
}

}  // namespace

DropControlV2::DropControlV2(std::shared_ptr<MatchDataPool> level) : DropControlBase(std::move(level)) { DropVersionCode = 2; }

DropControlV2::~DropControlV2() { _level.reset(); }

void DropControlV2::initData() { DropControlBase::initData(); }

// ---------------------------------------------------------------- one step

void DropControlV2::update(float dTime) {
    // Most frames have no cell lock, portal copy or just-stopped piece: those steps are passed over.
    if (!movePosLockList.empty()) updateMovePosUnlock(dTime);
    updatePiecesMove(dTime);
    if (!_level->transmitCopyList.empty()) updateTransmitCopyPiecesMove();
    if (auto director = GameDirector::getInstanceIfExists()) {
        if (const auto& collect = director->getCollectPiecesControl()) collect->checkCollect();
    }
    if (!_level->isGlobalDropLocked()) checkPiecesMove();
    if (!recordMovedOverJustList.empty()) resumePiecesMovedOverJust();
    checkPiecesOverMove(dTime);
}

bool DropControlV2::handleComplete() {
    if (_level->isGlobalDropLocked() || !movePosLockList.empty() || !recordMovedOverJustList.empty()) return false;
    if (moveOverWaitTime > 0.001f) return false;
    return !movingPieceDropsOnBoard() && !anyPieceDropping();
}

bool DropControlV2::movingPieceDropsOnBoard() const {
    for (const auto& pieces : recordMovingList) {
        const int32_t c = pieces->Column;
        const int32_t r = pieces->Row;
        if (pieces->DropState != DropState_None && c >= MatchDataPool::S_StartColumn && c <= MatchDataPool::S_EndColumn &&
            r >= MatchDataPool::S_StartRow && r <= MatchDataPool::S_EndRow && board().piecesInCell(c, r) == pieces)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- cell locks

void DropControlV2::updateMovePosUnlock(float dTime) {
    std::erase_if(movePosLockList, [&](LockPosTime& lock) {
        lock.time -= dTime;
        if (lock.time > kLockEndTime) return false;
        _level->decreaseStateAtColumnRow(lock.pos.column, lock.pos.row, ChessBoardState_ForbidFill);
        return true;
    });
}

void DropControlV2::increaseMovePosLock(const CoordinateInt& lockPos) {
    movePosLockList.emplace_back(lockPos, MoveLockTime);
    _level->increaseStateAtColumnRow(lockPos.column, lockPos.row, ChessBoardState_ForbidFill);
}

// ---------------------------------------------------------------- motion

void DropControlV2::updatePiecesMove(float dTime) {
    // Read once a step: every piece would read the same values.
    const float maxSpeed = MatchConfig::Cof_VerticalDropMaxSpeed;
    const float speedUp = MatchConfig::Cof_VerticalDropSpeedUp * dTime;
    const MatchVec2 corner = board().boardCorner();
    for (const auto& handle : recordMovingList) {
        Pieces& pieces = *handle;
        if (inMatchState(pieces)) {
            if (pieces.DropState == DropState_Dropping) pieces.DropState = DropState_None;
            continue;
        }
        if (pieces.DropState != DropState_Dropping) continue;
        if (pieces.MoveSpeed < maxSpeed) pieces.MoveSpeed = std::min(pieces.MoveSpeed + speedUp, maxSpeed);
        float moveDis = pieces.MoveSpeed * dTime;
        const CoordinateInt direction = pieces.MoveDirection;
        if (direction.column != 0 && direction.row != 0) moveDis /= kDiagonalFactor;
        pieces.CurrentPos.x += moveDis * static_cast<float>(direction.column);
        pieces.CurrentPos.y += moveDis * static_cast<float>(direction.row);
        arriveIfAtTarget(corner, pieces, moveDis);
    }
}

void DropControlV2::checkMovingPiecesArriveTargetPos(Pieces& pieces, float moveDis) const {
    if (pieces.DropState != DropState_Dropping || inMatchState(pieces)) return;
    arriveIfAtTarget(board().boardCorner(), pieces, moveDis);
}

// ---------------------------------------------------------------- portal copies

void DropControlV2::piecesIntoTransmit(const PiecesPtr& transPieces) {
    const auto& exitTile = _level->_tiles(transPieces->Column, transPieces->Row);
    if (!exitTile || !exitTile->ExistTransmitOut) return;
    const CoordinateInt entrance = exitTile->PartnerTransmitInPos;
    if (!_level->isValidColumnRow(entrance.column, entrance.row)) return;
    const CoordinateInt entranceDirection = _level->getMoveDirection(entrance.column, entrance.row);

    auto copy = std::make_shared<Pieces>();
    copy->MirroringPieces = transPieces;
    copy->Column = entrance.column + entranceDirection.column;
    copy->Row = entrance.row + entranceDirection.row;
    copy->CurrentPos = _level->pointForColumnRow(entrance.column, entrance.row);
    copy->PiecesType = transPieces->PiecesType;
    copy->changePiecesEffect(transPieces->getEffectType());
    copy->changePiecesLevel(transPieces->ItemLevel());
    copy->DropState = transPieces->DropState;
    copy->MoveDirection = entranceDirection;
    _level->transmitCopyList.push_back(copy);

    const auto& entranceCell = _level->_items(entrance.column, entrance.row);
    const auto top = entranceCell ? entranceCell->getTopOrderItem() : nullptr;
    if (!top || !top->isAttachPieces() || inMatchState(*top)) return;
    std::shared_ptr<ItemBase> itemCopy;
    if (const auto fly = std::dynamic_pointer_cast<ItemFly>(top); fly && fly->AttachPieces == transPieces) {
        auto flyCopy = std::make_shared<ItemFly>(fly->ItemLevel());
        flyCopy->AttachPieces = copy;
        itemCopy = flyCopy;
    } else if (const auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(top); iceBox && iceBox->AttachPieces == transPieces) {
        auto iceBoxCopy = std::make_shared<ItemIceBox>(iceBox->ItemLevel());
        iceBoxCopy->AttachPieces = copy;
        itemCopy = iceBoxCopy;
    }
    if (!itemCopy) return;
    itemCopy->Column = copy->Column;
    itemCopy->Row = copy->Row;
    itemCopy->CurrentPos = copy->CurrentPos;
    _level->transmitCopyList.push_back(itemCopy);
}

void DropControlV2::updateTransmitCopyPiecesMove() {
    auto& copies = _level->transmitCopyList;
    if (copies.empty()) return;
    std::vector<std::shared_ptr<BlockBase>> ended;
    for (const auto& block : copies) {
        const auto copy = std::dynamic_pointer_cast<Pieces>(block);
        if (!copy) continue;
        const PiecesPtr& mirrored = copy->MirroringPieces;
        if (!mirrored || inMatchState(*mirrored) || mirrored->DropState != DropState_Dropping || mirrored->ArriveTargetPos) {
            ended.push_back(block);
            for (const auto& other : copies) {
                const auto fly = std::dynamic_pointer_cast<ItemFly>(other);
                const auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(other);
                if ((fly && fly->AttachPieces == copy) || (iceBox && iceBox->AttachPieces == copy)) ended.push_back(other);
            }
            continue;
        }
        const MatchVec2 target = _level->pointForColumnRow(mirrored->Column, mirrored->Row);
        const float dx = target.x - mirrored->CurrentPos.x;
        const float dy = target.y - mirrored->CurrentPos.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        const MatchVec2 copyTarget = _level->pointForColumnRow(copy->Column, copy->Row);
        copy->CurrentPos.x = copyTarget.x - dist * static_cast<float>(copy->MoveDirection.column);
        copy->CurrentPos.y = copyTarget.y - dist * static_cast<float>(copy->MoveDirection.row);
    }
    for (const auto& block : ended) {
        const auto it = std::find(copies.begin(), copies.end(), block);
        if (it == copies.end()) continue;
        MsgDispatch::getInstance().postMsg(Msg_TransmitOver, std::make_shared<MsgBase>(Msg_TransmitOver, block->ObjUUID()));
        copies.erase(it);
    }
}

// ---------------------------------------------------------------- starting moves

const PiecesPtr& DropControlV2::movePiecesInGrid(const CoordinateInt& from, const CoordinateInt& to) {
    // The grid logs the source cell's write and then the target's, as a reset and an assignment would.
    PiecesPtr& fromCell = _level->_chessBoard(from.column, from.row);
    PiecesPtr& toCell = _level->_chessBoard(to.column, to.row);
    toCell = std::move(fromCell);
    toCell->Column = to.column;
    toCell->Row = to.row;
    return toCell;
}

void DropControlV2::checkPiecesMove() {
    const auto stamp = walkStamp();
    if (stamp && stillWalkKept && stillWalk.stamp == *stamp &&
        std::all_of(stillWalk.asked.begin(), stillWalk.asked.end(),
                    [](const auto& asked) { return dropViewOf(*asked.first) == asked.second; })) {
        MatchDataPool::skipBoardDraws(stillWalk.draws);
        return;
    }
    const uint64_t drawsBefore = MatchDataPool::boardDrawCount();
    const uint64_t stateWritesBefore = BlockStateWrites::count();
    pickedAmongSources = false;
    askedPieces.clear();
    walkFlowLines();
    stillWalkKept = stamp && !pickedAmongSources && BlockStateWrites::count() == stateWritesBefore && walkStamp() == stamp;
    if (!stillWalkKept) return;
    stillWalk.stamp = *stamp;
    stillWalk.draws = MatchDataPool::boardDrawCount() - drawsBefore;
    // Swapped, not copied: the next walk clears its list first, and both lists keep their room.
    stillWalk.asked.swap(askedPieces);
}

DropControlV2::DropView DropControlV2::dropViewOf(const Pieces& pieces) {
    return DropView{pieces.DropState, inMatchState(pieces), pieces.BeInCombining, pieces.isMoveLocked(),
                    pieces.BeInSwapping, pieces.ArriveTargetPos};
}

bool DropControlV2::askMayMove(const Pieces& pieces, bool& starts) {
    // The view holds every field both questions read of the piece itself.
    const DropView view = dropViewOf(pieces);
    askedPieces.emplace_back(&pieces, view);
    starts = mayStart(view) && cellLetsStart(pieces);
    return starts || (view.dropState == DropState_Dropping && view.arrived && !view.moveLocked);
}

bool DropControlV2::mayStart(const DropView& view) {
    return view.dropState != DropState_Dropping && !view.matching && !view.combining && !view.moveLocked && !view.swapping;
}

bool DropControlV2::cellLetsStart(const Pieces& pieces) const {
    if (MatchItem::anyLayeredItem()) {
        const auto& items = board()._items(pieces.Column, pieces.Row);
        if (items && items->isHaveForbidPiecesDrop()) return false;
    }
    return !_level->isUnderCurtain(pieces.Column, pieces.Row);
}

std::optional<DropControlV2::WalkStamp> DropControlV2::walkStamp() const {
    // With none of these every cell test of the walks reads only the pieces, the cells' counters,
    // the tiles and the cells' other elements (spawners, road ends).
    if (MatchItem::anyLayeredItem() || ItemCurtain::anyAlive() || ItemFence::anyAlive() || _level->ExistFenceThisRound)
        return std::nullopt;
    const auto* spawners = _level->getElementList(Ele_PiecesCreate);
    return WalkStamp{_level->_chessBoard.writeCount(),
                     _level->_stateInChessBoard.writeCount(),
                     MatchItem::changeCount(),
                     _level->cellMarkCount(),
                     spawners ? spawners->size() : 0,
                     MatchDataPool::getFixedSeed()};
}

void DropControlV2::walkFlowLines() {
    // Both walks go from gap to gap (cells holding no piece, kept by lineGaps): the fill walk has
    // nothing to do at a cell holding a piece, and the slide walk only closes its open stretch
    // there again, unless the stretch runs up to the cell. The gaps are read again after every
    // move, so each walk sees the grid as a walk over every cell would. On plain cells (no fence,
    // curtain or layered element) the fill walk takes a cell's tile and single source from
    // plainCells, and the slide walk passes over the lines whose start holds a spawner.
    const auto& lines = _level->totalMoveLineList;
    const auto& lineCells = _level->flowLineCells();
    const auto& lineIndexes = lineCells.gridIndexes;
    const MatchDataPool::PiecesPresence holdsPieces(*_level);
    // Whether the cells are plain, asked again after every move (only a move's messages could
    // change it).
    bool plain = false;
    const auto readCells = [&] {
        lineGaps.update(*_level, lineCells);
        plain = DropControlPlainCells::plainNow(board());
        if (plain) plainCells.update(board(), lineCells);
    };
    readCells();
    // The grids' storage, for the plain cells' indexes (made once with the board).
    const PiecesPtr* pieceCells = board()._chessBoard.columnCells(0);
    const auto& stateGrid = board()._stateInChessBoard;
    const CellStateCounters* stateCells = stateGrid.columnCells(0);
    const bool sameShape =
        stateGrid.columns() == board()._chessBoard.columns() && stateGrid.rows() == board()._chessBoard.rows();
    // The lines are made once, as the battle starts.
    const std::size_t lineTotal = lines.size();
    for (std::size_t l = 0; l < lineTotal; ++l) {
        if (!lineGaps.anyGap(l)) continue;
        const CoordinateInt* line = lines[l].data();
        const std::size_t cellCount = lines[l].size();
        for (std::size_t k = lineGaps.nextGap(l, 0); k < cellCount; k = lineGaps.nextGap(l, k + 1)) {
            const CoordinateInt& cell = line[k];
            const CoordinateInt* taken = nullptr;
            // Most sources cannot move yet: asked in place, the handle is taken only for a move.
            const PiecesPtr* inSource = nullptr;
            if (plain && sameShape && plainCells.fillSource(l, k).fill != DropControlPlainCells::Fill::Other) {
                // On plain cells the cell's tile and single source are known: only its lock is read.
                const auto& known = plainCells.fillSource(l, k);
                if (known.fill == DropControlPlainCells::Fill::Never ||
                    stateCells[known.cellIndex].isSet(ChessBoardState_ForbidFill))
                    continue;
                MatchDataPool::RandomInt(0, 0);  // the pick among one source, as fillSourceFor draws it
                taken = &known.source;
                inSource = &pieceCells[known.sourceIndex];
            } else {
                taken = fillSourceFor(cell);
                if (!taken) continue;
                inSource = &_level->piecesInCell(taken->column, taken->row);
            }
            const CoordinateInt source = *taken;
            bool starts = false;
            if (!*inSource || !askMayMove(**inSource, starts)) continue;
            // Read in its new cell, which nothing below writes: no handle is copied for the move.
            const PiecesPtr& pieces = movePiecesInGrid(source, cell);

            const auto& sourceTile = _level->_tiles(source.column, source.row);
            const auto& targetTile = _level->_tiles(cell.column, cell.row);
            const bool portal = sourceTile && targetTile && sourceTile->ExistTransmitIn && targetTile->ExistTransmitOut;
            CoordinateInt direction = _level->getMoveDirection(source.column, source.row);
            if (portal) {
                direction = targetTile->TileDirection;
                pieces->CurrentPos = _level->pointForColumnRow(cell.column - direction.column, cell.row - direction.row);
            }
            if (starts) {
                piecesStartingMove(pieces, direction);
                increaseMovePosLock(source);
            } else {
                pieces->ArriveTargetPos = false;
                pieces->MoveDirection = direction;
            }
            if (portal) {
                piecesIntoTransmit(pieces);
                MsgDispatch::getInstance().postMsg(
                    Msg_TransmitStart,
                    std::make_shared<MsgTransmitStart>(layerItemOf<ItemTransmit>(*_level, source.column, source.row, Ele_Transmit_In),
                                                       layerItemOf<ItemTransmit>(*_level, cell.column, cell.row, Ele_Transmit_Out)));
            }
            readCells();
        }
    }
    checkPiecesCreate();

    const auto lineCount = static_cast<int32_t>(lineTotal);
    if (lineCount == 0) return;
    const int32_t firstLine = MatchDataPool::getFixedSeed() ? 0 : MatchDataPool::RandomInt(0, lineCount - 1);
    readCells();
    if (plain && plainCells.everyLineClosedAtStart()) return;
    const auto slide = [&](const std::vector<CoordinateInt>& line, int32_t startIdx, int32_t endIdx) {
        checkPiecesSlatMove(line, startIdx, endIdx);
        readCells();
    };
    for (int32_t visited = 0; visited < lineCount; ++visited) {
        // (firstLine + visited) mod lineCount, without a division: both are below lineCount.
        const int32_t unwrapped = firstLine + visited;
        const auto l = static_cast<std::size_t>(unwrapped < lineCount ? unwrapped : unwrapped - lineCount);
        if (!lineGaps.anyGap(l) || (plain && plainCells.closedAtStart(l))) continue;
        const auto& line = lines[l];
        const int32_t* indexes = lineIndexes[l].data();
        const auto cellCount = static_cast<int32_t>(line.size());
        const auto firstStart = static_cast<int32_t>(lineCells.firstStart[l]);
        // The stretch opens at a gap; past the line's first start the walk has ended.
        auto i = static_cast<int32_t>(lineGaps.nextGap(l, 0));
        int32_t startIdx = i;
        while (i < cellCount && i <= firstStart) {
            const CoordinateInt& cell = line[static_cast<std::size_t>(i)];
            const bool holdsPiece = holdsPieces.at(indexes[i]);
            if (holdsPiece && startIdx == i) {
                // No open stretch ends here, so no slant move can start: the cell tests are moot.
                startIdx = i + 1;
            } else if (!isCouldPassPieces(cell.column, cell.row)) {
                slide(line, startIdx, i - 1);
                startIdx = i + 1;
            } else if (ItemFence::anyAlive() &&  // asked first: spares the tile read for the direction
                       _level->checkItemFenceExist(cell.column, cell.row, _level->getMoveDirection(cell.column, cell.row))) {
                slide(line, startIdx, i - 1);
                startIdx = holdsPiece ? i + 1 : i;
            } else {
                const auto& items = board()._items(cell.column, cell.row);
                if (holdsPiece || _level->getExistStateAtColumnRow(cell.column, cell.row, ChessBoardState_ForbidFill) ||
                    (items && items->isHavePiecesCreate()))
                    startIdx = i + 1;
            }
            if (i == firstStart) {
                slide(line, startIdx, i);
                break;
            }
            // A closed stretch opens again at the next gap: the cells before it hold pieces.
            if (startIdx == i + 1) {
                i = static_cast<int32_t>(lineGaps.nextGap(l, static_cast<std::size_t>(i) + 1));
                startIdx = i;
            } else {
                ++i;
            }
        }
    }
}

const CoordinateInt* DropControlV2::fillSourceFor(const CoordinateInt& cell) {
    if (!_level->isValidColumnRow(cell.column, cell.row) || !emptyCellNeedsFill(cell.column, cell.row)) return nullptr;
    const auto& sources = _level->sourceCells(cell.column, cell.row);
    if (sources.empty()) return nullptr;
    const auto count = static_cast<int32_t>(sources.size());
    if (count > 1) pickedAmongSources = true;
    const int32_t start = MatchDataPool::RandomInt(0, count - 1);
    const CoordinateInt* taken = nullptr;
    for (int32_t k = 0; k < count; ++k) {
        // (start + k) mod count, without a division: start and k are both below count.
        const int32_t at = start + k < count ? start + k : start + k - count;
        const CoordinateInt& candidate = sources[static_cast<std::size_t>(at)];
        if (!_level->ExistFenceThisRound || !checkMoveAtSourcePosBlockByFence(candidate.column, candidate.row)) {
            taken = &candidate;
            break;
        }
    }
    if (!taken || taken->column == -1 || taken->row == -1 || !_level->isValidColumnRow(taken->column, taken->row)) return nullptr;
    return taken;
}

void DropControlV2::checkPiecesCreate() {
    const auto* spawners = _level->getElementList(Ele_PiecesCreate);
    if (!spawners) return;
    // Taken out while in use (a spawner's new piece posts messages), and put back with its room.
    std::vector<std::shared_ptr<ItemPiecesCreate>> creating = std::move(spawnersToServe);
    creating.clear();
    const auto& pieceGrid = board()._chessBoard;
    for (const auto& block : *spawners) {
        // Most spawners have a piece in their cell: that is read straight from the grid (a piece
        // in a cell off the board fails the fill test too), and the rest of the fill test comes
        // before the kind is checked and the handle taken.
        if (!block || pieceGrid(block->Column, block->Row) || !isNeedFillColumnRow(block->Column, block->Row) ||
            !dynamic_cast<const ItemPiecesCreate*>(block.get()))
            continue;
        auto spawner = std::dynamic_pointer_cast<ItemPiecesCreate>(block);
        const auto& sources = _level->sourceCells(spawner->Column, spawner->Row);
        const bool fed = std::any_of(sources.begin(), sources.end(),
                                     [&](const CoordinateInt& s) { return isCouldPassPieces(s.column, s.row); });
        if (!fed) creating.push_back(std::move(spawner));
    }
    if (!creating.empty()) serveSpawners(creating);
    spawnersToServe = std::move(creating);
}

void DropControlV2::checkPiecesSlatMove(const std::vector<CoordinateInt>& linePosList, int32_t startIdx, int32_t endIdx) {
    if (endIdx < startIdx || endIdx < 0) return;
    for (int32_t k = endIdx; k >= startIdx; --k) {
        const CoordinateInt cell = linePosList[static_cast<std::size_t>(k)];
        const CoordinateInt cellDirection = _level->getMoveDirection(cell.column, cell.row);
        for (const CoordinateInt& d : MatchDataPool::GetRandomList(MatchDefine::FourSlatDirectionList)) {
            const CoordinateInt n(cell.column + d.column, cell.row + d.row);
            if (!_level->isValidColumnRow(n.column, n.row) || !board()._tiles(n.column, n.row)) continue;
            const CoordinateInt nd = _level->getMoveDirection(n.column, n.row);
            if (nd.column == -cellDirection.column && nd.row == -cellDirection.row) continue;
            if (d.column * nd.column + d.row * nd.row != -1) continue;
            if (_level->ExistFenceThisRound) {
                const bool throughRowCorner = _level->checkItemFenceExist(n.column, n.row, CoordinateInt(-d.column, 0)) ||
                                              _level->checkItemFenceExist(cell.column, cell.row, CoordinateInt(0, d.row));
                const bool throughColumnCorner = _level->checkItemFenceExist(n.column, n.row, CoordinateInt(0, -d.row)) ||
                                                 _level->checkItemFenceExist(cell.column, cell.row, CoordinateInt(d.column, 0));
                if (throughRowCorner && throughColumnCorner) continue;
            }
            const PiecesPtr pieces = _level->getPiecesWithPos(n.column, n.row);
            bool starts = false;
            if (!pieces || !askMayMove(*pieces, starts)) continue;
            movePiecesInGrid(n, cell);
            const CoordinateInt direction(-d.column, -d.row);
            if (starts) {
                piecesStartingMove(pieces, direction);
                increaseMovePosLock(n);
            } else {
                pieces->ArriveTargetPos = false;
                pieces->MoveDirection = direction;
            }
            return;
        }
    }
}

void DropControlV2::piecesStartingMove(const PiecesPtr& pieces, const CoordinateInt& moveDirection) {
    pieces->DropState = DropState_Dropping;
    pieces->MoveDirection = moveDirection;
    pieces->MoveSpeed = MatchConfig::Cof_VerticalDropSpeedStart;
    recordMovingList.push_back(pieces);
}

// ---------------------------------------------------------------- stopping

void DropControlV2::resumePiecesMovedOverJust() {
    for (const auto& pieces : recordMovedOverJustList) pieces->MovedOverJust = false;
    recordMovedOverJustList.clear();
}

void DropControlV2::checkPiecesOverMove(float dTime) {
    if (moveOverWaitTime > 0.0001f) moveOverWaitTime -= dTime;
    // With nothing moving there is nothing to stop or to post (most frames of a turn).
    if (recordMovingList.empty() && _level->transmitCopyList.empty()) return;
    // Gathered straight into the shared message: its list keeps its room from frame to frame.
    // The message goes out whenever a piece moved; its list is filled only for a receiver that
    // reads it (a trace recorder notes the message alone).
    ObjectCache& cache = ObjectCache::INS();
    auto& msg = cache._MsgPiecesDrop;
    auto& moved = msg->piecesDropList;
    moved.clear();
    MsgDispatch& dispatch = MsgDispatch::getInstance();
    const bool listed = dispatch.anyReadsContentOf(Msg_PiecesDrop);
    std::size_t movedCount = 0;
    const auto noteMoved = [&](const PiecesPtr& pieces) {
        ++movedCount;
        if (listed) moved.push_back(pieces);
    };
    // The moving pieces that go on keep their order; a stopped piece's handle moves on to the
    // just-moved-over list (a matching one's is let go).
    auto kept = recordMovingList.begin();
    for (PiecesPtr& pieces : recordMovingList) {
        const bool matching = inMatchState(*pieces);
        if (!matching) noteMoved(pieces);
        if (pieces->DropState != DropState_None && !pieces->ArriveTargetPos) {
            if (&*kept != &pieces) *kept = std::move(pieces);
            ++kept;
            continue;
        }
        stopMoving(*pieces);
        if (!matching) recordMovedOverJustList.push_back(std::move(pieces));
    }
    recordMovingList.erase(kept, recordMovingList.end());
    for (const auto& block : _level->transmitCopyList)
        if (auto copy = std::dynamic_pointer_cast<Pieces>(block)) noteMoved(copy);
    if (movedCount == 0) return;
    dispatch.postMsg(Msg_PiecesDrop, cache._MsgPiecesDropAsBase);
    msg->Reset();
}

void DropControlV2::stopMoving(Pieces& pieces) {
    pieces.ArriveTargetPos = false;
    pieces.CurrentPos = _level->pointForColumnRow(pieces.Column, pieces.Row);
    pieces.DropState = DropState_None;
    pieces.LastMoveDirection = pieces.MoveDirection;
    pieces.MoveSpeed = 0.0f;
    pieces.MovedOverJust = true;
    pieces.MoveDirection = CoordinateInt(0, 0);
    moveOverWaitTime = MatchConfig::Cof_Time_DropOverDelay;
}

// ---------------------------------------------------------------- cell and piece tests

bool DropControlV2::checkMoveAtSourcePosBlockByFence(int32_t sourceColumn, int32_t sourceRow) const {
    return _level->checkItemFenceExist(sourceColumn, sourceRow, _level->getMoveDirection(sourceColumn, sourceRow));
}

}  // namespace MatchThree
