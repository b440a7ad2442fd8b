#pragma once
// Jelly cakes that explode once worn down.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemJellyCake;

class JellyCakeControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether an explosion started.
    bool checkJellyCakeTrigger() { return false; }
    void jellyCakeBombOver(const std::shared_ptr<ItemJellyCake>& /*jellyCake*/) {}
};

}  // namespace MatchThree
