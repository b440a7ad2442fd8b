#include "engine/elements/controls/RocketShellControl.h"

#include "engine/elements/ItemRocketShell.h"
#include "engine/elements/controls/CellAccess.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/RechargeCycle.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

namespace {
constexpr RechargeStates<EleRSState> kStates{RS_State_Normal, RS_State_WaitLaunch, Rs_State_Recovering, 3};
EleRSState& stateOf(ItemRocketShell& shell) { return shell.RocketShellState; }
}  // namespace

void RocketShellControl::update(float dTime) {
    runRechargeCycle<ItemRocketShell>(elementRecord(*level, Ele_RocketShell), kStates,
                                      MatchConfig::Cof_RocketShellRecoverTime, dTime, stateOf,
                                      [this](const std::shared_ptr<ItemRocketShell>& shell) { strikeLuanch(shell); });
}

bool RocketShellControl::handleComplete() {
    return allIdle<ItemRocketShell>(elementRecord(*level, Ele_RocketShell), RS_State_Normal, stateOf);
}

void RocketShellControl::strikeLuanch(const std::shared_ptr<ItemRocketShell>& rocketShell) {
    ControlLinks::launchRocketShell(rocketShell);
    MsgDispatch::getInstance().postMsg(Msg_RocketShellLuanch, std::make_shared<MsgStrikeLuanchRocketShell>(rocketShell));
}

}  // namespace MatchThree
