/*
 * Launches a rocket shell's line through ControlLinks and then posts the launch message; the
 * recharge cycle calls it through strike when the shell's wait runs out.
 */
#include "engine/elements/controls/RocketShellControl.h"

#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void RocketShellControl::strikeLuanch(const std::shared_ptr<ItemRocketShell>& rocketShell) {
    ControlLinks::launchRocketShell(rocketShell);
    MsgDispatch::getInstance().postMsg(Msg_RocketShellLuanch, std::make_shared<MsgStrikeLuanchRocketShell>(rocketShell));
}

}  // namespace MatchThree
