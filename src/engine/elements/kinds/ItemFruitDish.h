#pragma once
// A fruit dish over four cells sharing one level, each cell with its own state: a hit recovers
// only the cell it reached, so one blast over all four cells takes up to four levels.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemFruitDish : public ItemMultiLink {
public:
    static constexpr int32_t FruitDishLevel = 8;

    ItemFruitDish(const std::shared_ptr<ItemFruitDish>& reality, SquareCornerTypeEnum cornerType);

    bool isMatchStateNone() const override { return BlockBase::isMatchStateNone(); }
    bool isMatchRecoverStateNone() const override { return BlockBase::isMatchRecoverStateNone(); }

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType) const override {
        return matchType == MatchType_Color;
    }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
