// The match control's board shaping outside the chain pass: the starting board, specials placed
// at start or by boosters, the list of possible moves, the shuffle, the end-of-level auto match,
// the per-turn reset and the colour change of chameleon pieces.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MatchZoneShapes.h"
#include "engine/turn/ZonePieces.h"

namespace MatchThree {

namespace {

// A level whose fixed content can never give an acceptable board stops trying here and keeps
// the last board: the turn engine resolves a ready chain, and a board without moves is shuffled
// at the first settle.
constexpr int32_t kMaxInitAttempts = 500;
// Colour draws per cell before a filling attempt gives up.
constexpr int32_t kMaxColourDrawsPerCell = 99;
// Cell draws for one collectable before the placing stops.
constexpr int32_t kMaxCollectCellDraws = 1000;
// Kind draws of a type-1 chameleon before it keeps its colour.
constexpr int32_t kMaxChameleonDraws = 100;
constexpr int32_t kMaxShuffleAttempts = 10000;

using PiecesPtr = std::shared_ptr<Pieces>;

bool isCellInList(const std::vector<CoordinateInt>* list, int32_t column, int32_t row) {
    return list && MatchDataPool::isContainCoordinate(*list, column, row);
}

// Applies the first entry's effect and lowers its count; an entry whose count reaches 0 (or was
// not positive) leaves the list, so every entry yields at least one special.
void changeWithFirstEntry(const PiecesPtr& pieces, std::vector<std::pair<PiecesEffectType, int32_t>>& addEffectList,
                          std::vector<PiecesPtr>& changed) {
    auto& entry = addEffectList.front();
    pieces->changePiecesEffect(entry.first);
    if (auto director = GameDirector::getInstanceIfExists()) {
        if (auto customMark = director->getCustomMarkControl())
            customMark->tryCollectMarkWithFixedPieces(pieces, CustomMarkCollect_PutIntoBooster);
    }
    changed.push_back(pieces);
    entry.second -= 1;
    if (entry.second <= 0) addEffectList.erase(addEffectList.begin());
}

// The zone as the swap trials see it, read once: per cell the key its piece joins chains with
// (its colour when piecesCouldMatchByNormal lets it join one, else none), whether the cell is free
// of curtains, and what the pair tests ask of the piece itself. A trial exchanges two keys, as
// exchanging the two pieces in the grid would (a piece is judged at its own cell, which the trial
// leaves as it is), and tests the lines and squares through the two cells as hasChainAtColumnRow
// and hasSquareAtColumnRow do. Cells are addressed by index: a column's cells lie next to each
// other, neighbouring columns `rows` cells apart.
class SwapTrialZone {
public:
    SwapTrialZone(const MatchControl& control, const MatchDataPool& level)
        : first(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow),
          rows(std::max(MatchDataPool::MZ_EndRow - first.row + 1, 0) + 2) {
        const int32_t columns = std::max(MatchDataPool::MZ_EndColumn - first.column + 1, 0) + 2;
        // A border of cells without a key (and not free) around the zone: the tests below step
        // to a neighbour without asking whether it lies in the zone, and find none there.
        cells.assign(static_cast<std::size_t>(columns * rows), Cell{});
        level.forEachZoneCell([&](int32_t c, int32_t r, const PiecesPtr& pieces, const auto&) {
            Cell& cell = cells[at(c, r)];
            cell.key = pieces && control.piecesCouldMatchByNormal(pieces, false) ? static_cast<int32_t>(pieces->PiecesType) : kNone;
            cell.uncovered = level.isMatchValidAtColumnRow(c, r);
            // Asked once a cell: a cell takes part in up to four pairs.
            cell.swappable = level.isPiecesCouldSwap(pieces);
            if (!cell.swappable) return;
            cell.firesAlone = pieces->couldSwapMatchDirectly();
            cell.colourBomb = pieces->getEffectType() == PiecesEffect_Color;
            cell.plainKind = pieces->isCouldNormalMatchType();
        });
    }

    // The cell's index: the zone's first cell lies one column and one row in from the border's.
    std::ptrdiff_t at(int32_t column, int32_t row) const {
        return static_cast<std::ptrdiff_t>((column - first.column + 1) * rows + (row - first.row + 1));
    }
    // The index step to the next column.
    std::ptrdiff_t columnStep() const { return rows; }

    bool swappableAt(std::ptrdiff_t cell) const { return cells[cell].swappable; }
    // The cell's piece fires by itself when swapped or tapped, and is no colour bomb.
    bool tapFiresAt(std::ptrdiff_t cell) const { return cells[cell].firesAlone && !cells[cell].colourBomb; }

    // A pair of swappable cells qualifies when both fire by themselves, a colour bomb meets a
    // colour, or exchanging the two makes a line or a square. Q lies to the right of P
    // (rightPair) or above it.
    bool pairQualifies(std::ptrdiff_t cellP, std::ptrdiff_t cellQ, bool rightPair) {
        const Cell& p = cells[cellP];
        const Cell& q = cells[cellQ];
        if (p.firesAlone && q.firesAlone) return true;
        if ((p.colourBomb && q.plainKind) || (q.colourBomb && p.plainKind)) return true;
        return pairMakesChain(cellP, cellQ, rightPair);
    }

private:
    static constexpr int32_t kNone = -1;

    struct Cell {
        int32_t key = kNone;
        bool uncovered = false;
        bool swappable = false;
        bool firesAlone = false;
        bool colourBomb = false;
        bool plainKind = false;
    };

    bool pairMakesChain(std::ptrdiff_t cellP, std::ptrdiff_t cellQ, bool rightPair) {
        std::swap(cells[cellP].key, cells[cellQ].key);
        bool qualifies = chainAt(cellQ) || chainAt(cellP);
        if (!qualifies && MatchConfig::Cof_MatchSquare == 2) {
            // The squares with P or Q at a corner, away from the other cell of the pair: steps
            // to the square's other column (+1 to the right) and row (+1 upwards).
            if (rightPair) {
                qualifies = squareAt(cellP, -1, -1) || squareAt(cellP, -1, 1) || squareAt(cellQ, 1, -1) || squareAt(cellQ, 1, 1);
            } else {
                qualifies = squareAt(cellP, 1, -1) || squareAt(cellP, -1, -1) || squareAt(cellQ, 1, 1) || squareAt(cellQ, -1, 1);
            }
        }
        std::swap(cells[cellP].key, cells[cellQ].key);
        return qualifies;
    }

    // A line of three or more through the cell (as lineOfThreeThrough finds it): every run ends at
    // the border at the latest, whose cells hold no key.
    bool chainAt(std::ptrdiff_t cell) const {
        const int32_t centre = cells[cell].key;
        if (centre == kNone) return false;
        const auto runThrough = [&](std::ptrdiff_t step) {
            int32_t run = 1;
            for (std::ptrdiff_t k = cell - step; cells[k].key == centre; k -= step) ++run;
            for (std::ptrdiff_t k = cell + step; cells[k].key == centre; k += step) ++run;
            return run;
        };
        return runThrough(rows) >= 3 || runThrough(1) >= 3;
    }

    // The square with the cell at a corner and its other cells a column and a row away, all of
    // one key and free of curtains; a square reaching out of the zone meets the border.
    bool squareAt(std::ptrdiff_t corner, int32_t toColumn, int32_t toRow) const {
        const int32_t key = cells[corner].key;
        if (key == kNone) return false;
        const auto same = [&](std::ptrdiff_t cell) { return cells[cell].uncovered && cells[cell].key == key; };
        const std::ptrdiff_t column = corner + toColumn * columnStep();
        return same(column) && same(column + toRow) && same(corner + toRow);
    }

    CoordinateInt first;
    int32_t rows;
    std::vector<Cell> cells;
};

// The chameleon pieces of the zone, top row first, outside curtains.
template <typename ChangeOne>
void forEachChameleon(const MatchDataPool& level, ChangeOne changeOne) {
    for (int32_t r = MatchDataPool::MZ_EndRow; r >= MatchDataPool::MZ_StartRow; --r) {
        for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
            // Read in place; a chameleon is handed on as a handle of its own, whatever its change does.
            const PiecesPtr& pieces = level.piecesInCell(c, r);
            if (pieces && pieces->getEffectType() == PiecesEffect_Chameleon && !level.isUnderCurtain(c, r))
                changeOne(PiecesPtr(pieces));
        }
    }
}

// Whether the piece in (column, row) may join the final matching's auto-match queue now; `cell` is
// the cell's element stack, looked at only with top-layer elements on the board (topItems).
// Inline: the final matching asks it of every zone cell, most frames; the test most pieces fail
// (being a special that fires by itself) comes first.
inline bool couldIntoAutoMatch(const MatchDataPool& level, int32_t column, int32_t row, const Pieces* pieces,
                               const MatchItem* cell, bool topItems, bool curtains) {
    if (!pieces || !pieces->couldSwapMatchDirectly() || pieces->Tag == 1 || pieces->MatchState != MatchState_None) return false;
    if (topItems && cell && cell->isHaveForbidPiecesNormalMatch()) return false;
    return !curtains || !level.isUnderCurtain(column, row);
}

}  // namespace

// ---------------------------------------------------------------- the starting board

void MatchControl::initPieces() {
    // The level's own pieces as the level file left them: every attempt starts from them, so the
    // random specials of a rejected attempt do not stay behind on them.
    struct OwnPieces {
        PiecesPtr pieces;
        PiecesType type;
        PiecesEffectType effect;
    };
    std::vector<OwnPieces> ownPieces;
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r)
            if (const PiecesPtr pieces = level->getPiecesWithPos(c, r))
                ownPieces.push_back({pieces, pieces->PiecesType, pieces->getEffectType()});
    std::vector<PiecesPtr> randomPieces;
    for (int32_t attempt = 0; attempt < kMaxInitAttempts; ++attempt) {
        for (const auto& pieces : randomPieces) level->deletePieces(pieces);
        randomPieces.clear();
        for (const auto& own : ownPieces) {
            if (own.pieces->getEffectType() == own.effect && own.pieces->PiecesType == own.type) continue;
            own.pieces->changePiecesEffect(own.effect);
            own.pieces->PiecesType = own.type;
        }
        level->expandMatchZoneToWholeChessbard();
        const bool filled = randomInitialChessBoard(randomPieces);
        if (filled) {
            for (const auto& record : level->recordAddEffectList) {
                if (auto pieces = level->getPiecesWithPos(record.column, record.row))
                    pieces->changePiecesEffect(record.effectType);
            }
            if (!level->randomAddEffectList.empty()) {
                level->randomAddEffectCopyList = level->randomAddEffectList;
                randomAddPiecesEffect(level->randomAddEffectCopyList, nullptr);
                level->randomAddEffectCopyList.clear();
            }
        }
        level->changeFocusPoint(0);
        if (!filled || isExistCouldMatchs()) continue;
        if (MatchConfig::Cof_MustSolutionGameStart != 2) break;
        detectPossibleSwaps();
        if (!possibleSwaps.empty()) break;
    }
    level->recordEmptyList.clear();
    level->randomAddEffectList.clear();
    if (fishControl) fishControl->readyAfterInitChessBoard();
}

bool MatchControl::randomInitialChessBoard(std::vector<PiecesPtr>& piecesList) {
    const int32_t columns = MatchDataPool::TotalNumColumns;
    const int32_t rows = MatchDataPool::TotalNumRows;
    if (level->IsCollectMission && level->getCollectMissionCurrentNum() < level->CollectMinNum &&
        level->getElementCount(Ele_CollectionCreator) <= 0) {
        std::vector<CoordinateInt> candidates;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                const auto& item = level->_items(c, r);
                if (!item || !item->isHavePiecesCreate() || item->isHaveFixedOrderTypeItem(OrderType_Pieces)) continue;
                auto spawner = std::dynamic_pointer_cast<ItemPiecesCreate>(item->getFixedTypeItem(Ele_PiecesCreate));
                if (spawner && spawner->checkDropAvailable(DropElementType_Collect)) candidates.emplace_back(c, r);
            }
        }
        const auto freeCandidates = [&] {
            return std::count_if(candidates.begin(), candidates.end(),
                                 [&](const CoordinateInt& cell) { return !level->_chessBoard(cell.column, cell.row); });
        };
        for (int32_t n = level->getCollectMissionCurrentNum(); n < level->CollectMinNum; ++n) {
            // The cell is redrawn until it holds no piece; with no free candidate nothing is placed.
            if (freeCandidates() == 0) break;
            std::optional<CoordinateInt> cell;
            for (int32_t draw = 0; draw < kMaxCollectCellDraws && !cell; ++draw) {
                const auto& candidate =
                    candidates[static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(candidates.size()) - 1))];
                if (!level->_chessBoard(candidate.column, candidate.row)) cell = candidate;
            }
            if (!cell) break;
            const MissionTypeEnum mission = level->randomGetMissionCollectType();
            if (mission == Mission_None) break;
            level->createPiecesAtColumnRow(cell->column, cell->row, MatchDataPool::getPiecesTypeOfCollectMissionType(mission),
                                           PiecesEffect_None, 0);
            const int32_t* current = level->collectCurrentList.get(mission);
            level->collectCurrentList.insert_or_assign(mission, (current ? *current : 0) + 1);
        }
    }
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            if (!level->_tiles(c, r) || level->_chessBoard(c, r) || level->isEmptyPiecesAtColumnRow(c, r)) continue;
            const auto& item = level->_items(c, r);
            if (item && item->isHaveFixedOrderTypeItem(OrderType_Pieces)) continue;
            auto pieces = level->createPiecesAtColumnRow(c, r, PiecesType_None, PiecesEffect_None, 0);
            if (!pieces) continue;
            piecesList.push_back(pieces);
            bool lineThrough = true;
            for (int32_t draw = 0; draw < kMaxColourDrawsPerCell && lineThrough; ++draw) {
                const int32_t kind = level->randomGetPiecesType(true);
                // No drawable kind: the piece stays colourless and cannot form a line.
                if (kind < 0) break;
                pieces->PiecesType = static_cast<PiecesType>(kind);
                lineThrough = hasChainAtColumnRow(c, r);
            }
            if (lineThrough && pieces->PiecesType != PiecesType_None) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- line and square tests

bool MatchControl::hasChainAtColumnRow(int32_t column, int32_t row) {
    // Cells read in place.
    const PiecesPtr& centre = level->piecesInCell(column, row);
    if (!piecesCouldMatchByNormal(centre, false)) return false;
    return lineOfThreeThrough(column, row, [&](int32_t c, int32_t r) {
        const PiecesPtr& other = level->piecesInCell(c, r);
        return other && other->PiecesType == centre->PiecesType && piecesCouldMatchByNormal(other, false);
    });
}

bool MatchControl::hasSquareAtColumnRow(int32_t column, int32_t row, SquareCornerTypeEnum type) {
    const auto others = squareOthers(column, row, type);
    if (!others) return false;
    const PiecesPtr& corner = level->piecesInCell(column, row);
    if (!piecesCouldMatchByNormal(corner, false)) return false;
    return std::all_of(others->begin(), others->end(), [&](const CoordinateInt& cell) {
        return isCouldIntoChain(cell.column, cell.row, corner->PiecesType);
    });
}

bool MatchControl::isCouldIntoChain(int32_t column, int32_t row, PiecesType piecesType) {
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    const PiecesPtr& pieces = level->piecesInCell(column, row);
    return piecesCouldMatchByNormal(pieces, false) && pieces->PiecesType == piecesType;
}

// ---------------------------------------------------------------- specials at start and by boosters

bool MatchControl::isCouldAddPiecesEffect(int32_t column, int32_t row) {
    const PiecesPtr pieces = level->getPiecesWithPos(column, row);
    if (!pieces || !pieces->isBaseColorTypePieces() || !pieces->isEffectNone()) return false;
    const auto& item = level->_items(column, row);
    if (item && item->isHaveTopOrderItem()) return false;
    return !level->isUnderCurtain(column, row);
}

int32_t MatchControl::getCouldAddPiecesCount() {
    int32_t count = 0;
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c)
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r)
            if (isCouldAddPiecesEffect(c, r)) ++count;
    return count;
}

std::vector<PiecesPtr> MatchControl::randomAddPiecesEffect(std::vector<std::pair<PiecesEffectType, int32_t>>& addEffectList,
                                                           const std::vector<CoordinateInt>* disableRandomEffectPiecesList) {
    std::vector<PiecesPtr> candidates;
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c)
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r)
            if (isCouldAddPiecesEffect(c, r) && !isCellInList(disableRandomEffectPiecesList, c, r))
                candidates.push_back(level->getPiecesWithPos(c, r));
    std::vector<PiecesPtr> changed;
    while (!candidates.empty() && !addEffectList.empty()) {
        const auto index =
            static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(candidates.size()) - 1));
        changeWithFirstEntry(candidates[index], addEffectList, changed);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    detectPossibleSwaps();
    return changed;
}

std::vector<PiecesPtr> MatchControl::fixedPosAddPiecesEffect(std::vector<std::pair<PiecesEffectType, int32_t>>& addEffectList,
                                                             const std::vector<CoordinateInt>& fixedPosList) {
    std::vector<PiecesPtr> changed;
    for (const auto& cell : fixedPosList) {
        // Script input: a cell off the board, one without a piece, or more cells than effects
        // are skipped rather than read.
        if (addEffectList.empty()) break;
        if (const PiecesPtr pieces = level->getPiecesWithPos(cell.column, cell.row))
            changeWithFirstEntry(pieces, addEffectList, changed);
    }
    detectPossibleSwaps();
    return changed;
}

// ---------------------------------------------------------------- possible moves

namespace {

// A possible-move record as new: one of the spare records when there is one.
template <typename... Args>
std::shared_ptr<MatchSwap> newPossibleSwap(std::vector<std::shared_ptr<MatchSwap>>& spare, Args&&... args) {
    if (spare.empty()) return std::make_shared<MatchSwap>(std::forward<Args>(args)...);
    std::shared_ptr<MatchSwap> swap = std::move(spare.back());
    spare.pop_back();
    std::destroy_at(swap.get());
    std::construct_at(swap.get(), std::forward<Args>(args)...);
    return swap;
}

}  // namespace

void MatchControl::detectPossibleSwaps() {
    // Each detection makes a record for every move. The last detection's records that no one else
    // holds are emptied here (letting go of their pieces, as destroying them would) and kept as
    // spares for this one.
    for (auto& swap : possibleSwaps) {
        if (swap.use_count() != 1) continue;
        std::destroy_at(swap.get());
        std::construct_at(swap.get());
        spareSwaps.push_back(std::move(swap));
    }
    possibleSwaps.clear();
    SwapTrialZone zone(*this, *level);
    for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r) {
        for (int32_t a = MatchDataPool::MZ_StartColumn; a <= MatchDataPool::MZ_EndColumn; ++a) {
            const std::ptrdiff_t cellP = zone.at(a, r);
            if (!zone.swappableAt(cellP)) continue;
            // Read in place: nothing below changes the grid.
            const PiecesPtr& p = level->piecesInCell(a, r);
            if (MatchConfig::Cof_EffectWithColor == 2 && zone.tapFiresAt(cellP)) {
                auto tap = newPossibleSwap(spareSwaps);
                tap->PiecesA = p;
                tap->posA = CoordinateInt(a, r);
                tap->clickMatch = true;
                possibleSwaps.push_back(std::move(tap));
            }
            // The pair with the right neighbour, then the one with the neighbour above.
            for (const bool rightPair : {true, false}) {
                if (rightPair ? a == MatchDataPool::MZ_EndColumn : r == MatchDataPool::MZ_EndRow) continue;
                const int32_t qc = rightPair ? a + 1 : a;
                const int32_t qr = rightPair ? r : r + 1;
                const std::ptrdiff_t cellQ = cellP + (rightPair ? zone.columnStep() : 1);
                if (!zone.swappableAt(cellQ)) continue;
                const auto& side = rightPair ? MatchDefine::CoorDirection_Right : MatchDefine::CoorDirection_Top;
                if (level->ExistFenceThisRound && level->checkItemFenceExist(a, r, side)) continue;
                if (zone.pairQualifies(cellP, cellQ, rightPair))
                    possibleSwaps.push_back(newPossibleSwap(spareSwaps, p, level->piecesInCell(qc, qr), a, r, qc, qr));
            }
        }
    }
}

bool MatchControl::isExistCouldSwaps() const { return !possibleSwaps.empty(); }

std::vector<std::shared_ptr<MatchSwap>>& MatchControl::getAllSwapEnableData() { return possibleSwaps; }

std::shared_ptr<MatchSwap> MatchControl::randomSwapOnce() {
    if (possibleSwaps.empty()) return nullptr;
    // Not replayable by design; the engine reads no clock, so the device entropy seeds it.
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<std::size_t> pick(0, possibleSwaps.size() - 1);
    return possibleSwaps[pick(generator)];
}

std::shared_ptr<MatchSwap> MatchControl::randomSwapOnceAI() {
    if (possibleSwaps.empty()) return nullptr;
    const int32_t index = MatchDataPool::RandomInt_Ai(0, static_cast<int32_t>(possibleSwaps.size()) - 1);
    return possibleSwaps[static_cast<std::size_t>(index)];
}

std::shared_ptr<MatchSwap> MatchControl::fixedMatchSwap(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
    const auto at = [](const PiecesPtr& pieces, int32_t column, int32_t row) {
        return pieces->Column == column && pieces->Row == row;
    };
    for (const auto& swap : possibleSwaps) {
        if (!swap->PiecesA || !swap->PiecesB) continue;
        if ((at(swap->PiecesA, columnA, rowA) && at(swap->PiecesB, columnB, rowB)) ||
            (at(swap->PiecesA, columnB, rowB) && at(swap->PiecesB, columnA, rowA)))
            return swap;
    }
    return nullptr;
}

std::vector<std::shared_ptr<MatchChain>>& MatchControl::getMatchChainOfSwap(MatchSwap& swap) {
    // A tap record has no second piece to exchange: it makes no chain.
    if (!swap.PiecesA || !swap.PiecesB) {
        enableMatchChainList.clear();
        return enableMatchChainList;
    }
    level->performSwap(swap);
    auto& chains = checkEnableMatchChain();
    level->performSwap(swap);
    return chains;
}

// ---------------------------------------------------------------- shuffle

bool MatchControl::shuffle(std::vector<PiecesPtr>& partakeShuffleList) {
    partakeShuffleList.clear();
    std::vector<PiecesPtr> work;
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r) {
            const PiecesPtr pieces = level->getPiecesWithPos(c, r);
            if (!level->isPiecesCouldSwap(pieces)) continue;
            const PiecesEffectType effect = pieces->getEffectType();
            const bool plain = pieces->isBaseColorTypePieces() && (effect == PiecesEffect_None || effect == PiecesEffect_Chameleon);
            if (!plain && pieces->PiecesType != PiecesType_Coin) continue;
            work.push_back(pieces);
            partakeShuffleList.push_back(pieces);
            level->_chessBoard(c, r).reset();
        }
    }
    const auto n = static_cast<int32_t>(work.size());
    const auto place = [&](const std::vector<PiecesPtr>& cellsFrom, const std::vector<PiecesPtr>& piecesTo) {
        for (std::size_t i = 0; i < cellsFrom.size(); ++i)
            level->_chessBoard(cellsFrom[i]->Column, cellsFrom[i]->Row) = piecesTo[i];
    };
    // When the movable pieces are all alike (or there are none), every order gives the same board:
    // after one failed attempt no other can succeed.
    const bool everyOrderAlike = std::all_of(work.begin(), work.end(), [&](const PiecesPtr& pieces) {
        return pieces->PiecesType == work.front()->PiecesType && pieces->getEffectType() == work.front()->getEffectType();
    });
    for (int32_t attempt = 0; attempt < (everyOrderAlike ? 1 : kMaxShuffleAttempts); ++attempt) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = MatchDataPool::RandomInt(0, n - 1);
            std::swap(work[static_cast<std::size_t>(i)], work[static_cast<std::size_t>(j)]);
        }
        place(work, partakeShuffleList);
        if (isExistCouldMatchs()) continue;
        detectPossibleSwaps();
        if (possibleSwaps.empty()) continue;
        // The cells are read before any piece takes its new cell, so each is read once.
        std::vector<CoordinateInt> cells;
        cells.reserve(work.size());
        for (const auto& pieces : work) cells.emplace_back(pieces->Column, pieces->Row);
        for (const auto& cell : cells) {
            const PiecesPtr landed = level->_chessBoard(cell.column, cell.row);
            landed->Column = cell.column;
            landed->Row = cell.row;
            landed->CurrentPos = level->pointForColumnRow(cell.column, cell.row);
        }
        return true;
    }
    // Every piece goes back to the cell it still names, so grid and pieces agree again.
    place(partakeShuffleList, partakeShuffleList);
    detectPossibleSwaps();
    return false;
}

// ---------------------------------------------------------------- end-of-level auto match

void MatchControl::checkCouldAutoMatchPiecesIntoWait() {
    couldIntoAutoMatchList.clear();
    const MatchDataPool& board = *level;
    // Asked every frame of the final matching. After a scan that found none, while no piece's
    // effect has changed, a piece to add can only be a special that was in the zone then, if its
    // tag or match state has changed since, or a piece in a cell written since: those cells alone
    // are read. The specials' cells are kept as a list that holds every zone cell with a special
    // (and may hold cells whose special has left, dropped when the list is next read). Otherwise
    // cells are read in place, curtains looked up only when any.
    const auto stamp = piecesReadStamp(AutoMatchWrites::count());
    if (stamp && autoMatchScanFoundNone && stamp->sameZone(*autoMatchScanFoundNone) &&
        EffectWrites::count() == autoMatchEffectWrites) {
        bool found = false;
        if (stamp->stateWrites != autoMatchScanFoundNone->stateWrites) {
            std::erase_if(autoMatchSpecialCells, [&](const CoordinateInt& cell) {
                const Pieces* pieces = board.piecesInCell(cell.column, cell.row).get();
                if (!pieces || !pieces->couldSwapMatchDirectly()) return true;
                found = found || couldIntoAutoMatch(board, cell.column, cell.row, pieces, nullptr, false, false);
                return false;
            });
        }
        const auto lookAtWritten = [&](int32_t c, int32_t r) {
            if (!board.isMatchZoneColumnRow(c, r, true)) return;
            const Pieces* pieces = board.piecesInCell(c, r).get();
            if (!pieces || !pieces->couldSwapMatchDirectly()) return;
            const CoordinateInt cell(c, r);
            if (std::find(autoMatchSpecialCells.begin(), autoMatchSpecialCells.end(), cell) == autoMatchSpecialCells.end())
                autoMatchSpecialCells.push_back(cell);
            found = found || couldIntoAutoMatch(board, c, r, pieces, nullptr, false, false);
        };
        if (level->_chessBoard.forEachCellWrittenSince(autoMatchScanFoundNone->gridWrites, lookAtWritten) && !found) {
            autoMatchScanFoundNone = stamp;
            return;
        }
    }
    const bool curtains = level->anyCurtain();
    const bool topItems = MatchItem::anyTopOrderItem();
    // Most scans find none: a walk in the grid's own order tells so first, and only a board with
    // one is read again in the queue's order (top row first).
    bool any = false;
    autoMatchSpecialCells.clear();
    if (topItems) {
        board.forEachZoneCellWhile([&](int32_t c, int32_t r, const PiecesPtr& pieces, const auto& cell) {
            any = couldIntoAutoMatch(board, c, r, pieces.get(), cell.get(), topItems, curtains);
            return !any;
        });
    } else {
        // Without top-layer elements the cells' stacks are not asked: the pieces alone.
        forEachZonePiecesWhile(board, [&](int32_t c, int32_t r, const PiecesPtr& pieces) {
            if (pieces && pieces->couldSwapMatchDirectly()) autoMatchSpecialCells.emplace_back(c, r);
            any = couldIntoAutoMatch(board, c, r, pieces.get(), nullptr, false, curtains);
            return !any;
        });
    }
    autoMatchScanFoundNone.reset();
    if (!any) {
        // A board with curtains or top-layer elements gives no stamp: its next scan reads every cell.
        autoMatchScanFoundNone = stamp;
        autoMatchEffectWrites = EffectWrites::count();
        return;
    }
    for (int32_t r = MatchDataPool::MZ_EndRow; r >= MatchDataPool::MZ_StartRow; --r) {
        for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
            const PiecesPtr& pieces = board.piecesInCell(c, r);
            if (couldIntoAutoMatch(board, c, r, pieces.get(), board._items(c, r).get(), topItems, curtains))
                couldIntoAutoMatchList.push_back(pieces);
        }
    }
}

bool MatchControl::startMatchCouldAutoMatchPieces(bool resetDelayTime) {
    if (couldIntoAutoMatchList.empty()) return false;
    for (const auto& pieces : couldIntoAutoMatchList) piecesIntoAutoMatch(pieces);
    couldIntoAutoMatchList.clear();
    if (resetDelayTime) _autoMatchTimeGap = 0.0f;
    return true;
}

bool MatchControl::checkNeedIntoShowTime() {
    if (level->MissionLimitType == MissionLimit_Time) return false;
    checkCouldAutoMatchPiecesIntoWait();
    if (!couldIntoAutoMatchList.empty()) return true;
    return level->MissionLimitType == MissionLimit_Step && level->RemainStep > 0;
}

// ---------------------------------------------------------------- per-turn reset and chameleons

void MatchControl::prepareIntoNextTurn() {
    matchBonus = 0;
    isFirstNormalMatch = true;
    level->HadChocolateMatched = false;
    level->HadMarshmallowMatched = false;
    level->HadWhiteChocMatched = false;
    level->CreateChocolateNum = 0;
    level->CreateWhiteChocNum = 0;
    level->CreateMarshmallowNum = 0;
    level->HavePiecesObstacleMatched = false;
}

bool MatchControl::picesChameleon() {
    std::vector<PiecesPtr> changed;
    if (MatchConfig::Cof_ChameleonType == 1)
        piecesChameleonType_1(changed);
    else
        piecesChameleonType_2(changed);
    if (changed.empty()) return false;
    if (MatchConfig::Cof_ChameleonType == 1) matchBonus = 0;
    MsgDispatch::getInstance().postMsg(Msg_ChameleonEffect, std::make_shared<MsgChameleonEffect>(changed));
    return true;
}

void MatchControl::piecesChameleonType_1(std::vector<PiecesPtr>& chameleonPiecesList) {
    forEachChameleon(*level, [&](const PiecesPtr& pieces) {
        auto& history = pieces->chameleonTypeList;
        if (history.empty()) history.push_back(pieces->PiecesType);
        PiecesType next = PiecesType_None;
        if (history.size() >= 2) {
            next = history[history.size() - 2];
        } else {
            // A level that enables only this kind (or none) cannot give another: the piece keeps it.
            for (int32_t draw = 0; draw < kMaxChameleonDraws && next == PiecesType_None; ++draw) {
                const int32_t kind = level->randomGetPiecesType(false);
                if (kind < 0) break;
                if (static_cast<PiecesType>(kind) != pieces->PiecesType) next = static_cast<PiecesType>(kind);
            }
            if (next == PiecesType_None) return;
        }
        pieces->PiecesType = next;
        history.push_back(next);
        chameleonPiecesList.push_back(pieces);
    });
}

void MatchControl::piecesChameleonType_2(std::vector<PiecesPtr>& chameleonPiecesList) {
    forEachChameleon(*level, [&](const PiecesPtr& pieces) {
        std::vector<PiecesType> candidates;
        for (const PiecesType kind : level->NormalPiecesTypeOrder) {
            const bool* enabled = level->normalPiecesTypeEnable.get(kind);
            if (enabled && *enabled && kind != PiecesType_Balloon && kind != pieces->PiecesType) candidates.push_back(kind);
        }
        while (!candidates.empty()) {
            const auto index =
                static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(candidates.size()) - 1));
            pieces->PiecesType = candidates[index];
            if (!hasChainAtColumnRow(pieces->Column, pieces->Row)) break;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
        chameleonPiecesList.push_back(pieces);
    });
}

}  // namespace MatchThree
