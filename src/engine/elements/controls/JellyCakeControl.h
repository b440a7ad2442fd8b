#pragma once
// Jelly cakes: a cake explodes once each of its four cells has been worn down to 0.

#include <memory>

#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/controls/JellySquareExplosion.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

class JellyCakeControl
    : public JellySquareExplosion<ItemJellyCake, JellyCakeBombMatchDelay, MsgJellyCakeBombStart, Ele_JellyCake,
                                  Msg_JellyCakeBombStart> {
public:
    using JellySquareExplosion::JellySquareExplosion;

    // Whether an explosion started.
    bool checkJellyCakeTrigger() { return checkTrigger(); }
    // The timeline's report that the cake's explosion is over.
    void jellyCakeBombOver(const std::shared_ptr<ItemJellyCake>& jellyCake) { bombOver(jellyCake); }

protected:
    bool allCellsWornDown(const ItemJellyCake& reality) const override {
        for (const auto& cell : reality.getLinkedObject()) {
            if (cell->ItemLevel() > 0) return false;
        }
        return true;
    }
};

}  // namespace MatchThree
