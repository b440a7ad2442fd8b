#pragma once
// Rocket shells: worn down to their last level they wait briefly, fire a line across the board,
// recover, and are back at full level.

#include <memory>

#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/controls/RechargeCycle.h"
#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

struct RocketShellCycle {
    static constexpr MyElement element = Ele_RocketShell;
    static constexpr EleRSState idle = RS_State_Normal;
    static constexpr EleRSState waiting = RS_State_WaitLaunch;
    static constexpr EleRSState recovering = Rs_State_Recovering;
    static constexpr int32_t fullLevel = 3;
    static EleRSState& stateOf(ItemRocketShell& shell) { return shell.RocketShellState; }
    static float recoverTime() { return MatchConfig::Cof_RocketShellRecoverTime; }
};

class RocketShellControl : public RechargeControl<ItemRocketShell, RocketShellCycle> {
public:
    using RechargeControl::RechargeControl;

    // Fires the shell's line.
    void strikeLuanch(const std::shared_ptr<ItemRocketShell>& rocketShell);

protected:
    void strike(const std::shared_ptr<ItemRocketShell>& rocketShell) override { strikeLuanch(rocketShell); }
};

}  // namespace MatchThree
