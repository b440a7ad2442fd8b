/*
 * Keeps one bit per flow-line place, set while its cell holds no piece. Logged grid writes are
 * normally replayed through placesOf, which leads from a grid index to its places; otherwise
 * readAll visits the lines afresh, after makeIndex if they were made again.
 */
#include "engine/turn/DropControlLineGaps.h"

namespace MatchThree {

void DropControlLineGaps::readWritten(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
    const auto& grid = level._chessBoard;
    const MatchDataPool::PiecesPtr* cells = grid.columnCells(0);
    // The making is compared first: for newly made lines placesOf is out of date, so the log must
    // not be replayed through it.
    const bool caughtUp = madeFor == lineCells.made &&
                          grid.forEachIndexWrittenSince(readAtWrites, [&](std::size_t index) { readCell(cells, index); });
    if (!caughtUp) {
        if (madeFor != lineCells.made) makeIndex(level, lineCells);
        readAll(level, lineCells);
    }
    readAtWrites = grid.writeCount();
}

void DropControlLineGaps::makeIndex(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
    const auto& lines = lineCells.gridIndexes;
    const std::size_t gridCells =
        static_cast<std::size_t>(level._chessBoard.columns()) * static_cast<std::size_t>(level._chessBoard.rows());
    lineSizes.clear();
    lineWords.assign(1, 0);
    // Counts go one slot up, so the running sum yields starts: cells with 2, 0 and 1 places give
    // 0, 2, 2, 3.
    placesStart.assign(gridCells + 1, 0);
    for (const auto& line : lines) {
        lineSizes.push_back(line.size());
        // Rounds up to whole words: a line of 70 cells takes two.
        lineWords.push_back(lineWords.back() + (line.size() + 63) / 64);
        for (const int32_t index : line)
            if (index >= 0) ++placesStart[static_cast<std::size_t>(index) + 1];
    }
    // Bits and counts are cleared together, because setGap adjusts a count only when its bit
    // flips.
    gapBits.assign(lineWords.back(), 0);
    lineGapCounts.assign(lines.size(), 0);
    // Counts to starts, then each cell's places in line order.
    for (std::size_t i = 0; i < gridCells; ++i) placesStart[i + 1] += placesStart[i];
    placesOf.resize(placesStart.back());
    std::vector<std::size_t> filled(placesStart.begin(), placesStart.end() - 1);
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t k = 0; k < lines[l].size(); ++k)
            if (const int32_t index = lines[l][k]; index >= 0) placesOf[filled[static_cast<std::size_t>(index)]++] = {l, k};
    madeFor = lineCells.made;
}

void DropControlLineGaps::readAll(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
    const MatchDataPool::PiecesPresence holdsPieces(level);
    const auto& lines = lineCells.gridIndexes;
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t k = 0; k < lines[l].size(); ++k) setGap(l, k, !holdsPieces.at(lines[l][k]));
}

}  // namespace MatchThree
