#pragma once
// Piece sprite names, the mission of a piece colour, and a piece's cell position.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"
#include "platform/core/Vector.h"

// The kind of sign object attached to a piece.
enum class PieceSign : int32_t {
    None = 0,
    DropWater = 1,
};

struct PiecesTypeComparer {
    bool operator()(MatchThree::PiecesType a, MatchThree::PiecesType b) const { return a == b; }
    std::size_t operator()(MatchThree::PiecesType type) const { return static_cast<std::size_t>(type); }
};

class BattleCommon {
public:
    static std::string GetPiecesSpriteName(MatchThree::PiecesType type, MatchThree::PiecesEffectType effect, int32_t level);
    // The effect's part of a sprite name; empty for no effect.
    static std::string GetPiecesSpriteNameByEffectType(MatchThree::PiecesEffectType effect);
    static MatchThree::MissionTypeEnum GetPiecesMissionType(MatchThree::PiecesType type);
};

class BattleCoordinate {
public:
    // The cell centre, z 0.
    static platform::Vector3 GetPosition(int32_t column, int32_t row);
    // A cell index from a number that came from a script (truncated toward zero, as scripts
    // expect); none for a number that is not finite or lies beyond any board, which must never be
    // cast to an integer. Logs the refusal with what the number was for.
    static std::optional<int32_t> ScriptCellIndex(double value, const char* what);
};
