#pragma once
// A jelly bomb over four cells sharing one level. A hit on any cell acts on the reality, whose
// recovery shields every cell; at level 0 its control explodes it.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemJellyBomb : public ItemMultiLink {
public:
    static constexpr int32_t JellyBombLevel = 8;

    ItemJellyBomb(const std::shared_ptr<ItemJellyBomb>& reality, SquareCornerTypeEnum cornerType);

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override { return ItemLevel() > 0; }
    float itemMatchRecoverTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
