#pragma once
// A lamp filling a cell. It regains a level by itself at turn ends (up to 2, driven by its
// control); a hit that leaves it lit makes it wait one more turn end before it rises.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

inline constexpr int32_t ItemLampRecoverCountDownDefault = 1;

class ItemLamp : public ItemPolicyBase {
public:
    explicit ItemLamp(int32_t level);
    static const ItemPolicy Policy;

    // Turn ends to wait before the lamp may rise one level again.
    int32_t RecoverCountDown = ItemLampRecoverCountDownDefault;

    int32_t getRecoverCountDown() const { return RecoverCountDown; }
    void decreaseRecoverCountDown() {
        if (RecoverCountDown > 0) --RecoverCountDown;
    }
    void resetRecoverCountDown() { RecoverCountDown = ItemLampRecoverCountDownDefault; }
    // Rises one level while at 1 or below; true when it rose.
    bool tryUpgrade();

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
