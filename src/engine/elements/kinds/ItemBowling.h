#pragma once
// A bowling box over four cells sharing one level, behind a door. The first effect that reaches
// it only opens the door; after that each match event takes one level however many cells it
// reaches (broken-id history), and at 0 all four cells are matched together.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemBowling : public ItemMultiLink {
public:
    static constexpr int32_t BowlingNum = 6;

    ItemBowling(const std::shared_ptr<ItemBowling>& reality, SquareCornerTypeEnum cornerType);

    bool isDoorOpened() const { return realityAs<ItemBowling>().doorOpen; }

    bool itemNeedEffectMatch() const override { return true; }
    // While the door is closed, matches beside the box do not reach it.
    bool itemNeedPiecesRoundMatch(PiecesType) const override { return isDoorOpened(); }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType) const override {
        return matchType == MatchType_Color && isDoorOpened();
    }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;

private:
    bool doorOpen = false;
};

}  // namespace MatchThree
