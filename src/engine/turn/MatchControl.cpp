// The match control's frame, timers, chain pass, auto-match queue and completion test.

#include "engine/turn/MatchControl.h"

#include <algorithm>
#include <utility>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/EliminatePropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/ScoreControl.h"
#include "engine/turn/ZonePieces.h"

namespace MatchThree {

namespace {

using PiecesPtr = MatchControl::PiecesPtr;
using ChainPtr = MatchControl::ChainPtr;

bool squaresMatch() { return MatchConfig::Cof_MatchSquare == 2; }

StatisticTypeEnum combineStatistic(PiecesEffectType effectType) {
    switch (effectType) {
        case PiecesEffect_Fish: return Statistic_CombieFish;
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal: return Statistic_CombieLine;
        case PiecesEffect_Bomb: return Statistic_CombieWrap;
        case PiecesEffect_Color: return Statistic_CombieColor;
        default: return Statistic_None;
    }
}

}  // namespace

// ---------------------------------------------------------------- life cycle

MatchControl::MatchControl(std::shared_ptr<MatchDataPool> _level)
    : level(std::move(_level)),
      fishControl(std::make_shared<FishControl>(level)),
      eliminateChainRoundControl(std::make_unique<EliminateChainRoundControl>(level)),
      eliminateEffectRoundControl(std::make_unique<EliminateEffectRoundControl>(level)),
      eliminatePropUseControl(std::make_unique<EliminatePropUseControl>(level)) {
    s_MatchControl = this;
}

MatchControl::~MatchControl() {
    if (s_MatchControl == this) s_MatchControl = nullptr;
}

void MatchControl::initData() {
    matchBonus = 0;
    _autoMatchTimeGap = 0.0f;
    intoFinalMatching = false;
    isFirstNormalMatch = true;
    eliminatePropUseControl->initData();
    timedCells.clear();
    combiningCells.clear();
    chessBoardMatchTag.assign(
        static_cast<std::size_t>(std::max(MatchDataPool::TotalNumColumns, 0) * std::max(MatchDataPool::TotalNumRows, 0)), 0);
    anyCBMatchTag = false;
}

void MatchControl::deleteData() {
    if (s_MatchControl == this) s_MatchControl = nullptr;
    fishControl.reset();
    eliminateChainRoundControl.reset();
    eliminateEffectRoundControl.reset();
    eliminatePropUseControl.reset();
    level.reset();
}

// ---------------------------------------------------------------- one frame

void MatchControl::update(float dTime) {
    updateElementMatchState(dTime);
    // Most frames have no swapped or tapped special queued, no piece waiting to auto-match and no
    // gap to count down: those steps are passed over here, where asking costs least.
    bool effectFired = false;
    if (!effectSwapWaitMatchList.empty()) handleEffectSwapMatches(effectFired);
    if (!effectDoubleClickWaitMatchList.empty()) handleEffectDoubleClickMatches(effectFired);
    eliminatePropUseControl->handleEliminate(effectFired);
    if (effectFired) isFirstNormalMatch = false;
    handleNormalMatches();
    resetCombieFirst();
    handleWaitBearBottomIceMatch();
    updateEffectDelayMatch(dTime);
    if (_autoMatchTimeGap > 0.0f || !_autoMatchList.empty()) updateWaitMatchPieces(dTime);
    eliminateEffectRoundControl->handleEffectRoundEliminate(effectRoundRecordList);
    handleEffectPiecesMatchRecord();
    if (MatchConfig::Cof_NeedCombineProcess) updatePiecesCombineState(dTime);
    if (intoFinalMatching) {
        checkCouldAutoMatchPiecesIntoWait();
        startMatchCouldAutoMatchPieces(false);
    }
    clearCurrentCBMatchState();
}

bool MatchControl::handleComplete() {
    if (!_autoMatchList.empty() || !_effectMatchDelayList.empty() || !_waitBearBottomIceMatchPosList.empty()) return false;
    // Both tests only read the board; the cheaper one (is anything still matching?) goes first. It
    // walks only while some block of the thread is away from rest or some piece is combining (the
    // blocks on the board are counted: only a piece deleted for good leaves the counts).
    const bool anyAwayFromRest = decltype(BlockBase::MatchState)::anyAwayFromRest() ||
                                 decltype(BlockBase::MatchRecoverState)::anyAwayFromRest() ||
                                 decltype(Pieces::BeInCombining)::anyAwayFromRest();
    bool busy = false;
    const auto piecesBusy = [](const PiecesPtr& pieces) {
        return pieces && (!pieces->isMatchStateNone() || !pieces->isMatchRecoverStateNone() || pieces->BeInCombining);
    };
    if (anyAwayFromRest && !MatchItem::anyLayeredItem()) {
        // No cell holds an element: the pieces alone.
        forEachZonePiecesWhile(*level, [&](int32_t, int32_t, const PiecesPtr& pieces) {
            busy = piecesBusy(pieces);
            return !busy;
        });
    } else if (anyAwayFromRest) {
        std::as_const(*level).forEachZoneCellWhile([&](int32_t, int32_t, const PiecesPtr& pieces, const auto& cell) {
            if (piecesBusy(pieces)) {
                busy = true;
                return false;
            }
            if (!cell) return true;
            for (const auto* item : {&cell->getTopOrderItem(), &cell->getPiecesOrderItem(), &cell->getBottomOrderItem()}) {
                if (*item && (!(*item)->isMatchStateNone() || !(*item)->isMatchRecoverStateNone())) busy = true;
            }
            return !busy;
        });
    }
    return !busy && !isExistCouldMatchs();
}

// ---------------------------------------------------------------- cell tags

int32_t MatchControl::tagIndex(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= MatchDataPool::TotalNumColumns || row >= MatchDataPool::TotalNumRows) return -1;
    const int32_t index = column * MatchDataPool::TotalNumRows + row;
    return index < static_cast<int32_t>(chessBoardMatchTag.size()) ? index : -1;
}

void MatchControl::setCBMatchTag(int32_t column, int32_t row, CBMatchTagEnum state) {
    const int32_t index = tagIndex(column, row);
    if (index < 0) return;
    chessBoardMatchTag[static_cast<std::size_t>(index)] |= state;
    anyCBMatchTag = true;
}

bool MatchControl::getCBMatchTagExist(int32_t column, int32_t row, CBMatchTagEnum state) const {
    const int32_t index = tagIndex(column, row);
    return index >= 0 && (chessBoardMatchTag[static_cast<std::size_t>(index)] & state) != 0;
}

void MatchControl::clearCurrentCBMatchState() {
    if (!anyCBMatchTag) return;
    // The zone's cells of one column lie together in the tags: each column is cleared as one range
    // (of the cells tagIndex finds).
    const int32_t firstColumn = std::max(MatchDataPool::MZ_StartColumn, 0);
    const int32_t lastColumn = std::min(MatchDataPool::MZ_EndColumn, MatchDataPool::TotalNumColumns - 1);
    const int32_t firstRow = std::max(MatchDataPool::MZ_StartRow, 0);
    const int32_t lastRow = std::min(MatchDataPool::MZ_EndRow, MatchDataPool::TotalNumRows - 1);
    const auto tags = static_cast<int32_t>(chessBoardMatchTag.size());
    for (int32_t c = firstColumn; c <= lastColumn && firstRow <= lastRow; ++c) {
        const int32_t from = c * MatchDataPool::TotalNumRows + firstRow;
        const int32_t to = std::min(c * MatchDataPool::TotalNumRows + lastRow + 1, tags);
        if (from < to) std::fill(chessBoardMatchTag.begin() + from, chessBoardMatchTag.begin() + to, 0);
    }
    // Cells outside the zone keep their tags until a later zone covers them.
    anyCBMatchTag = std::any_of(chessBoardMatchTag.begin(), chessBoardMatchTag.end(), [](int32_t tag) { return tag != 0; });
}

// ---------------------------------------------------------------- match timers

namespace {

// Whether a frame's timer step changes this piece or element: most of the board is at rest.
bool matchTimerRuns(const BlockBase& block) {
    return block.MatchRecoverState == MatchRecover_Ing || block.MatchState == MatchState_MatchOver ||
           block.MatchState == MatchState_Matching;
}

// How many of the piece's two timer fields are counted away from rest.
int32_t fieldsAwayFromRest(const Pieces& pieces) {
    return int32_t{pieces.MatchState.countedAwayFromRest()} + int32_t{pieces.MatchRecoverState.countedAwayFromRest()};
}

}  // namespace

void MatchControl::updateElementMatchState(float dTime) {
    // Only blocks away from rest have a running timer: with none on the thread the walk does nothing.
    using MatchStates = decltype(BlockBase::MatchState);
    using RecoverStates = decltype(BlockBase::MatchRecoverState);
    if (!MatchStates::anyAwayFromRest() && !RecoverStates::anyAwayFromRest()) return;
    // Asked once: the steps below remove elements but never add one, and a cell without layered
    // elements has no timer of its own to step.
    const bool layered = MatchItem::anyLayeredItem();
    // Most frames the pieces of the timed cells are all there is to step.
    if (!layered && zoneOnGrid(*level) && stepTimedPieces(dTime)) return;
    // The two fields away from rest on the thread that the walk has not met yet. A piece's step
    // changes only its own fields, so the count falls by what each piece held when met; at zero no
    // cell further on holds a piece with a running timer (a piece lies in one cell only). Blocks
    // elsewhere (off the zone, elements) keep it above zero, and the walk then goes to its end.
    int64_t unmet = MatchStates::countAwayFromRest() + RecoverStates::countAwayFromRest();
    // The walk finds the timed cells afresh.
    timedCells.clear();
    // Inlined into both walks: the walk over the resting cells stays short.
    const auto stepPieces = [&](int32_t column, int32_t row, const PiecesPtr& pieces) __attribute__((always_inline)) {
        if (!pieces) return;
        const int32_t held = fieldsAwayFromRest(*pieces);
        if (held == 0) return;
        unmet -= held;
        timedCells.add(column, row);
        // The rare steps are out of line: the walk over the resting cells stays short.
        if (matchTimerRuns(*pieces)) [[unlikely]]
            updatePiecesMatchState(pieces, dTime);
    };
    const MatchDataPool& board = *level;
    if (!layered) {
        // Inlined too, for the same reason.
        forEachZonePiecesWhile(board, [&](int32_t column, int32_t row, const PiecesPtr& pieces) __attribute__((always_inline)) {
            if (unmet == 0) return false;
            stepPieces(column, row, pieces);
            return true;
        });
        return;
    }
    board.forEachZoneCellWhile([&](int32_t column, int32_t row, const PiecesPtr& pieces, const auto& cell) {
        stepPieces(column, row, pieces);
        if (cell) updateCellItemsMatchState(*cell, dTime);
        return true;
    });
}

void MatchControl::noteTimedPieces(const Pieces& pieces) {
    if (fieldsAwayFromRest(pieces) > 0) timedCells.note(CoordinateInt(pieces.Column, pieces.Row));
}

bool MatchControl::stepTimedPieces(float dTime) {
    using MatchStates = decltype(BlockBase::MatchState);
    using RecoverStates = decltype(BlockBase::MatchRecoverState);
    // A step changes only its own piece, and the cell its deletion empties is the one its
    // coordinates name.
    const MatchDataPool& board = *level;
    const auto fields = [](const Pieces& pieces) { return fieldsAwayFromRest(pieces); };
    if (!timedCells.holdAll(board, fields, MatchStates::countAwayFromRest() + RecoverStates::countAwayFromRest())) return false;
    timedCells.forEachPieces(board, [&](const PiecesPtr& pieces) {
        if (matchTimerRuns(*pieces)) updatePiecesMatchState(pieces, dTime);
    });
    return true;
}

void MatchControl::updateCellItemsMatchState(MatchItem& cell, float dTime) {
    const auto runs = [](const ItemPtr& item) { return item && matchTimerRuns(*item); };
    if (!runs(cell.getBottomOrderItem()) && !runs(cell.getPiecesOrderItem()) && !runs(cell.getTopOrderItem())) return;
    // Copies: a finished element leaves its slot while we walk.
    const ItemPtr layers[] = {cell.getBottomOrderItem(), cell.getPiecesOrderItem(), cell.getTopOrderItem()};
    for (const auto& item : layers)
        if (item) updateItemMatchState(cell, item, dTime);
}

void MatchControl::updatePiecesMatchState(const PiecesPtr& pieces, float dTime) {
    if (pieces->BeInCombining) return;
    if (pieces->MatchRecoverState == MatchRecover_Ing) {
        pieces->MatchRecoverTime -= dTime;
        if (pieces->MatchRecoverTime <= 0.0f) pieces->MatchRecoverState = MatchRecover_None;
        return;
    }
    if (pieces->MatchState == MatchState_MatchOver) {
        pieces->OverToDeleteTime -= dTime;
        if (pieces->OverToDeleteTime <= 0.0f) {
            // Held here: the handle passed in may be the board's own, which the deletion empties.
            const PiecesPtr leaving = pieces;
            level->deletePieces(leaving);
            // Off the board for good: its states no longer keep the walks running.
            leaving->MatchState.retire();
            leaving->MatchRecoverState.retire();
            leaving->CombineFirst.retire();
        }
    } else if (pieces->MatchState == MatchState_Matching) {
        pieces->MatchProcessTime -= dTime;
        if (pieces->MatchProcessTime <= 0.0f) pieces->MatchState = MatchState_MatchOver;
    }
}

void MatchControl::updateItemMatchState(MatchItem& matchItem, const ItemPtr& item, float dTime) {
    if (item->MatchRecoverState == MatchRecover_Ing) {
        item->MatchRecoverTime -= dTime;
        if (item->MatchRecoverTime <= 0.0f) item->MatchRecoverState = MatchRecover_None;
    }
    if (item->MatchState == MatchState_MatchOver) {
        matchItem.removeItem(item);
    } else if (item->MatchState == MatchState_Matching) {
        item->MatchProcessTime -= dTime;
        if (item->MatchProcessTime <= 0.0f) item->MatchState = MatchState_MatchOver;
    }
}

void MatchControl::updatePiecesCombineState(float dTime) {
    using Combining = decltype(Pieces::BeInCombining);
    if (!Combining::anyAwayFromRest()) return;
    // A step changes only its own piece.
    const auto step = [&](const PiecesPtr& pieces) {
        pieces->CombineRemainTime -= dTime;
        if (pieces->CombineRemainTime <= 0.0f) writePiecesFields(*pieces, [&] { pieces->BeInCombining = false; });
    };
    const auto combining = [](const Pieces& pieces) { return int32_t{pieces.BeInCombining.countedAwayFromRest()}; };
    const MatchDataPool& board = *level;
    if (zoneOnGrid(board) && combiningCells.holdAll(board, combining, Combining::countAwayFromRest())) {
        combiningCells.forEachPieces(board, step);
        return;
    }
    // The combining pieces on the thread the walk has not met yet: once all are met no cell
    // further on holds one (as in updateElementMatchState).
    int64_t unmet = Combining::countAwayFromRest();
    combiningCells.clear();
    forEachZonePiecesWhile(board, [&](int32_t column, int32_t row, const PiecesPtr& pieces) {
        if (unmet == 0) return false;
        if (!pieces || !pieces->BeInCombining) return true;
        if (pieces->BeInCombining.countedAwayFromRest()) {
            --unmet;
            combiningCells.add(column, row);
        }
        step(pieces);
        return true;
    });
}

// ---------------------------------------------------------------- detection

namespace {

// Whether the piece's own fields let it join an ordinary chain now. Declared inline so that the
// key pass, which asks it of every zone cell each frame, has it inline.
inline bool piecesFieldsJoinChain(const Pieces& pieces, bool ignoreMove) {
    if (pieces.MatchState != MatchState_None || pieces.BeInCombining || pieces.BeInSwapping) return false;
    if (!pieces.NormalMatchEnable || !pieces.isCouldNormalMatchType()) return false;
    return ignoreMove || pieces.DropState == DropState_None;
}

// Whether a piece may join an ordinary chain now, curtains aside.
// The cell is the piece's own, or the one a trial swap would put it in.
inline bool couldJoinChain(const MatchDataPool& level, const Pieces* pieces, int32_t column, int32_t row, bool ignoreMove) {
    if (!pieces || !piecesFieldsJoinChain(*pieces, ignoreMove)) return false;
    if (!MatchItem::anyTopOrderItem()) return true;
    const MatchItem* cell = level._items(column, row).get();
    return !cell || !cell->isHaveForbidPiecesNormalMatch();
}

inline bool couldJoinChain(const MatchDataPool& level, const Pieces* pieces, bool ignoreMove) {
    return pieces && couldJoinChain(level, pieces, pieces->Column, pieces->Row, ignoreMove);
}

}  // namespace

bool MatchControl::piecesCouldMatchByNormal(const PiecesPtr& pieces, bool ignoreMove) const {
    return pieces && piecesCouldMatchByNormalAt(*pieces, pieces->Column, pieces->Row, ignoreMove);
}

bool MatchControl::piecesCouldMatchByNormalAt(const Pieces& pieces, int32_t column, int32_t row, bool ignoreMove) const {
    return couldJoinChain(*level, &pieces, column, row, ignoreMove) && level->isMatchValidAtColumnRow(column, row);
}

// The key a cell joins ordinary chains with: its piece's colour, or kNoMatchKey when the piece
// (or its cell) cannot join one now. PiecesType values are never negative.
constexpr int32_t kNoMatchKey = -1;

std::optional<MatchControl::PiecesReadStamp> MatchControl::piecesReadStamp(uint64_t stateWrites) const {
    if (level->anyCurtain() || MatchItem::anyTopOrderItem()) return std::nullopt;
    return PiecesReadStamp{stateWrites, level->_chessBoard.writeCount(),
                           CoordinateInt(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow),
                           CoordinateInt(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow),
                           MatchConfig::Cof_NormalMatchWaitDrop};
}

namespace {

// Both key reads mark the piece read: from then on a change of its kind counts as a chain-key write.
int32_t chainKey(const MatchDataPool& board, const Pieces* pieces, bool ignoreMove, bool curtains) {
    if (pieces) pieces->PiecesType.markSeen();
    const bool matches =
        couldJoinChain(board, pieces, ignoreMove) && (!curtains || board.isMatchValidAtColumnRow(pieces->Column, pieces->Row));
    return matches ? static_cast<int32_t>(pieces->PiecesType) : kNoMatchKey;
}

// The same key where no curtain or top-layer element is on the board: the piece's fields alone.
inline int32_t piecesChainKey(const Pieces* pieces, bool ignoreMove) {
    if (!pieces) return kNoMatchKey;
    pieces->PiecesType.markSeen();
    return piecesFieldsJoinChain(*pieces, ignoreMove) ? static_cast<int32_t>(pieces->PiecesType) : kNoMatchKey;
}

}  // namespace

inline void MatchControl::setZoneMatchKey(std::size_t at, int32_t key) {
    if (zoneMatchKeys[at] != key) [[unlikely]]
        changeZoneMatchKey(at, key);
}

void MatchControl::changeZoneMatchKey(std::size_t at, int32_t key) {
    zoneMatchKeys[at] = key;
    if (keyChangedSinceDetection[at]) return;
    keyChangedSinceDetection[at] = 1;
    keysChangedSinceDetection.push_back(static_cast<int32_t>(at));
}

void MatchControl::noteChainKeyWrites(const Pieces& pieces, uint64_t writesBefore) {
    // Capped: past it a write goes unnoted, and the next read reads every key.
    constexpr std::size_t kMostNotedCells = 256;
    const uint64_t made = ChainKeyWrites::count() - writesBefore;
    if (made == 0 || chainKeyWrittenCells.size() >= kMostNotedCells) return;
    if (std::as_const(*level)._chessBoard(pieces.Column, pieces.Row).get() != &pieces) return;
    notedChainKeyWrites += made;
    chainKeyWrittenCells.emplace_back(pieces.Column, pieces.Row);
}

void MatchControl::readZoneMatchKeys() {
    const bool ignoreMove = MatchConfig::Cof_NormalMatchWaitDrop;
    // A key reads the piece's chain-key fields, and its drop state too unless dropping pieces may
    // join chains.
    const auto stamp = piecesReadStamp(ignoreMove ? ChainKeyWrites::count() : BlockStateWrites::count());
    // The chain-key writes noted since the last read are allowed for where the count is of them.
    std::optional<PiecesReadStamp> readBefore = keysReadFrom;
    if (readBefore && ignoreMove) readBefore->stateWrites += notedChainKeyWrites;
    // The same pieces would read the same but for the noted writes: only their cells and the cells
    // written in the grid since can hold another key.
    const auto rereadChangedKeys = [&] {
        const MatchDataPool& board = *level;
        const auto rereadKey = [&](int32_t c, int32_t r) {
            if (!board.isMatchZoneColumnRow(c, r, true)) return;
            const auto at = static_cast<std::size_t>((c - zoneMatchStart.column) * zoneMatchRows + (r - zoneMatchStart.row));
            setZoneMatchKey(at, piecesChainKey(board.piecesInCell(c, r).get(), ignoreMove));
        };
        if (!board._chessBoard.forEachCellWrittenSince(readBefore->gridWrites, rereadKey)) return false;
        for (const CoordinateInt& cell : chainKeyWrittenCells) rereadKey(cell.column, cell.row);
        return true;
    };
    const bool reread = stamp && readBefore && stamp->sameButGrid(*readBefore) && rereadChangedKeys();
    // The notes start afresh with every read.
    notedChainKeyWrites = 0;
    chainKeyWrittenCells.clear();
    keysReadFrom = stamp;
    if (reread) return;
    const bool curtains = level->anyCurtain();

    const CoordinateInt zoneStart(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow);
    const int32_t rows = std::max(MatchDataPool::MZ_EndRow - MatchDataPool::MZ_StartRow + 1, 0);
    const auto size = static_cast<std::size_t>(std::max(MatchDataPool::MZ_EndColumn - MatchDataPool::MZ_StartColumn + 1, 0) * rows);
    if (zoneStart != zoneMatchStart || rows != zoneMatchRows || size != zoneMatchKeys.size()) {
        // Keys of another zone: no cell compares with the last detection's any more.
        zoneMatchStart = zoneStart;
        zoneMatchRows = rows;
        zoneMatchKeys.assign(size, kNoMatchKey);
        keyChangedSinceDetection.assign(size, 0);
        keysChangedSinceDetection.clear();
        lastDetection.reset();
    }
    const MatchDataPool& board = *level;
    // The keys lie in the zone walk's order, one after another.
    std::size_t at = 0;
    if (!curtains && !MatchItem::anyTopOrderItem()) {
        // The common board: each key is the piece's alone.
        forEachZonePiecesWhile(board, [&](int32_t, int32_t, const PiecesPtr& pieces) {
            setZoneMatchKey(at++, piecesChainKey(pieces.get(), ignoreMove));
            return true;
        });
        return;
    }
    board.forEachZoneCell([&](int32_t, int32_t, const PiecesPtr& piecesInCell, const auto&) {
        setZoneMatchKey(at++, chainKey(board, piecesInCell.get(), ignoreMove, curtains));
    });
}

namespace {

// Detects straight runs of three or more along one axis over the keys read for the zone, appending
// their chains to `chains`, and tells whether it found any. Outer runs over the lines, inner along
// each line; cellAt maps (line, position) to a board cell, and the keys of a line lie posStride
// apart (lines lineStride apart) from the zone's first cell. Without a list the walk stops at the
// first run and makes no chain (the completion test only asks whether there is one).
template <typename CellAt>
bool detectRuns(const std::vector<int32_t>& keys, const MatchDataPool& level, int32_t lineFrom, int32_t lineTo, int32_t posFrom,
                int32_t posTo, std::size_t lineStride, std::size_t posStride, ChainType type, CellAt cellAt,
                std::vector<ChainPtr>* chains, std::vector<uint8_t>& shapeCells) {
    bool found = false;
    for (int32_t line = lineFrom; line <= lineTo; ++line) {
        const std::size_t lineStart = static_cast<std::size_t>(line - lineFrom) * lineStride;
        const int32_t* lineKeys = keys.data() + lineStart;
        // The key of position j lies at lineKeys[at].
        int32_t j = posFrom;
        std::size_t at = 0;
        const auto advance = [&](int32_t positions) {
            j += positions;
            at += static_cast<std::size_t>(positions) * posStride;
        };
        while (j < posTo - 1) {
            const int32_t key = lineKeys[at];
            // No run starts here; when the third key breaks it, none starts at the next cell either.
            if (key == kNoMatchKey || lineKeys[at + posStride] != key) {
                advance(1);
                continue;
            }
            if (lineKeys[at + 2 * posStride] != key) {
                advance(2);
                continue;
            }
            if (!chains) return true;
            found = true;
            auto chain = std::make_shared<MatchChain>();
            chain->ChainType = type;
            chain->ChainPiecesType = static_cast<PiecesType>(key);
            // The run's length first, so that its pieces go into a list of that size.
            int32_t end = j + 3;
            while (end <= posTo && lineKeys[at + static_cast<std::size_t>(end - j) * posStride] == key) ++end;
            chain->getPiecesList().reserve(static_cast<std::size_t>(end - j));
            for (; j < end; advance(1)) {
                const CoordinateInt cell = cellAt(line, j);
                chain->addPieces(level.piecesInCell(cell.column, cell.row));
                shapeCells[lineStart + at] = 1;
            }
            chains->push_back(std::move(chain));
        }
    }
    return found;
}

}  // namespace

bool MatchControl::detectHorizontalMatches(std::vector<ChainPtr>* chains) {
    return detectRuns(zoneMatchKeys, *level, MatchDataPool::MZ_StartRow, MatchDataPool::MZ_EndRow, MatchDataPool::MZ_StartColumn,
                      MatchDataPool::MZ_EndColumn, 1, static_cast<std::size_t>(zoneMatchRows), ChainType_Horizontal,
                      [](int32_t row, int32_t column) { return CoordinateInt(column, row); }, chains, detectedShapeCells);
}

bool MatchControl::detectVerticalMatches(std::vector<ChainPtr>* chains) {
    return detectRuns(zoneMatchKeys, *level, MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_StartRow,
                      MatchDataPool::MZ_EndRow, static_cast<std::size_t>(zoneMatchRows), 1, ChainType_Vertical,
                      [](int32_t column, int32_t row) { return CoordinateInt(column, row); }, chains, detectedShapeCells);
}

bool MatchControl::detectSquareMatches(std::vector<ChainPtr>* chains) {
    bool found = false;
    const auto rows = static_cast<std::size_t>(zoneMatchRows);
    for (int32_t r = MatchDataPool::MZ_StartRow; r < MatchDataPool::MZ_EndRow; ++r) {
        // The key of (c, r), stepping a column at a time along the row.
        const int32_t* corner = zoneMatchKeys.data() + static_cast<std::size_t>(r - zoneMatchStart.row);
        for (int32_t c = MatchDataPool::MZ_StartColumn; c < MatchDataPool::MZ_EndColumn; ++c, corner += rows) {
            const int32_t key = *corner;
            if (key == kNoMatchKey || corner[rows] != key || corner[1] != key || corner[rows + 1] != key) continue;
            if (!chains) return true;
            found = true;
            auto chain = std::make_shared<MatchChain>();
            chain->ChainType = ChainType_Square;
            chain->ChainPiecesType = static_cast<PiecesType>(key);
            chain->getPiecesList().reserve(4);
            for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                chain->addPieces(level->piecesInCell(c + dc, r + dr));
                detectedShapeCells[static_cast<std::size_t>(corner - zoneMatchKeys.data()) + static_cast<std::size_t>(dc) * rows +
                                   static_cast<std::size_t>(dr)] = 1;
            }
            chains->push_back(std::move(chain));
        }
    }
    return found;
}

bool MatchControl::checkSamePiecesWithChain(const MatchChain& chainA, const MatchChain& chainB) {
    const auto& piecesA = chainA.getPiecesList();
    return std::any_of(piecesA.begin(), piecesA.end(), [&](const PiecesPtr& p) { return chainB.isPiecesExist(p); });
}

bool MatchControl::combineChain(MatchChain& chainA, MatchChain& chainB) {
    const auto a = static_cast<int32_t>(chainA.getPiecesList().size());
    auto& piecesB = chainB.getPiecesList();
    const auto b = static_cast<int32_t>(piecesB.size());
    const auto shared = std::remove_if(piecesB.begin(), piecesB.end(), [&](const PiecesPtr& p) { return chainA.isPiecesExist(p); });
    if (shared == piecesB.end()) return false;
    piecesB.erase(shared, piecesB.end());
    const auto appendB = [&] {
        for (const auto& p : piecesB) chainA.addPieces(p);
    };
    if (chainB.ChainType == ChainType_Square) {
        const bool line = chainA.ChainType == ChainType_Horizontal || chainA.ChainType == ChainType_Vertical;
        if (line && a <= 3) {
            chainA.ChainType = ChainType_Square;
            appendB();
        }
        return true;
    }
    if (a >= 5 && chainA.ChainType != ChainType_T)
        chainA.ChainType = ChainType_TLine;
    else if (chainB.ChainType == ChainType_T || b < 5)
        chainA.ChainType = ChainType_T;
    else
        chainA.ChainType = ChainType_TLine;
    appendB();
    return true;
}

bool MatchControl::detectedLikeNow() const {
    return lastDetection && lastDetection->squares == squaresMatch() && lastDetection->zoneStart == zoneMatchStart &&
           lastDetection->zoneEnd == CoordinateInt(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
}

bool MatchControl::keysAsDetected() const { return detectedLikeNow() && keysChangedSinceDetection.empty(); }

bool MatchControl::knownChainless() const {
    // The keys lie as the zone does now (the last detection read the same zone), the shapes walk it.
    return detectedLikeNow() && !lastDetection->foundChain && !changedKeyMakesShape();
}

bool MatchControl::changedKeyMakesShape() const {
    // Walked on the keys themselves (column-major, zoneMatchRows a column), as lineOfThreeThrough and
    // squareThrough walk the zone: the keys cover it exactly.
    if (keysChangedSinceDetection.empty()) return false;
    const auto rows = static_cast<std::ptrdiff_t>(zoneMatchRows);
    const auto columns = static_cast<std::ptrdiff_t>(zoneMatchKeys.size()) / rows;
    const int32_t* keys = zoneMatchKeys.data();
    const bool squares = squaresMatch();
    for (const int32_t changed : keysChangedSinceDetection) {
        const std::ptrdiff_t at = changed;
        const int32_t key = keys[at];
        if (key == kNoMatchKey) continue;
        const std::ptrdiff_t column = at / rows;
        const std::ptrdiff_t row = at % rows;
        // The run through the cell along one axis, `step` keys to the next cell, `before` and
        // `after` cells of the zone on either side.
        const auto run = [&](std::ptrdiff_t step, std::ptrdiff_t before, std::ptrdiff_t after) {
            std::ptrdiff_t length = 1;
            for (std::ptrdiff_t k = 1; k <= before && keys[at - k * step] == key; ++k) ++length;
            for (std::ptrdiff_t k = 1; k <= after && keys[at + k * step] == key; ++k) ++length;
            return length;
        };
        if (run(rows, column, columns - 1 - column) >= 3 || run(1, row, rows - 1 - row) >= 3) return true;
        if (!squares) continue;
        // Whether the zone's cell that many columns and rows away holds the same key.
        const auto same = [&](std::ptrdiff_t toColumn, std::ptrdiff_t toRow) {
            const std::ptrdiff_t c = column + toColumn;
            const std::ptrdiff_t r = row + toRow;
            return c >= 0 && c < columns && r >= 0 && r < rows && keys[at + toColumn * rows + toRow] == key;
        };
        // The four squares with a corner here, each through a side neighbour of either axis.
        const bool left = same(-1, 0);
        const bool right = same(1, 0);
        if (!left && !right) continue;
        const bool below = same(0, -1);
        const bool above = same(0, 1);
        if ((left && below && same(-1, -1)) || (left && above && same(-1, 1)) || (right && below && same(1, -1)) ||
            (right && above && same(1, 1)))
            return true;
    }
    return false;
}

bool MatchControl::waitingChainsStillFound() const {
    if (!waitingChainsRead || !keysReadFrom || waitingChainsRead->squares != squaresMatch()) return false;
    // The changed keys are those since the kept chains' detection, on the same zone.
    if (!detectedLikeNow() || waitingChainsDetection != detectionsRemembered) return false;
    const PiecesReadStamp& found = waitingChainsRead->read;
    if (found.zoneStart != keysReadFrom->zoneStart || found.zoneEnd != keysReadFrom->zoneEnd ||
        found.ignoreMove != keysReadFrom->ignoreMove)
        return false;
    const auto inShape = [&](int32_t at) { return detectedShapeCells[static_cast<std::size_t>(at)] != 0; };
    if (std::any_of(keysChangedSinceDetection.begin(), keysChangedSinceDetection.end(), inShape) || changedKeyMakesShape())
        return false;
    bool shapeCellWritten = false;
    const auto lookAt = [&](int32_t c, int32_t r) {
        const int32_t column = c - zoneMatchStart.column;
        const int32_t row = r - zoneMatchStart.row;
        if (column < 0 || row < 0 || row >= zoneMatchRows || c > MatchDataPool::MZ_EndColumn) return;
        shapeCellWritten = shapeCellWritten || inShape(column * zoneMatchRows + row);
    };
    return level->_chessBoard.forEachCellWrittenSince(found.gridWrites, lookAt) && !shapeCellWritten;
}

void MatchControl::rememberKeys(bool holdChain) {
    ++detectionsRemembered;
    for (const int32_t at : keysChangedSinceDetection) keyChangedSinceDetection[static_cast<std::size_t>(at)] = 0;
    keysChangedSinceDetection.clear();
    lastDetection = KeysDetection{zoneMatchStart, CoordinateInt(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow),
                                  squaresMatch(), holdChain};
}

bool MatchControl::keysHoldChain() {
    if (keysAsDetected()) return lastDetection->foundChain;
    if (knownChainless()) {
        rememberKeys(false);
        return false;
    }
    const bool holdChain =
        detectHorizontalMatches(nullptr) || detectVerticalMatches(nullptr) || (squaresMatch() && detectSquareMatches(nullptr));
    rememberKeys(holdChain);
    return holdChain;
}

std::vector<ChainPtr>& MatchControl::checkEnableMatchChain() {
    readZoneMatchKeys();
    enableMatchChainList.clear();
    // Most frames change no key, or none that a chain could pass: their detection would find
    // nothing again.
    if (knownChainless()) {
        rememberKeys(false);
        return enableMatchChainList;
    }
    // The chains found last time all waited for a dropping piece, and the cells still hold the
    // same pieces with the same keys (the stamp of the read is the one of that detection):
    // detection and joining would make the same chains again, so only the wait is asked again.
    const std::optional<WaitingChainsRead> readNow =
        keysReadFrom ? std::optional<WaitingChainsRead>({*keysReadFrom, squaresMatch()}) : std::nullopt;
    if (readNow && waitingChainsRead == readNow) return enableChainsNotWaiting();
    // Other cells or keys changed since, but none of the shapes that detection found, and no
    // changed key makes a new one: detection would find the same shapes of the same pieces, and
    // joining them the same chains.
    if (waitingChainsStillFound()) {
        rememberKeys(lastDetection->foundChain);
        waitingChainsRead = readNow;
        waitingChainsDetection = detectionsRemembered;
        return enableChainsNotWaiting();
    }
    threeMatchChainList.clear();
    createEffectMatchChainList.clear();
    auto horizontalList = horizontalScratch.borrow();
    auto verticalList = verticalScratch.borrow();
    auto squareList = squareScratch.borrow();
    std::vector<ChainPtr>& horizontal = *horizontalList;
    std::vector<ChainPtr>& vertical = *verticalList;
    std::vector<ChainPtr>& squares = *squareList;
    detectedShapeCells.assign(zoneMatchKeys.size(), 0);
    detectHorizontalMatches(&horizontal);
    detectVerticalMatches(&vertical);
    if (squaresMatch()) detectSquareMatches(&squares);
    rememberKeys(!horizontal.empty() || !vertical.empty() || !squares.empty());

    for (const auto& chainA : horizontal) {
        for (std::size_t j = 0; j < vertical.size();) {
            if (combineChain(*chainA, *vertical[j]))
                vertical.erase(vertical.begin() + static_cast<std::ptrdiff_t>(j));
            else
                ++j;
        }
    }
    for (std::size_t i = 0; i < horizontal.size(); ++i) {
        for (std::size_t j = 0; j < horizontal.size();) {
            if (i != j && combineChain(*horizontal[i], *horizontal[j])) {
                horizontal.erase(horizontal.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
            if (i >= horizontal.size()) break;
        }
    }
    horizontal.insert(horizontal.end(), vertical.begin(), vertical.end());

    for (const auto& chain : horizontal)
        (chain->getPiecesList().size() < 4 ? threeMatchChainList : createEffectMatchChainList).push_back(chain);

    if (squaresMatch()) {
        std::erase_if(squares, [&](const ChainPtr& square) {
            return std::any_of(createEffectMatchChainList.begin(), createEffectMatchChainList.end(),
                               [&](const ChainPtr& chain) { return checkSamePiecesWithChain(*square, *chain); });
        });
        while (!squares.empty()) {
            const ChainPtr square = squares.front();
            squares.erase(squares.begin());
            const auto joined = std::find_if(threeMatchChainList.begin(), threeMatchChainList.end(),
                                             [&](const ChainPtr& chain) { return combineChain(*chain, *square); });
            if (joined == threeMatchChainList.end()) {
                createEffectMatchChainList.push_back(square);
                continue;
            }
            const ChainPtr chainA = *joined;
            threeMatchChainList.erase(joined);
            createEffectMatchChainList.push_back(chainA);
            const auto touchesA = [&](const ChainPtr& other) { return checkSamePiecesWithChain(*other, *chainA); };
            std::erase_if(squares, touchesA);
            std::erase_if(threeMatchChainList, touchesA);
        }
    }

    waitingChainsRead = readNow;
    waitingChainsDetection = detectionsRemembered;
    return enableChainsNotWaiting();
}

std::vector<ChainPtr>& MatchControl::enableChainsNotWaiting() {
    const bool waitDrop = MatchConfig::Cof_NormalMatchWaitDrop;
    for (const auto* list : {&threeMatchChainList, &createEffectMatchChainList}) {
        for (const auto& chain : *list)
            if (!waitDrop || !chain->existMovingPieces()) enableMatchChainList.push_back(chain);
    }
    // Enabled chains are resolved, and so changed: they are kept for no later frame.
    if (!enableMatchChainList.empty()) {
        threeMatchChainList.clear();
        createEffectMatchChainList.clear();
        waitingChainsRead.reset();
    }
    // Top row first, then the left column first.
    std::stable_sort(enableMatchChainList.begin(), enableMatchChainList.end(), [](const ChainPtr& x, const ChainPtr& y) {
        const CoordinateInt px = x->getShowScorePos();
        const CoordinateInt py = y->getShowScorePos();
        if (px.row != py.row) return px.row > py.row;
        return px.column < py.column;
    });
    return enableMatchChainList;
}

bool MatchControl::isExistCouldMatchs() {
    readZoneMatchKeys();
    return keysHoldChain();
}

// ---------------------------------------------------------------- resolving chains

PiecesEffectType MatchControl::getChainCreateEffect(const MatchChain& chain) {
    const auto count = chain.getPiecesList().size();
    switch (chain.ChainType) {
        case ChainType_Square: return PiecesEffect_Fish;
        case ChainType_T: return PiecesEffect_Bomb;
        case ChainType_TLine: return PiecesEffect_Color;
        case ChainType_Horizontal:
            return count >= 5 ? PiecesEffect_Color : count == 4 ? PiecesEffect_Vertical : PiecesEffect_None;
        case ChainType_Vertical:
            return count >= 5 ? PiecesEffect_Color : count == 4 ? PiecesEffect_Horizontal : PiecesEffect_None;
        default: return PiecesEffect_None;
    }
}

PiecesPtr MatchControl::chooseCombinePieces(MatchChain& chain, PiecesEffectType effect) {
    if (effect == PiecesEffect_None) return nullptr;
    const auto& pieces = chain.getPiecesList();
    PiecesPtr chosen;
    for (const auto& p : pieces)
        if (!chosen && p->CombineFirst && p->couldBeCombine()) chosen = p;
    for (const auto& p : pieces)
        if (!chosen && p->MovedOverJust && p->couldBeCombine()) chosen = p;
    if (!chosen && !pieces.empty()) {
        const auto n = static_cast<int32_t>(pieces.size());
        const int32_t start = MatchDataPool::RandomInt(0, n - 1);
        for (int32_t k = 0; k < n && !chosen; ++k) {
            const auto& p = pieces[static_cast<std::size_t>((start + k) % n)];
            if (p->couldBeCombine()) chosen = p;
        }
    }
    if (chosen) {
        writePiecesFields(*chosen, [&] { chosen->piecesIntoCombining(); });
        if (chosen->BeInCombining) combiningCells.note(CoordinateInt(chosen->Column, chosen->Row));
        chain.CombineEffectPieces = chosen;
    }
    return chosen;
}

bool MatchControl::handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList) {
    const bool anyJam = std::any_of(checkPosList.begin(), checkPosList.end(), [&](const CoordinateInt& pos) {
        const auto& cell = level->_items(pos.column, pos.row);
        return cell && cell->isHaveFixedItem(Ele_Jam);
    });
    if (anyJam) tryCreateJamWithPos(checkPosList);
    return anyJam;
}

void MatchControl::increaseCombineStatistic(PiecesEffectType effectType, int32_t number) {
    if (auto director = GameDirector::getInstanceIfExists())
        director->getMissionControl()->increaseFixedTypeStatistic(combineStatistic(effectType), number);
}

bool MatchControl::isTreatPiecesNoneWithMatch(const PiecesPtr& pieces) {
    const PiecesEffectType effect = pieces->getEffectType();
    return effect == PiecesEffect_None || effect == PiecesEffect_Chameleon || effect == PiecesEffect_Gift;
}

void MatchControl::processMatchChains(std::vector<ChainPtr>& chains) {
    if (matchBonus != 0) isFirstNormalMatch = false;
    auto director = GameDirector::getInstanceIfExists();
    auto cells = chainCellsScratch.borrow();
    auto roundMatches = roundMatchScratch.borrow();
    auto scoredItems = scoredItemScratch.borrow();
    // Each piece's hit gets a descriptor of its own, as new: the last one is taken again when no
    // one kept a hold on it.
    InfoPtr info;
    const auto freshInfo = [&info] {
        if (info && info.use_count() == 1)
            *info = MatchInfoDef(MatchType_Normal, MatchWay_Normal);
        else
            info = std::make_shared<MatchInfoDef>(MatchType_Normal, MatchWay_Normal);
        return info;
    };
    const std::size_t count = chains.size();
    for (std::size_t index = 0; index < count; ++index) {
        MatchChain& chain = *chains[index];
        cells->clear();
        for (const auto& p : chain.getPiecesList()) cells->emplace_back(p->Column, p->Row);
        handleNormalMatchCreateJam(*cells);

        const PiecesEffectType effect = getChainCreateEffect(chain);
        const PiecesPtr combinePieces = chooseCombinePieces(chain, effect);
        matchBonus += 1;
        chain.MatchBouns = matchBonus;

        // Without the combine process the chosen piece is still spared by its own chain, so that
        // it stays on the board to carry the special.
        const bool spareForSpecial = combinePieces && !combinePieces->BeInCombining;
        if (spareForSpecial) writePiecesFields(*combinePieces, [&] { combinePieces->BeInCombining = true; });
        for (const auto& p : chain.getPiecesList()) {
            const CoordinateInt cell(p->Column, p->Row);
            const PiecesType type = p->PiecesType;
            const ItemPtr hit = tryMakePiecesMatch(p, freshInfo());
            if (hit && hit->OrderType() == OrderType_Top)
                p->ChainMatchBeResist = true;
            else
                roundMatches->emplace_back(cell.column, cell.row, type);
            if (hit) scoredItems->push_back(hit);
        }
        if (spareForSpecial) writePiecesFields(*combinePieces, [&] { combinePieces->BeInCombining = false; });

        if (director) {
            director->getMissionControl()->completeNormalPiecesCollectMissionWithChain(chain);
            director->completeMatchCollectPiecesWithChain(chain);
            if (auto customMark = director->getCustomMarkControl()) customMark->tryCollectMarkWithChainMatch(chain);
        }
        if (combinePieces && effect != PiecesEffect_None) {
            writePiecesFields(*combinePieces, [&] { combinePieces->changePiecesEffect(effect); });
            increaseCombineStatistic(effect, 1);
            if (intoFinalMatching) piecesIntoAutoMatch(combinePieces);
        }
        if (director) director->getScoreControl()->normalMatchGetScore(matchBonus, chain, *scoredItems);
        eliminateChainRoundControl->handleChainRoundEliminate(*roundMatches);
        // Emptied with each chain: the items held are released where the chain's pass ends.
        roundMatches->clear();
        scoredItems->clear();
    }
}

void MatchControl::handleNormalMatches() {
    auto& chains = checkEnableMatchChain();
    if (chains.empty()) return;
    processMatchChains(chains);
    processBalloonBombInMatchChains(chains);
    auto& msg = ObjectCache::INS()._MsgPiecesNormalMatch;
    msg->normalMatchList = chains;
    MsgDispatch::getInstance().postMsg(Msg_NormalMatchChain, msg);
    msg->Reset();
    for (const auto& chain : chains) chain->clearPiecesStatus();
    chains.clear();
}

// ---------------------------------------------------------------- queues

bool MatchControl::piecesIntoAutoMatch(const PiecesPtr& pieces) {
    if (pieces->Tag == 1) return false;
    pieces->Tag = 1;
    _autoMatchList.push_back(pieces);
    return true;
}

void MatchControl::updateWaitMatchPieces(float dTime) {
    if (_autoMatchTimeGap > 0.0f) {
        _autoMatchTimeGap -= dTime;
        if (_autoMatchTimeGap > 0.0f) return;
        _autoMatchTimeGap = 0.0f;
    }
    if (_autoMatchList.empty()) return;
    const auto key = [](const PiecesPtr& p) {
        return (p->getEffectType() == PiecesEffect_Fish ? 1000 : 0) + 100 * p->Row - p->Column;
    };
    std::stable_sort(_autoMatchList.begin(), _autoMatchList.end(),
                     [&](const PiecesPtr& x, const PiecesPtr& y) { return key(x) > key(y); });
    for (std::size_t i = 0; i < _autoMatchList.size(); ++i) {
        const PiecesPtr pieces = _autoMatchList[i];
        if (!pieces || pieces->DropState != DropState_None || pieces->BeInCombining) continue;
        tryMakePiecesMatch(pieces, std::make_shared<MatchInfoDef>(pieces->getMatchTypeWhenStriked(), MatchWay_Auto));
        _autoMatchTimeGap = MatchConfig::Cof_AutoMatchTimeGap;
        return;
    }
}

void MatchControl::resetCombieFirst() {
    // Every frame walks every swap of the battle so far (unless no piece has the flag to reset):
    // the pieces are looked up in place.
    if (!decltype(Pieces::CombineFirst)::anyAwayFromRest()) return;
    const auto& piecesById = level->piecesNumberCache;
    for (const uint64_t id : combieFirstPiecesRecord) {
        const auto found = piecesById.find(id);
        if (found == piecesById.end()) continue;
        Pieces* pieces = found->second.get();
        if (pieces && pieces->MatchState == MatchState_None) pieces->CombineFirst = false;
    }
}

void MatchControl::handleWaitBearBottomIceMatch() {
    if (_waitBearBottomIceMatchPosList.empty()) return;
    auto info = std::make_shared<MatchInfoDef>(MatchType_BearBottomIce, MatchWay_Normal);
    for (const auto& pos : _waitBearBottomIceMatchPosList) fixedPosHappenEffectMatch(info, pos.column, pos.row, false);
    _waitBearBottomIceMatchPosList.clear();
}

}  // namespace MatchThree
