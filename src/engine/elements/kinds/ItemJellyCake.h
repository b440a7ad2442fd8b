#pragma once
// A jelly cake over four cells, each with its own level and state: a hit wears down only the
// cell it reached. Its control explodes the cake once all four cells are at 0.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemJellyCake : public ItemMultiLink {
public:
    static constexpr int32_t JellyCakeCellLevel = 2;

    ItemJellyCake(const std::shared_ptr<ItemJellyCake>& reality, SquareCornerTypeEnum cornerType);

    int32_t ItemLevel() const override { return BlockBase::ItemLevel(); }
    void ItemLevel(int32_t value) override { BlockBase::ItemLevel(value); }
    bool isMatchStateNone() const override { return BlockBase::isMatchStateNone(); }
    bool isMatchRecoverStateNone() const override { return BlockBase::isMatchRecoverStateNone(); }

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType) const override {
        return matchType == MatchType_Color;
    }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override { return ItemLevel() > 0; }
    float itemMatchRecoverTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
