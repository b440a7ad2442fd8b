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
        for (const CoordinateInt& cell : lines[l]) {
            FillSource& fill = fillSources[l].emplace_back();
            if (!onTile(cell)) continue;
            const auto& sources = level.sourceCells(cell.column, cell.row);
            if (sources.empty()) continue;
            const CoordinateInt& source = sources.front();
            const bool oneOnBoard = sources.size() == 1 && source.column != -1 && source.row != -1 &&
                                    level.isValidColumnRow(source.column, source.row);
            fill = {oneOnBoard ? Fill::OneSource : Fill::Other, source};
        }
        const std::size_t firstStart = lineCells.firstStart[l];
        if (firstStart >= lines[l].size()) continue;
        const CoordinateInt& start = lines[l][firstStart];
        const auto& startItems = level._items(start.column, start.row);
        closedAtStarts[l] = std::all_of(lines[l].begin(), lines[l].begin() + static_cast<std::ptrdiff_t>(firstStart) + 1, onTile) &&
                            startItems && startItems->isHavePiecesCreate();
    }
}

}  // namespace MatchThree
