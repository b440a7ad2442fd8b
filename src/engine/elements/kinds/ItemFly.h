#pragma once
// A fly over a piece: it forbids swapping and ordinary matching of the piece, travels with it,
// and a hit at level 2 or more marks it to split at the end of the turn instead of losing a level.

#include <memory>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class Pieces;

class ItemFly : public ItemBase {
public:
    explicit ItemFly(int32_t level);

    // The piece the fly sits on.
    std::shared_ptr<Pieces> AttachPieces;
    bool NeedBreakDown = false;

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType piecesType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override { return isMatchStateNone() && !NeedBreakDown; }
    bool isAttachPieces() const override { return true; }
    float itemMatchProcessTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
