/*
 * Classifies a swap by the two pieces it holds, reading nothing but PiecesA and PiecesB. Each test
 * gives the same answer when A and B trade places, so callers need not know which side carries the
 * special.
 */
#include "engine/turn/MatchSwap.h"

#include <utility>

#include "engine/foundation/Pieces.h"

namespace MatchThree {

namespace {

bool isColourBomb(const std::shared_ptr<Pieces>& p) { return p && p->getEffectType() == PiecesEffect_Color; }

// Fish, line or bomb.
bool carriesSpecial(const std::shared_ptr<Pieces>& p) { return p && p->isNormalEffectPieces(); }

// This is a range test, so it relies on the enum order: whatever value lies between Fish and Color
// counts as a special.
bool carriesEffectFishToColor(const std::shared_ptr<Pieces>& p) {
    return p && p->getEffectType() >= PiecesEffect_Fish && p->getEffectType() <= PiecesEffect_Color;
}

}  // namespace

MatchSwap::MatchSwap(std::shared_ptr<Pieces> piecesA, std::shared_ptr<Pieces> piecesB, int32_t fromColumn,
                     int32_t fromRow, int32_t toColumn, int32_t toRow)
    : PiecesA(std::move(piecesA)), PiecesB(std::move(piecesB)), posA(fromColumn, fromRow), posB(toColumn, toRow) {}

// The step, wait time, flags and colour aim data fall back to their defaults, so a copy of a
// running swap starts again at step 0 while sharing the same pieces.
MatchSwap::MatchSwap(const MatchSwap& copySwap)
    : PiecesA(copySwap.PiecesA), PiecesB(copySwap.PiecesB), posA(copySwap.posA), posB(copySwap.posB) {}

bool MatchSwap::isSamePiecesType() const {
    return PiecesA && PiecesB && PiecesA->PiecesType == PiecesB->PiecesType &&
           PiecesA->getEffectType() == PiecesB->getEffectType();
}

bool MatchSwap::isBothEffectPiecesSwapMatch() const {
    return carriesEffectFishToColor(PiecesA) && carriesEffectFishToColor(PiecesB);
}

// Exactly one side must be null; a special swapped with a real piece is no tap.
bool MatchSwap::isDoubleClickEffect() const {
    return (carriesSpecial(PiecesA) && !PiecesB) || (!PiecesA && carriesSpecial(PiecesB));
}

bool MatchSwap::isContainColorPieces() const { return isColourBomb(PiecesA) || isColourBomb(PiecesB); }

bool MatchSwap::isColorEffectWithNormalEffect() const {
    return (isColourBomb(PiecesA) && carriesSpecial(PiecesB)) || (isColourBomb(PiecesB) && carriesSpecial(PiecesA));
}

bool MatchSwap::isColorEffectWithNormalPieces() const {
    return (isColourBomb(PiecesA) && PiecesB && PiecesB->isCouldNormalMatchType()) ||
           (isColourBomb(PiecesB) && PiecesA && PiecesA->isCouldNormalMatchType());
}

bool MatchSwap::isColorEffectWithColorEffect() const { return isColourBomb(PiecesA) && isColourBomb(PiecesB); }

}  // namespace MatchThree
