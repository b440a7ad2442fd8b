#pragma once
// A collectible creator over four cells sharing one level. Hits bring it from its full level
// down to 1 and no further; its control then makes a collectible, restores the level and, once
// the creator has made all it holds, matches its four cells.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemCollectionCreator : public ItemMultiLink {
public:
    static constexpr int32_t CC_Max_Level = 4;

    // count: the number of collectibles the creator makes.
    ItemCollectionCreator(const std::shared_ptr<ItemCollectionCreator>& reality, int32_t count);

    int32_t getMaxLevel() const { return CC_Max_Level; }
    int32_t getTotalCollectionCreateNum() const { return realityAs<ItemCollectionCreator>().totalCollectionCreateNum; }
    int32_t getRemainCollectionCreateNum() const { return realityAs<ItemCollectionCreator>().remainCollectionCreateNum; }
    void setTotalCollectionCreateNum(int32_t value) { realityAs<ItemCollectionCreator>().totalCollectionCreateNum = value; }
    void setRemainCollectionCreateNum(int32_t value) {
        realityAs<ItemCollectionCreator>().remainCollectionCreateNum = value;
    }

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;

private:
    int32_t totalCollectionCreateNum;
    int32_t remainCollectionCreateNum;
};

}  // namespace MatchThree
