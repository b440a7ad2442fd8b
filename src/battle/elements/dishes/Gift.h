#pragma once
// Gift pieces: when the engine opens a gift and puts new elements on its cell, this view gives
// them their scene objects a moment later, at the cell the engine named.

#include <memory>

#include "battle/view/BattleManagerBase.h"

class ElementGiftControl final : public BattleController<ElementGiftControl> {
public:
    // Unscaled seconds between the gift's opening and its contents' objects.
    static constexpr float kAppearDelay = 0.048f;

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;
};
