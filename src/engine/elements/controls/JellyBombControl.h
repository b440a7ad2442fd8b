#pragma once
// Jelly bombs that explode once worn down.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemJellyBomb;

class JellyBombControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether an explosion started.
    bool checkJellyBombTrigger() { return false; }
    void jellyBombBombOver(const std::shared_ptr<ItemJellyBomb>& /*jellyBomb*/) {}
};

}  // namespace MatchThree
