#pragma once
// Rocket shells that fire a line when charged.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemRocketShell;

class RocketShellControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Fires the shell's line; nothing yet.
    void strikeLuanch(const std::shared_ptr<ItemRocketShell>& /*rocketShell*/) {}
};

}  // namespace MatchThree
