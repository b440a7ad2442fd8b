/*
 * Finishes an element in one call: score and mission credit first, then the hit message, and the
 * end state and record removal last, so that the earlier steps still find the element as it was.
 * Without a director the credit is skipped, but the element still ends.
 */
#include "engine/elements/controls/CollectedElement.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/ScoreControl.h"

namespace MatchThree {

void collectElementWhole(MatchDataPool& level, const std::shared_ptr<ItemBase>& item, bool pooledMessage) {
    if (GameDirector* director = GameDirector::getInstanceIfExists()) {
        if (auto score = director->getScoreControl())
            score->itemMatchGetScore(MatchInfoDef(MatchType_None, MatchWay_Normal), item, item->Column, item->Row, 1);
        if (auto mission = director->getMissionControl()) mission->completeItemMatchMission(item, item->Column, item->Row, 1);
    }
    if (pooledMessage) {
        // This message object is shared and is reset right after posting, so a handler must copy
        // what it needs instead of keeping the message.
        const auto message = ObjectCache::INS()._MsgItemMatch;
        message->matchItem = item;
        message->matchType = MatchType_None;
        MsgDispatch::getInstance().postMsg(Msg_ItemMatch, message);
        message->Reset();
    } else {
        MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(item, MatchType_None));
    }
    item->MatchState = MatchState_MatchOver;
    level.removeElementRecord(item);
}

}  // namespace MatchThree
