#pragma once
// An egg filling a cell. Hits wear it down but never below 1: the hit that would finish it breaks
// it open instead, and its control hatches it into pieces and restores its full level.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/elements/kinds/ItemCutDownTimer.h"
#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemEgg : public ItemPolicyBase, public ItemCutDownTimer {
public:
    ItemEgg(int32_t column, int32_t row, int32_t level);
    static const ItemPolicy Policy;

    // Broken open and waiting to hatch.
    bool NeedBrood = false;
    EleEggState EggState = Egg_State_Normal;
    // Waits the egg control plays one at a time: (level, seconds).
    std::vector<std::pair<int32_t, float>> waitTimeList;
    // Turns for which a skill keeps the egg frozen.
    int32_t FreezeRound = 0;

    bool isBroodEnable() const;
    // The level an egg is given after it hatched.
    int32_t getMaxLevel() const { return 3; }

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
