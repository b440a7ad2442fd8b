#pragma once
// What the skills share when they look at the board: the scan of the match zone (column by
// column from the left, each column from the bottom up), the piece classes they prefer, and the
// test of a cell that may receive a new obstacle.

#include <cstdint>
#include <memory>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

class Pieces;

// A piece of colour A to F without effect.
bool isSkillPlainPieces(const Pieces* pieces);
// A piece with a fish, line, bomb or colour effect, whatever its colour.
bool isSkillEffectPieces(const Pieces* pieces);

// A zone cell that may receive a new obstacle: it has a cell stack with no Top element (and no
// Pieces-slot element unless the obstacle lies over it), no marshmallow lump or spawner, is not
// under a curtain, and has a tile when the obstacle needs one.
bool isCellOpenForSkillItem(MatchDataPool& level, int32_t column, int32_t row, bool allowPiecesSlotItem, bool needTile);

template <typename Visit>
void forEachMatchZoneCell(Visit visit) {
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column)
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) visit(column, row);
}

}  // namespace MatchThree
