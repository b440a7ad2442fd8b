#pragma once
// Rocket shells: worn down to their last level they wait briefly, fire a line across the board,
// recover, and are back at full level.

#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class ItemRocketShell;

class RocketShellControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void update(float dTime) override;
    bool handleComplete() override;

    // Fires the shell's line.
    void strikeLuanch(const std::shared_ptr<ItemRocketShell>& rocketShell);
};

}  // namespace MatchThree
