#pragma once
// Jelly bombs: a bomb whose shared level has reached 0 explodes.

#include <memory>

#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/controls/JellySquareExplosion.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

class JellyBombControl
    : public JellySquareExplosion<ItemJellyBomb, JellyBombBombMatchDelay, MsgJellyBombBombStart, Ele_JellyBomb,
                                  Msg_JellyBombBombStart> {
public:
    using JellySquareExplosion::JellySquareExplosion;

    // Whether an explosion started.
    bool checkJellyBombTrigger() { return checkTrigger(); }
    // The timeline's report that the bomb's explosion is over.
    void jellyBombBombOver(const std::shared_ptr<ItemJellyBomb>& jellyBomb) { bombOver(jellyBomb); }
};

}  // namespace MatchThree
