#pragma once
// What drop model 2's walks may take as fixed while the board's cells are plain (no fence,
// curtain or layered element alive, and no fence this round): each flow-line cell's tile and
// sources, and whether a spawner stands at each line's first start. These depend only on the
// tiles (changed only by cell marks, which make the flow lines again) and the cells' elements, so
// they are made again when the lines or any cell's elements change. Kept for one level.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"

namespace MatchThree {

class DropControlPlainCells {
public:
    // Whether the board's cells are plain now.
    static bool plainNow(const MatchDataPool& level) {
        return !ItemFence::anyAlive() && !ItemCurtain::anyAlive() && !MatchItem::anyLayeredItem() && !level.ExistFenceThisRound;
    }

    // Makes the facts again if the lines or the cells' elements changed since (lineCells must be
    // the level's current ones); they are read only while plainNow holds. Inline: the walks ask
    // after every move.
    void update(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells) {
        if (!currentFor(lineCells)) make(level, lineCells);
    }
    // Whether they were made for these lines and the cells' elements as they are.
    bool currentFor(const MatchDataPool::FlowLineCells& lineCells) const {
        return linesMade == lineCells.made && elementChanges == MatchItem::changeCount();
    }

    // What the fill walk finds at an empty line cell before it looks at the cell's lock and draws.
    enum class Fill : uint8_t {
        Never,      // off the board, without a tile or without a source: never filled
        OneSource,  // a single source on the board
        Other,      // a source off the board or several sources: the walk asks as for any board
    };
    // For one source, the cell's and the source's indexes in the board grids' storage (the piece
    // grid's, which a cell-state grid of the same size shares), so that the walk reads the cell's
    // lock and the source's piece without the bounds tests.
    struct FillSource {
        Fill fill = Fill::Never;
        CoordinateInt source;
        std::size_t cellIndex = 0;
        std::size_t sourceIndex = 0;
    };
    const FillSource& fillSource(std::size_t line, std::size_t place) const { return fillSources[line][place]; }

    // Whether a spawner stands at the line's first start with every cell before it on the board
    // and on a tile: then every open stretch of the slide walk closes before it could end in a
    // slide, and the walk has nothing to do on the line.
    bool closedAtStart(std::size_t line) const { return closedAtStarts[line]; }
    // Whether that holds for every line (a board with a spawner over every column).
    bool everyLineClosedAtStart() const { return linesOpenAtStart == 0; }

private:
    void make(const MatchDataPool& level, const MatchDataPool::FlowLineCells& lineCells);

    // The flow lines' making and the element change count they were made at (lines are made at
    // least once before they are read, so 0 is never current).
    uint64_t linesMade = 0;
    uint64_t elementChanges = 0;
    std::vector<std::vector<FillSource>> fillSources;
    std::vector<bool> closedAtStarts;
    std::size_t linesOpenAtStart = 0;
};

}  // namespace MatchThree
