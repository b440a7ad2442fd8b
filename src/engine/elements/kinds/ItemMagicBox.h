#pragma once
// A magic box filling a cell. Hits take one level each down to 1; the hit at level 1 starts the
// wait before its control strikes random targets. Only a box in its normal state takes hits.

#include <cstdint>

#include "engine/elements/kinds/ItemCutDownTimer.h"
#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMagicBox : public ItemPolicyBase, public ItemCutDownTimer {
public:
    explicit ItemMagicBox(int32_t level);
    static const ItemPolicy Policy;

    EleMBState MagicBoxState = MB_State_Normal;

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
