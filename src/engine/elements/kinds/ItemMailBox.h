#pragma once
// A mail box filling a cell. It never loses a level: every hit it accepts counts toward the mail
// mission, and once its control closes it (mission met) it refuses hits.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMailBox : public ItemPolicyBase {
public:
    explicit ItemMailBox(int32_t level);
    static const ItemPolicy Policy;

    bool IsClosed = false;

    bool isFishFirstMatchTarget() const override { return isMatchStateNone() && !IsClosed; }
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
