// The board's flow lines: where pieces move next, which cells feed a cell, and the move lines
// from every final position upstream, built once per battle from the tile directions and portals.

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

namespace {

// Two zero directions also count as opposite, so a tile that points nowhere is its own next cell
// and findFinalPosList takes its flow as ended there.
bool isOpposite(const CoordinateInt& a, const CoordinateInt& b) { return a.column == -b.column && a.row == -b.row; }

CoordinateInt step(const CoordinateInt& cell, const CoordinateInt& direction) {
    return {cell.column + direction.column, cell.row + direction.row};
}

// A linear scan, used for a path that has no line number yet. Numbered lines are tested through
// the linesHolding index instead.
bool lineHolds(const std::vector<CoordinateInt>& line, const CoordinateInt& cell) {
    return MatchDataPool::isContainCoordinate(line, cell);
}

// Line numbers kept per cell key (getEncodeColumnRow) for the move-line walk: a flat table over
// the keys of the board's cells, and a map for the keys of cells off it (a portal's far end).
class LinesByCellKey {
public:
    // A negative board size is clamped to zero before the cast, since it would otherwise wrap to a
    // huge table size. With a zero size, every key goes to the map.
    LinesByCellKey()
        : boardKeys(static_cast<std::size_t>(std::max(MatchDataPool::TotalNumColumns, 0)) *
                    static_cast<std::size_t>(std::max(MatchDataPool::TotalNumRows, 0))) {}

    // Makes an empty list for an off-board key not seen before. References stay usable across
    // later calls, because the flat table is never resized and unordered_map does not move its
    // values when it grows.
    std::vector<int32_t>& at(int32_t key) {
        if (onBoard(key)) return boardKeys[static_cast<std::size_t>(key)];
        return offBoardKeys[key];
    }
    // Unlike at, this adds nothing for an unknown key. An off-board key gives null, while a board
    // key always gives a list, which may be empty, so callers must handle both.
    const std::vector<int32_t>* find(int32_t key) const {
        if (onBoard(key)) return &boardKeys[static_cast<std::size_t>(key)];
        const auto found = offBoardKeys.find(key);
        return found == offBoardKeys.end() ? nullptr : &found->second;
    }

private:
    // The sign is tested before the cast, because a negative key turned into size_t would no
    // longer be recognisable as off the board.
    bool onBoard(int32_t key) const { return key >= 0 && static_cast<std::size_t>(key) < boardKeys.size(); }

    std::vector<std::vector<int32_t>> boardKeys;
    std::unordered_map<int32_t, std::vector<int32_t>> offBoardKeys;
};

}  // namespace

// The range and presence tests must come before _items is read at the cell. An empty slot counts
// as no road end.
bool MatchDataPool::holdsRoadFinal(int32_t column, int32_t row) const {
    if (!isValidColumnRow(column, row) || !_items.contains(column, row)) return false;
    const auto& item = _items(column, row);
    return item && item->isHaveFixedItem(Ele_RoadFinal);
}

// The order matters: old tags are cleared, portal tags are set, and only then are final positions
// sought, because findFinalPosList reads ExistTransmitIn and the upstream walk reads
// ExistTransmitOut. Start and end tags come last, from the finished lines.
void MatchDataPool::setTotalMoveLine() {
    totalFinalPosList.clear();
    totalMoveLineList.clear();
    // Made again on their next reading; the count of makings goes on (readers compare it).
    const uint64_t madeSoFar = madeFlowLineCells.cells.made;
    madeFlowLineCells = {};
    madeFlowLineCells.cells.made = madeSoFar;
    // Kept sources were worked out from the portal tags that are rewritten just below, so none may
    // outlive this point.
    keptSources.clear();
    clearStartEndTagInMatchTile();
    setTansmitTagOnTile();
    findFinalPosList(totalFinalPosList);

    // Runs across all final positions, whereas findMoveLine counts afresh for each one. Many
    // moderate walks can therefore still reach the limit together.
    std::size_t cellsHeld = 0;
    for (const CoordinateInt& finalPos : totalFinalPosList) {
        std::vector<std::vector<CoordinateInt>> lines;
        findMoveLine(finalPos.column, finalPos.row, lines);
        for (auto& line : lines) {
            cellsHeld += line.size();
            if (cellsHeld > MaxMoveLineCells)
                throw LevelDataError("element", "the flow lines hold more than " + std::to_string(MaxMoveLineCells) + " cells");
            // The number the line will have once it is pushed below, so it must be read before the
            // push.
            const auto index = static_cast<int32_t>(totalMoveLineList.size());
            for (const CoordinateInt& cell : line)
                if (MatchTile* tile = tileOnBoard(cell.column, cell.row)) tile->setBelongLineIndex(index);
            // Lines run from the final position upstream, so the front is where pieces stop and
            // the back is where they come from. A line is never empty, as the walk seeds it with
            // its final cell; a one-cell line gets both tags on the same tile.
            if (MatchTile* end = tileOnBoard(line.front().column, line.front().row)) end->IsEndPosInLine = true;
            if (MatchTile* start = tileOnBoard(line.back().column, line.back().row)) start->IsStartPosInLine = true;
            totalMoveLineList.push_back(std::move(line));
        }
    }
}

// The returned reference is to the kept object itself. A later remake overwrites it in place, and
// a reader holding on to it can notice that by comparing the made count.
const MatchDataPool::FlowLineCells& MatchDataPool::flowLineCells() const {
    MadeFlowLineCells& made = madeFlowLineCells;
    // The lines themselves change only in setTotalMoveLine, which drops what was made for them.
    if (made.lines == totalMoveLineList.size() && made.cellMarks == cellMarks &&
        made.columns == _chessBoard.columns() && made.rows == _chessBoard.rows() && made.firstColumn == S_StartColumn &&
        made.lastColumn == S_EndColumn && made.firstRow == S_StartRow && made.lastRow == S_EndRow)
        return made.cells;
    return makeFlowLineCells();
}

// Results run parallel to totalMoveLineList: entry l describes line l. The stamps written at the
// end are what flowLineCells compares, so a new input here needs a stamp there too.
const MatchDataPool::FlowLineCells& MatchDataPool::makeFlowLineCells() const {
    MadeFlowLineCells& made = madeFlowLineCells;
    ++made.cells.made;
    made.cells.gridIndexes.assign(totalMoveLineList.size(), {});
    made.cells.firstStart.assign(totalMoveLineList.size(), 0);
    for (std::size_t l = 0; l < totalMoveLineList.size(); ++l) {
        const auto& line = totalMoveLineList[l];
        for (const CoordinateInt& cell : line) {
            const bool onBoard = isValidColumnRow(cell.column, cell.row) && _chessBoard.contains(cell.column, cell.row);
            // Indexes go column by column: on a board of 9 rows, column 2, row 3 gives 2 * 9 + 3 =
            // 21. Cells off the board keep their place as -1, so positions still match those in
            // the line.
            made.cells.gridIndexes[l].push_back(onBoard ? cell.column * _chessBoard.rows() + cell.row : -1);
        }
        const auto startsLine = [this](const CoordinateInt& cell) { return isStartPosInMoveLine(cell.column, cell.row); };
        const auto start = std::find_if(line.begin(), line.end(), startsLine);
        // When no cell of the line is a start, this equals the line's length, so it must be
        // compared with the length before it is used as an index.
        made.cells.firstStart[l] = static_cast<std::size_t>(start - line.begin());
    }
    made.lines = totalMoveLineList.size();
    made.cellMarks = cellMarks;
    made.columns = _chessBoard.columns();
    made.rows = _chessBoard.rows();
    made.firstColumn = S_StartColumn;
    made.lastColumn = S_EndColumn;
    made.firstRow = S_StartRow;
    made.lastRow = S_EndRow;
    return made.cells;
}

// Partner positions are left as they were. They mean something only while the matching
// ExistTransmit flag is set.
void MatchDataPool::clearStartEndTagInMatchTile() {
    for (int32_t column = S_StartColumn; column <= S_EndColumn; ++column) {
        for (int32_t row = S_StartRow; row <= S_EndRow; ++row) {
            if (MatchTile* tile = tileOnBoard(column, row)) {
                tile->IsStartPosInLine = false;
                tile->IsEndPosInLine = false;
                tile->ExistTransmitOut = false;
                tile->ExistTransmitIn = false;
            }
        }
    }
}

// Only the exits are walked, since each one carries its partner's position and both ends can be
// tagged from it. Each end is tagged on its own, so an end without a tile does not stop the other
// from being tagged.
void MatchDataPool::setTansmitTagOnTile() {
    const auto* exits = recordElementMap.get(Ele_Transmit_Out);
    if (!exits) return;
    for (const BlockPtr& block : *exits) {
        const auto exit = std::dynamic_pointer_cast<ItemTransmit>(block);
        if (!exit) continue;
        const CoordinateInt exitPos(exit->Column, exit->Row);
        const CoordinateInt entrancePos(exit->PartnerColumn, exit->PartnerRow);
        if (MatchTile* tile = tileOnBoard(exitPos.column, exitPos.row)) {
            tile->ExistTransmitOut = true;
            tile->PartnerTransmitInPos = entrancePos;
        }
        if (MatchTile* tile = tileOnBoard(entrancePos.column, entrancePos.row)) {
            tile->ExistTransmitIn = true;
            tile->PartnerTransmitOutPos = exitPos;
        }
    }
}

// A cell is final if it holds a road end, or if its flow has no tile to enter or meets a tile
// flowing straight back at it. A cell with direction (0, -1) at (4, 0) is final when (4, -1) has
// no tile, unless it is a portal entrance, whose flow goes on at the exit. The scan order sets the
// order of the move lines.
void MatchDataPool::findFinalPosList(std::vector<CoordinateInt>& finalPosList) const {
    for (int32_t column = S_StartColumn; column <= S_EndColumn; ++column) {
        for (int32_t row = S_StartRow; row <= S_EndRow; ++row) {
            bool isFinal = holdsRoadFinal(column, row);
            if (!isFinal) {
                if (const MatchTile* tile = tileOnBoard(column, row)) {
                    const CoordinateInt next = step({column, row}, tile->TileDirection);
                    const MatchTile* nextTile = tileOnBoard(next.column, next.row);
                    const bool flowEnds = !nextTile || isOpposite(nextTile->TileDirection, tile->TileDirection);
                    isFinal = flowEnds && !tile->ExistTransmitIn;
                }
            }
            if (isFinal && !isContainCoordinate(finalPosList, column, row)) finalPosList.emplace_back(column, row);
        }
    }
}

// The portal entrance comes before the neighbours, and the order counts: findMoveLine extends
// existing lines with the first source and opens new lines for the others.
void MatchDataPool::findSourceColumnRow(int32_t fixedColumn, int32_t fixedRow,
                                        std::vector<CoordinateInt>& sourcePosList) const {
    sourcePosList.clear();
    const MatchTile* tile = tileOnBoard(fixedColumn, fixedRow);
    if (!tile) return;
    // The entrance is not checked for a tile, so a source may lie off the board. The walk's key
    // index has its map for such cells.
    if (tile->ExistTransmitOut) sourcePosList.push_back(tile->PartnerTransmitInPos);
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const CoordinateInt neighbour = step({fixedColumn, fixedRow}, direction);
        const MatchTile* neighbourTile = tileOnBoard(neighbour.column, neighbour.row);
        // The tile tests first: most neighbours do not flow into the cell, and the road-end lookup
        // walks the cell's elements.
        if (!neighbourTile || !isOpposite(neighbourTile->TileDirection, direction)) continue;
        // Two tiles facing each other do not feed one another: if this tile flows (0, 1) and the
        // one at (0, 1) from it flows (0, -1), the flow ends at both.
        if (isOpposite(tile->TileDirection, neighbourTile->TileDirection)) continue;
        // Flow stops at a road end, so that neighbour passes nothing on even though its direction
        // points here.
        if (holdsRoadFinal(neighbour.column, neighbour.row)) continue;
        sourcePosList.push_back(neighbour);
    }
}

// Keeps findSourceColumnRow's answer per cell until the cell marks or the element change count
// move on. Element changes matter because a road end on a neighbour removes it as a source. The
// reference is to the kept list, which a later call may refill.
const std::vector<CoordinateInt>& MatchDataPool::keepSourceCells(int32_t column, int32_t row) const {
    static const std::vector<CoordinateInt> none;
    if (!isValidColumnRow(column, row) || !_chessBoard.contains(column, row)) return none;
    const auto cellCount = static_cast<std::size_t>(_chessBoard.columns()) * static_cast<std::size_t>(_chessBoard.rows());
    if (keptSources.size() != cellCount) keptSources.assign(cellCount, {});
    KeptSources& kept = keptSources[static_cast<std::size_t>(column * _chessBoard.rows() + row)];
    if (!kept.made || kept.cellMarks != cellMarks || kept.elementChanges != MatchItem::changeCount()) {
        findSourceColumnRow(column, row, kept.cells);
        kept.made = true;
        kept.cellMarks = cellMarks;
        kept.elementChanges = MatchItem::changeCount();
    }
    return kept.cells;
}

void MatchDataPool::findMoveLine(int32_t fixedColumn, int32_t fixedRow,
                                 std::vector<std::vector<CoordinateInt>>& moveLineList) const {
    // The walk goes upstream depth first, sources in order, with an explicit stack so that one long
    // line cannot exhaust the call stack. The lines ending at each cell are indexed (in line order)
    // so that a step touches only the lines it grows.
    // Both indexes keep line numbers in increasing order.
    LinesByCellKey linesEndingAt;
    // Lists, per cell, the lines that pass through it, so that the test for a repeated cell is a
    // binary search instead of a scan of the line.
    LinesByCellKey linesHolding;
    std::size_t cellsHeld = 0;
    // Leaves out duplicates, which happen: a seeded line's last cell is entered once with the rest
    // of the line and again through addEnd.
    const auto addSorted = [](std::vector<int32_t>& indexes, int32_t index) {
        const auto at = std::lower_bound(indexes.begin(), indexes.end(), index);
        if (at == indexes.end() || *at != index) indexes.insert(at, index);
    };
    const auto addEnd = [&](const CoordinateInt& at, int32_t index) {
        addSorted(linesEndingAt.at(getEncodeColumnRow(at.column, at.row)), index);
        addSorted(linesHolding.at(getEncodeColumnRow(at.column, at.row)), index);
    };
    const auto lineHoldsCell = [&](int32_t index, const CoordinateInt& cell) {
        const std::vector<int32_t>* holding = linesHolding.find(getEncodeColumnRow(cell.column, cell.row));
        return holding && std::binary_search(holding->begin(), holding->end(), index);
    };
    // Called before the cells are added, so a board whose branches multiply is refused before the
    // memory is taken.
    const auto hold = [&](std::size_t cells) {
        cellsHeld += cells;
        if (cellsHeld > MaxMoveLineCells)
            throw LevelDataError("element", "the flow lines hold more than " + std::to_string(MaxMoveLineCells) + " cells");
    };
    // A caller may pass lines already begun; those ending at the given cell are grown further. An
    // empty list starts with the cell alone.
    if (moveLineList.empty()) moveLineList.push_back({CoordinateInt(fixedColumn, fixedRow)});
    for (std::size_t i = 0; i < moveLineList.size(); ++i) {
        hold(moveLineList[i].size());
        for (const CoordinateInt& cell : moveLineList[i])
            addSorted(linesHolding.at(getEncodeColumnRow(cell.column, cell.row)), static_cast<int32_t>(i));
        if (!moveLineList[i].empty()) addEnd(moveLineList[i].back(), static_cast<int32_t>(i));
    }

    // A cell's sources are at most a portal's entrance and its four neighbours.
    static constexpr std::size_t MaxSources = 5;
    // One visited cell with its sources. The entries of grown match those of sources by position,
    // and next is the source to walk into after the current one is finished.
    struct Step {
        std::array<CoordinateInt, MaxSources> sources;
        std::array<bool, MaxSources> grown{};
        std::size_t count = 0;
        std::size_t next = 0;
    };
    std::vector<Step> stack;
    std::vector<CoordinateInt> found;
    // Grows the lines that end at the cell by its sources; a source already on a line is not added
    // to it again, so on a board whose portals feed a cell back into its own upstream the branch
    // ends at the repeated cell instead of looping.
    const auto enter = [&](const CoordinateInt& cell) {
        findSourceColumnRow(cell.column, cell.row, found);
        if (found.empty()) return;
        Step step;
        step.count = found.size();
        std::copy(found.begin(), found.end(), step.sources.begin());
        const CoordinateInt first = step.sources.front();
        std::vector<CoordinateInt> sharedPath;
        // Taken out of the index before the loop, because growing a line changes where it ends.
        // Lines that cannot take the first source are put back afterwards.
        std::vector<int32_t> endingHere = std::move(linesEndingAt.at(getEncodeColumnRow(cell.column, cell.row)));
        std::vector<int32_t> stillEndingHere;
        for (const int32_t index : endingHere) {
            auto& line = moveLineList[static_cast<std::size_t>(index)];
            // The path is copied before the first source is added, so that branches fork at this
            // cell. If line {A, B} ends at B with sources C and D, it becomes {A, B, C}, and the
            // path {A, B} gives the new line {A, B, D}. With a single source no copy is needed.
            if (step.count > 1) sharedPath.insert(sharedPath.end(), line.begin(), line.end());
            if (lineHoldsCell(index, first)) {
                stillEndingHere.push_back(index);
                continue;
            }
            hold(1);
            line.push_back(first);
            addEnd(first, index);
            step.grown.front() = true;
        }
        linesEndingAt.at(getEncodeColumnRow(cell.column, cell.row)) = std::move(stillEndingHere);
        for (std::size_t s = 1; s < step.count; ++s) {
            if (lineHolds(sharedPath, step.sources[s])) continue;
            hold(sharedPath.size() + 1);
            std::vector<CoordinateInt> branch = sharedPath;
            branch.push_back(step.sources[s]);
            const auto index = static_cast<int32_t>(moveLineList.size());
            // The branch repeats the whole path, so each of its cells must list the new line too.
            // Otherwise the repeat test would miss them when the branch grows, and a loop could go
            // round again.
            for (const CoordinateInt& held : sharedPath) addSorted(linesHolding.at(getEncodeColumnRow(held.column, held.row)), index);
            addEnd(step.sources[s], index);
            moveLineList.push_back(std::move(branch));
            step.grown[s] = true;
        }
        stack.push_back(std::move(step));
    };
    enter(CoordinateInt(fixedColumn, fixedRow));
    while (!stack.empty()) {
        // Sources that grew no line are passed over, since walking into them would follow a flow
        // already on the line. A step is dropped once its sources are used up.
        Step& top = stack.back();
        while (top.next < top.count && !top.grown[top.next]) ++top.next;
        if (top.next == top.count) {
            stack.pop_back();
            continue;
        }
        // The source is copied and next advanced before enter runs, because enter pushes onto the
        // stack and may move its storage, leaving top dangling.
        const CoordinateInt source = top.sources[top.next++];
        enter(source);
    }
}

// Needs the tags set by setTotalMoveLine. When it returns false the two outputs are untouched.
bool MatchDataPool::findTargetColumnRow(int32_t fixedColumn, int32_t fixedRow, int32_t& targetColumn,
                                        int32_t& targetRow) const {
    const MatchTile* tile = tileOnBoard(fixedColumn, fixedRow);
    if (!tile || tile->IsEndPosInLine) return false;
    const CoordinateInt next = step({fixedColumn, fixedRow}, tile->TileDirection);
    // An adjacent tile takes precedence, and the portal is used only when the flow runs off the
    // tiles. For an entrance at (2, 0) flowing (0, -1) with no tile at (2, -1) and its exit at (5,
    // 8), the target is (5, 8).
    if (tileOnBoard(next.column, next.row)) {
        targetColumn = next.column;
        targetRow = next.row;
        return true;
    }
    if (!tile->ExistTransmitIn) return false;
    targetColumn = tile->PartnerTransmitOutPos.column;
    targetRow = tile->PartnerTransmitOutPos.row;
    return true;
}

// Appends one stretch for each line through the cell and does not clear the list first. A cell
// shared by several branches gives several stretches, and one on no line adds nothing.
void MatchDataPool::findSourceMoveLine(int32_t fixedColumn, int32_t fixedRow,
                                       std::vector<std::vector<CoordinateInt>>& moveLineList) const {
    const CoordinateInt cell(fixedColumn, fixedRow);
    for (const auto& line : totalMoveLineList) {
        auto it = std::find(line.begin(), line.end(), cell);
        if (it == line.end()) continue;
        std::vector<CoordinateInt> stretch{*it};
        // The cell itself is taken untested; the cells upstream of it are added up to the first
        // one outside the match zone. For line {A, B, C, D} asked at B, with D outside, the
        // stretch is {B, C}.
        for (++it; it != line.end() && isMatchZoneColumnRow(it->column, it->row, true); ++it) stretch.push_back(*it);
        moveLineList.push_back(std::move(stretch));
    }
}

}  // namespace MatchThree
