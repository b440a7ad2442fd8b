#pragma once
// Boosters that scripts hand to a running level, at once or after some turns. Not in the
// director's control list: the director calls it on every entry into the wait for a swap.
// Until the boosters are built it takes them and applies none.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

enum ProfitItemEnum : int32_t {
    ProfitItem_None = 0,
    ProfitItem_BombAndLine = 1,
    ProfitItem_Color = 2,
    ProfitItem_DoubleFish = 3,
    ProfitItem_Bomb = 4,
    ProfitItem_Line = 5,
    ProfitItem_Fish = 6,
    ProfitItem_AddStep1 = 7,
    ProfitItem_AddStep2 = 8,
    ProfitItem_AddStep3 = 9,
    ProfitItem_AddStep4 = 10,
    ProfitItem_AddStep5 = 11,
};

class ProfitItemControl : public ElementControlBase {
public:
    using ProfitItemList = std::vector<std::pair<ProfitItemEnum, int32_t>>;
    using ElementControlBase::ElementControlBase;

    void addProfitItem(const ProfitItemList& /*tempList*/, bool /*takeEffectDirectly*/, int32_t /*putInWaitRound*/) {}
    void handleProfitItemPutIn() {}
};

}  // namespace MatchThree
