/*
 * Passes engine messages to one script function, using a map from message kind to cast both as the
 * subscription list and as the converter for each kind.
 */
#include "battle/view/BattleMsgLuaReceiver.h"

#include <utility>

void BattleMsgValueTypeBridge::AddCustomCast(MatchThree::MsgDispatchType type, std::unique_ptr<CustomMsgCastBase> cast) {
    // try_emplace leaves an existing cast in place, so a pointer handed out by TryGetCast is not
    // invalidated by a repeated subscription.
    bind.try_emplace(static_cast<int32_t>(type), std::move(cast));
}

// The bridge keeps ownership of the cast; on a miss the out pointer is set to null.
bool BattleMsgValueTypeBridge::TryGetCast(MatchThree::MsgDispatchType type, CustomMsgCastBase*& cast) const {
    const auto found = bind.find(static_cast<int32_t>(type));
    cast = found == bind.end() ? nullptr : found->second.get();
    return cast != nullptr;
}

void BattleMsgLuaReceiver::AddMsgTypeListener(MatchThree::MsgDispatchType type) {
    CustomMsgCastBase* existing = nullptr;
    // Looking first avoids building a cast that would be thrown away.
    if (!bridge.TryGetCast(type, existing)) bridge.AddCustomCast(type, CustomMsgCastBase::ForType(type));
}

void BattleMsgLuaReceiver::DispatchMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) {
    CustomMsgCastBase* cast = nullptr;
    if (!receiver || !bridge.TryGetCast(type, cast)) return;
    // A copy: the script may replace this receiver while it handles the message.
    const platform::LuaFunction function = receiver;
    cast->Dispath(function, type, msg);
}
