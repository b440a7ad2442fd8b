#pragma once
// The record of one swap: a running swap, a possible swap or tap, a hint or a chosen move.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class Pieces;

class MatchSwap {
public:
    MatchSwap() = default;
    MatchSwap(std::shared_ptr<Pieces> piecesA, std::shared_ptr<Pieces> piecesB, int32_t fromColumn, int32_t fromRow,
              int32_t toColumn, int32_t toRow);
    // Copies the pieces and the two cells only.
    MatchSwap(const MatchSwap& copySwap);
    MatchSwap& operator=(const MatchSwap&) = delete;

    // 0 swapping, 1 swapping back, -1 finished.
    int32_t swapStep = 0;
    float swapWaitTime = 0.0f;
    std::shared_ptr<Pieces> PiecesA;
    // Null when swapping into an empty cell and in a possible tap.
    std::shared_ptr<Pieces> PiecesB;
    // Each grid exchange of the swap exchanges posA and posB: posA is the cell A occupies.
    CoordinateInt posA;
    CoordinateInt posB;
    bool forceSwap = false;
    bool effectPiecesSwapMatch = false;
    bool swapWithEmptyTile = false;
    bool clickMatch = false;
    // A colourless special swapped with a plain piece: the special fires alone.
    bool noneColorEffectSwapWithNormal = false;
    std::shared_ptr<Pieces> noneColorEffectPieces;
    PiecesType colorPiecesAimPiecesType = PiecesType_None;
    std::vector<uint64_t> colorPiecesAimLockSwapID;

    bool isSamePiecesType() const;
    bool isBothEffectPiecesSwapMatch() const;
    bool isDoubleClickEffect() const;
    bool isContainColorPieces() const;
    bool isColorEffectWithNormalEffect() const;
    bool isColorEffectWithNormalPieces() const;
    bool isColorEffectWithColorEffect() const;
};

}  // namespace MatchThree
