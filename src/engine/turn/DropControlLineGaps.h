#pragma once
// The cells of each flow line that hold no piece (its gaps), kept up to date from the board
// grid's write log, so that the drop walks visit a line's gaps instead of every cell of it. Kept
// for one level (its drop control's).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

class DropControlLineGaps {
public:
    // Brings the gaps up to date: reads again the cells of the piece grid written since the last
    // call (every piece that comes or goes passes the grid's writable access, which logs its cell),
    // or every flow-line cell when the log no longer reaches back, the grid was made again or the
    // flow lines were (lineCells must be the level's current ones). Cheap when nothing was written.
    // Inline: the walks ask after every move.
    void update(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
        if (madeFor != lineCells.made || level._chessBoard.writeCount() != readAtWrites) readWritten(level, lineCells);
    }

    // Whether the line has a gap, as of the last update.
    bool anyGap(std::size_t line) const { return lineGapCounts[line] > 0; }

    // The first place at or after `from` on the line whose cell holds no piece (a cell off the
    // board holds none), as of the last update; the line's size when there is none. Inline: the
    // walks ask for every gap.
    std::size_t nextGap(std::size_t line, std::size_t from) const {
        const std::size_t size = lineSizes[line];
        if (from >= size) return size;
        const std::size_t first = lineWords[line];
        std::size_t at = first + from / 64;
        uint64_t bits = gapBits[at] & (~uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++at == lineWords[line + 1]) return size;
            bits = gapBits[at];
        }
        return (at - first) * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

private:
    void readWritten(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells);
    void makeIndex(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells);
    void readAll(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells);
    // Inline: read for every logged write.
    void readCell(const MatchDataPool::PiecesPtr* cells, std::size_t gridIndex) {
        if (gridIndex + 1 >= placesStart.size()) return;
        const bool gap = cells[gridIndex] == nullptr;
        for (std::size_t p = placesStart[gridIndex]; p < placesStart[gridIndex + 1]; ++p)
            setGap(placesOf[p].first, placesOf[p].second, gap);
    }
    void setGap(std::size_t line, std::size_t place, bool gap) {
        uint64_t& word = gapBits[lineWords[line] + place / 64];
        const uint64_t bit = uint64_t{1} << (place % 64);
        if (((word & bit) != 0) == gap) return;
        word ^= bit;
        lineGapCounts[line] += gap ? 1 : -1;
    }

    // The flow lines' making the index was built from (0: not built) and the grid's write count
    // the gaps were last read at.
    uint64_t madeFor = 0;
    uint64_t readAtWrites = 0;
    // Line l's gaps are bits of gapBits[lineWords[l]] onwards (bit k of a word: place 64·i + k).
    std::vector<std::size_t> lineSizes;
    std::vector<std::size_t> lineWords;
    std::vector<uint64_t> gapBits;
    std::vector<int32_t> lineGapCounts;
    // The (line, place) pairs a grid cell has on the flow lines: placesOf[placesStart[i]] up to
    // placesOf[placesStart[i + 1]] for grid index i.
    std::vector<std::size_t> placesStart;
    std::vector<std::pair<std::size_t, std::size_t>> placesOf;
};

}  // namespace MatchThree
