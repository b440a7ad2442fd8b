/*
 * Works out ahead, for each flow-line cell, where a fill would come from, and for each line
 * whether a spawner closes its start. The results are stamped with the lines' making and the
 * element change count, which currentFor compares before they are reused.
 */
#include "engine/turn/DropControlPlainCells.h"

#include <algorithm>

namespace MatchThree {

void DropControlPlainCells::make(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
    linesMade = lineCells.made;
    elementChanges = MatchItem::changeCount();
    const auto& lines = level.totalMoveLineList;
    const auto onTile = [&level](const CoordinateInt& cell) {
        return level.isValidColumnRow(cell.column, cell.row) && level._tiles(cell.column, cell.row) != nullptr;
    };
    fillSources.assign(lines.size(), {});
    closedAtStarts.assign(lines.size(), false);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t k = 0; k < lines[l].size(); ++k) {
            const CoordinateInt& cell = lines[l][k];
            // Added before the tests below can skip the cell, so entries stay aligned with the
            // line's places and a skipped one remains Never.
            FillSource& fill = fillSources[l].emplace_back();
            if (!onTile(cell)) continue;
            const auto& sources = level.sourceCells(cell.column, cell.row);
            if (sources.empty()) continue;
            const CoordinateInt& source = sources.front();
            // Both cells in the piece grid too, or the walk asks as for any board.
            const int32_t cellIndex = lineCells.gridIndexes[l][k];
            // A source at -1 lies off the board, and a negative cellIndex has no place in the
            // grid; either leaves the cell as Other, without indexes.
            const bool oneOnBoard = sources.size() == 1 && source.column != -1 && source.row != -1 &&
                                    level.isValidColumnRow(source.column, source.row) &&
                                    level._chessBoard.contains(source.column, source.row) && cellIndex >= 0;
            fill = {oneOnBoard ? Fill::OneSource : Fill::Other, source};
            if (!oneOnBoard) continue;
            fill.cellIndex = static_cast<std::size_t>(cellIndex);
            // Columns lie one after another: with 9 rows, column 2, row 3 is index 21.
            fill.sourceIndex = static_cast<std::size_t>(source.column) * static_cast<std::size_t>(level._chessBoard.rows()) +
                               static_cast<std::size_t>(source.row);
        }
        const std::size_t firstStart = lineCells.firstStart[l];
        // A line without a start stays false and so counts as open below.
        if (firstStart >= lines[l].size()) continue;
        const CoordinateInt& start = lines[l][firstStart];
        const auto& startItems = level._items(start.column, start.row);
        // The + 1 takes the start cell itself into the tile test.
        closedAtStarts[l] = std::all_of(lines[l].begin(), lines[l].begin() + static_cast<std::ptrdiff_t>(firstStart) + 1, onTile) &&
                            startItems && startItems->isHavePiecesCreate();
    }
    linesOpenAtStart = static_cast<std::size_t>(std::count(closedAtStarts.begin(), closedAtStarts.end(), false));
}

}  // namespace MatchThree
