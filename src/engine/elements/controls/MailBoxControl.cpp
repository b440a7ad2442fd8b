/*
 * Closes the level's mail boxes when the mail mission is met, and reports it to the views after a
 * delay. The step counter drives this: checkMailBoxClose moves it from 0 to 1 and starts the
 * delay, and update moves it to 2 once the message is posted.
 */
#include "engine/elements/controls/MailBoxControl.h"

#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void MailBoxControl::closeAll() {
    for (const auto& block : elementRecord(*level, Ele_MailBox)) {
        if (auto* box = dynamic_cast<ItemMailBox*>(block.get())) box->IsClosed = true;
    }
}

void MailBoxControl::checkMailBoxClose() {
    // Once only: a level closes its boxes a single time.
    if (step != 0) return;
    const int32_t* target = level->missionTargetList.get(Mission_Mail);
    if (!target) return;
    const int32_t* progress = level->missionProgressList.get(Mission_Mail);
    // Missing progress counts as 0, so a target of 3 needs a recorded progress of at least 3.
    if ((progress ? *progress : 0) < *target) return;
    // With no box on record the step stays 0, and a later call can still close boxes.
    if (elementRecord(*level, Ele_MailBox).empty()) return;
    closeAll();
    ++step;
    delayCloseTime = MatchConfig::Cof_Time_MailBox_DelayClose;
    wake();
}

void MailBoxControl::update(float dTime) {
    if (step != 1) return;
    delayCloseTime -= dTime;
    if (delayCloseTime > 0.0f) return;
    // Closes again to catch boxes that joined the record during the delay.
    closeAll();
    std::vector<std::shared_ptr<ItemMailBox>> mailBoxList;
    for (const auto& block : elementRecord(*level, Ele_MailBox)) {
        if (auto box = std::dynamic_pointer_cast<ItemMailBox>(block)) mailBoxList.push_back(box);
    }
    MsgDispatch::getInstance().postMsg(Msg_MailBoxClose, std::make_shared<MsgMailBoxClose>(std::move(mailBoxList)));
    ++step;
}

}  // namespace MatchThree
