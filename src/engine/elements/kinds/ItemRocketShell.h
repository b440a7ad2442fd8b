#pragma once
// A rocket shell filling a cell. Hits take one level each down to 1; the hit at level 1 starts
// the wait before its control launches a line effect. Only a shell in its normal state takes hits.

#include <cstdint>

#include "engine/elements/kinds/ItemCutDownTimer.h"
#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemRocketShell : public ItemPolicyBase, public ItemCutDownTimer {
public:
    ItemRocketShell(int32_t level, PlaceTypeEnum placeType);
    static const ItemPolicy Policy;

    // The line the shell fires along.
    PlaceTypeEnum PlaceType;
    EleRSState RocketShellState = RS_State_Normal;

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
