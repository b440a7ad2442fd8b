#pragma once
// Props used by the level player: "--prop KIND:COLUMN,ROW[@MOVE]" uses a prop on a cell while the
// engine waits for move MOVE (1, the first move, when left out). KIND is hammer, cross, bomb,
// row (the cell's row), column (the cell's column) or random (the cell is not used).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MatchThree {
class GameDirector;
}

namespace m3sim {

enum class PropKind { Hammer, Cross, Bomb, Row, Column, Random };

struct PropUse {
    PropKind kind = PropKind::Hammer;
    int32_t column = 0;
    int32_t row = 0;
    // 1-based: the prop is used before this move.
    int32_t beforeMove = 1;
};

// None for a malformed description.
std::optional<PropUse> parsePropUse(const std::string& text);

// Uses the first pending prop that is due while the engine waits for a move, and forgets it
// together with the due props the engine refused; true when the engine took one.
bool useDueProps(MatchThree::GameDirector& director, std::vector<PropUse>& pending);

}  // namespace m3sim
