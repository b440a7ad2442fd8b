// The board's flow lines: where pieces move next, which cells feed a cell, and the move lines
// from every final position upstream, built once per battle from the tile directions and portals.

#include <algorithm>

#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

namespace {

bool isOpposite(const CoordinateInt& a, const CoordinateInt& b) { return a.column == -b.column && a.row == -b.row; }

CoordinateInt step(const CoordinateInt& cell, const CoordinateInt& direction) {
    return {cell.column + direction.column, cell.row + direction.row};
}

bool lineHolds(const std::vector<CoordinateInt>& line, const CoordinateInt& cell) {
    return MatchDataPool::isContainCoordinate(line, cell);
}

}  // namespace

MatchTile* MatchDataPool::tileOnBoard(int32_t column, int32_t row) const {
    if (!isValidColumnRow(column, row) || !_tiles.contains(column, row)) return nullptr;
    return _tiles(column, row).get();
}

bool MatchDataPool::holdsRoadFinal(int32_t column, int32_t row) const {
    if (!isValidColumnRow(column, row) || !_items.contains(column, row)) return false;
    const auto& item = _items(column, row);
    return item && item->isHaveFixedItem(Ele_RoadFinal);
}

void MatchDataPool::setTotalMoveLine() {
    totalFinalPosList.clear();
    totalMoveLineList.clear();
    clearStartEndTagInMatchTile();
    setTansmitTagOnTile();
    findFinalPosList(totalFinalPosList);

    for (const CoordinateInt& finalPos : totalFinalPosList) {
        std::vector<std::vector<CoordinateInt>> lines;
        findMoveLine(finalPos.column, finalPos.row, lines);
        for (auto& line : lines) {
            const auto index = static_cast<int32_t>(totalMoveLineList.size());
            for (const CoordinateInt& cell : line)
                if (MatchTile* tile = tileOnBoard(cell.column, cell.row)) tile->setBelongLineIndex(index);
            if (MatchTile* end = tileOnBoard(line.front().column, line.front().row)) end->IsEndPosInLine = true;
            if (MatchTile* start = tileOnBoard(line.back().column, line.back().row)) start->IsStartPosInLine = true;
            totalMoveLineList.push_back(std::move(line));
        }
    }
}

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

void MatchDataPool::findSourceColumnRow(int32_t fixedColumn, int32_t fixedRow,
                                        std::vector<CoordinateInt>& sourcePosList) const {
    sourcePosList.clear();
    const MatchTile* tile = tileOnBoard(fixedColumn, fixedRow);
    if (!tile) return;
    if (tile->ExistTransmitOut) sourcePosList.push_back(tile->PartnerTransmitInPos);
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const CoordinateInt neighbour = step({fixedColumn, fixedRow}, direction);
        const MatchTile* neighbourTile = tileOnBoard(neighbour.column, neighbour.row);
        if (!neighbourTile || holdsRoadFinal(neighbour.column, neighbour.row)) continue;
        if (!isOpposite(neighbourTile->TileDirection, direction)) continue;
        if (isOpposite(tile->TileDirection, neighbourTile->TileDirection)) continue;
        sourcePosList.push_back(neighbour);
    }
}

void MatchDataPool::findMoveLine(int32_t fixedColumn, int32_t fixedRow,
                                 std::vector<std::vector<CoordinateInt>>& moveLineList) const {
    const CoordinateInt cell(fixedColumn, fixedRow);
    if (moveLineList.empty()) moveLineList.push_back({cell});

    std::vector<CoordinateInt> sources;
    findSourceColumnRow(fixedColumn, fixedRow, sources);
    if (sources.empty()) return;

    // A source already on a line is not added to it again: on a board whose portals feed a
    // cell back into its own upstream, the branch ends at the repeated cell instead of looping.
    std::vector<bool> grown(sources.size(), false);
    std::vector<CoordinateInt> sharedPath;
    const std::size_t linesBefore = moveLineList.size();
    for (std::size_t i = 0; i < linesBefore; ++i) {
        auto& line = moveLineList[i];
        if (!line.back().equal(cell)) continue;
        if (sources.size() > 1) sharedPath.insert(sharedPath.end(), line.begin(), line.end());
        if (!lineHolds(line, sources.front())) {
            line.push_back(sources.front());
            grown.front() = true;
        }
    }
    for (std::size_t s = 1; s < sources.size(); ++s) {
        if (lineHolds(sharedPath, sources[s])) continue;
        std::vector<CoordinateInt> branch = sharedPath;
        branch.push_back(sources[s]);
        moveLineList.push_back(std::move(branch));
        grown[s] = true;
    }
    for (std::size_t s = 0; s < sources.size(); ++s)
        if (grown[s]) findMoveLine(sources[s].column, sources[s].row, moveLineList);
}

bool MatchDataPool::findTargetColumnRow(int32_t fixedColumn, int32_t fixedRow, int32_t& targetColumn,
                                        int32_t& targetRow) const {
    const MatchTile* tile = tileOnBoard(fixedColumn, fixedRow);
    if (!tile || tile->IsEndPosInLine) return false;
    const CoordinateInt next = step({fixedColumn, fixedRow}, tile->TileDirection);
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

void MatchDataPool::findSourceMoveLine(int32_t fixedColumn, int32_t fixedRow,
                                       std::vector<std::vector<CoordinateInt>>& moveLineList) const {
    const CoordinateInt cell(fixedColumn, fixedRow);
    for (const auto& line : totalMoveLineList) {
        auto it = std::find(line.begin(), line.end(), cell);
        if (it == line.end()) continue;
        std::vector<CoordinateInt> stretch{*it};
        for (++it; it != line.end() && isMatchZoneColumnRow(it->column, it->row, true); ++it) stretch.push_back(*it);
        moveLineList.push_back(std::move(stretch));
    }
}

CoordinateInt MatchDataPool::getMoveDirection(int32_t column, int32_t row) const {
    const MatchTile* tile = tileOnBoard(column, row);
    return tile ? tile->TileDirection : CoordinateInt(0, 0);
}

bool MatchDataPool::isEndPosInMoveLine(int32_t column, int32_t row) const {
    const MatchTile* tile = tileOnBoard(column, row);
    return tile && tile->IsEndPosInLine;
}

bool MatchDataPool::isStartPosInMoveLine(int32_t column, int32_t row) const {
    const MatchTile* tile = tileOnBoard(column, row);
    return tile && tile->IsStartPosInLine;
}

}  // namespace MatchThree
