#pragma once
// Lamps that light up again between moves: a lamp that was not hit during a turn rises one level
// at its end (up to 2).

#include <memory>
#include <vector>

#include "engine/elements/controls/GrowthControlBase.h"

namespace MatchThree {

class ItemLamp;

class LampControl : public GrowthControlBase {
public:
    using GrowthControlBase::GrowthControlBase;

    bool tryLampAutoUpgrade();

    bool lampNeedUpgrade = false;
    // Lamps raised by the current check; empty between checks.
    std::vector<std::shared_ptr<ItemLamp>> happenUpgradeList;

protected:
    void checkNeedGrowth() override { lampNeedUpgrade = true; }
    bool anyGrowthFlagged() const override { return lampNeedUpgrade; }
    bool runFlaggedGrowths() override;
};

}  // namespace MatchThree
