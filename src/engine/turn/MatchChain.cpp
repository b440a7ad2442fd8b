/*
 * Answers questions about one matched chain by walking its shared piece list and reading the
 * pieces' live fields. Clearing must come last, since it empties that list; recorded positions and
 * an already computed score position outlast it.
 */
#include "engine/turn/MatchChain.h"

#include <algorithm>

#include "engine/foundation/Pieces.h"

namespace MatchThree {

// Compares pointers, so another piece of the same colour or cell does not count.
bool MatchChain::isPiecesExist(const PiecesPtr& pieces) const {
    return std::find(_piecesList.begin(), _piecesList.end(), pieces) != _piecesList.end();
}

void MatchChain::recordPiecesPos() {
    _piecesPosList.clear();
    for (const auto& pieces : _piecesList) _piecesPosList.emplace_back(pieces->Column, pieces->Row);
}

CoordinateInt MatchChain::getShowScorePos() {
    // Both coordinates at -1 mean not computed yet. An empty chain returns that without fixing it,
    // so a later call can still compute. Pieces at (3,5), (2,5) and (2,4) give (2,5).
    if (showScorePos.column != -1 || showScorePos.row != -1 || _piecesList.empty()) return showScorePos;
    const Pieces* best = _piecesList.front().get();
    for (const auto& pieces : _piecesList) {
        if (pieces->Row > best->Row || (pieces->Row == best->Row && pieces->Column < best->Column)) best = pieces.get();
    }
    showScorePos = CoordinateInt(best->Column, best->Row);
    return showScorePos;
}

MatchChain::PiecesPtr MatchChain::getTargetBalloonPieces() const {
    if (ChainPiecesType != PiecesType_Balloon) return nullptr;
    if (CombineEffectPieces) return CombineEffectPieces;
    PiecesPtr lowest;
    for (const auto& pieces : _piecesList) {
        if (pieces->isMatchStateNone()) continue;
        // A CombineFirst piece wins even after a lower sum was found. Otherwise (3,1), sum 4,
        // beats (1,4), sum 5, and a tie keeps the earlier piece.
        if (pieces->CombineFirst) return pieces;
        if (!lowest || pieces->Column + pieces->Row < lowest->Column + lowest->Row) lowest = pieces;
    }
    return lowest;
}

bool MatchChain::existMovingPieces() const {
    return std::any_of(_piecesList.begin(), _piecesList.end(),
                       [](const PiecesPtr& pieces) { return pieces->DropState == DropState_Dropping; });
}

void MatchChain::clearPiecesStatus() {
    for (const auto& pieces : _piecesList) {
        pieces->MatchCompleteMission = false;
        pieces->MatchCompleteSkillCollect = false;
        pieces->ChainMatchBeResist = false;
        pieces->CompleteElementCollectType = Ele_None;
        pieces->CompleteElementCollectID = 0;
    }
    _piecesList.clear();
}

}  // namespace MatchThree
