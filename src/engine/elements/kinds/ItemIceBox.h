#pragma once
// An ice box enclosing a piece: it forbids swapping the piece and travels with it.

#include <memory>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class Pieces;

class ItemIceBox : public ItemBase {
public:
    explicit ItemIceBox(int32_t level);

    // The piece the ice box encloses.
    std::shared_ptr<Pieces> AttachPieces;

    bool itemNeedEffectMatch() const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override { return isMatchStateNone(); }
    bool isAttachPieces() const override { return true; }
    float itemMatchProcessTime() const override;
};

}  // namespace MatchThree
