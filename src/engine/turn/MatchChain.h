#pragma once
// One matched chain of pieces: its shape, colour, the piece that becomes its special and the
// cascade number it was resolved with. Also the shape and record types of the chain pass.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class Pieces;

enum ChainType : int32_t {
    ChainType_None = 0,
    ChainType_Square = 1,
    ChainType_Horizontal = 2,
    ChainType_Vertical = 3,
    // Lines sharing pieces (L, T, plus), all shorter than five.
    ChainType_T = 4,
    // Such lines, one of them five or longer.
    ChainType_TLine = 5,
};

// A plain piece an effect hit: its neighbours take an effect-neighbour hit later in the frame.
struct EffectRoundRecord {
    EffectRoundRecord(int32_t _column, int32_t _row, MatchTypeEnum _matchType, PiecesType _piecesType)
        : column(_column), row(_row), matchType(_matchType), piecesType(_piecesType) {}

    int32_t column;
    int32_t row;
    MatchTypeEnum matchType;
    PiecesType piecesType;
};

class MatchChain {
public:
    using PiecesPtr = std::shared_ptr<Pieces>;

    MatchThree::ChainType ChainType = ChainType_None;
    PiecesType ChainPiecesType = PiecesType_None;
    // Only the swap hints set it.
    PiecesEffectType CreateEffectType = PiecesEffect_None;
    PiecesPtr CombineEffectPieces;
    int32_t MatchBouns = 1;

    std::vector<PiecesPtr>& getPiecesList() { return _piecesList; }
    const std::vector<PiecesPtr>& getPiecesList() const { return _piecesList; }
    void addPieces(const PiecesPtr& pieces) { _piecesList.push_back(pieces); }
    bool isPiecesExist(const PiecesPtr& pieces) const;

    const std::vector<CoordinateInt>& getPiecesPosList() const { return _piecesPosList; }
    void recordPiecesPos();

    // The highest row, then the lowest column; computed once.
    CoordinateInt getShowScorePos();
    // The balloon that bursts for a balloon chain, or null.
    PiecesPtr getTargetBalloonPieces() const;
    bool existMovingPieces() const;
    // Clears the per-chain flags of every piece, then empties the piece list.
    void clearPiecesStatus();

private:
    std::vector<PiecesPtr> _piecesList;
    std::vector<CoordinateInt> _piecesPosList;
    CoordinateInt showScorePos{-1, -1};
};

}  // namespace MatchThree
