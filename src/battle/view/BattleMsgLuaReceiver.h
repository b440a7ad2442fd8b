#pragma once
// The battle script's message receiver: one script function, and per message kind the script
// subscribed to, the cast that turns the engine message into its value. The presence of a cast
// is the subscription.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/view/CustomMsgCast.h"
#include "platform/lua/LuaFunction.h"

class BattleMsgValueTypeBridge {
public:
    // Stores the cast unless the type has one already.
    void AddCustomCast(MatchThree::MsgDispatchType type, std::unique_ptr<CustomMsgCastBase> cast);
    bool TryGetCast(MatchThree::MsgDispatchType type, CustomMsgCastBase*& cast) const;

private:
    std::unordered_map<int32_t, std::unique_ptr<CustomMsgCastBase>> bind;
};

class BattleMsgLuaReceiver {
public:
    explicit BattleMsgLuaReceiver(platform::LuaFunction receiver) : receiver(std::move(receiver)) {}

    void AddMsgTypeListener(MatchThree::MsgDispatchType type);
    // Hands a subscribed kind to the script; nothing for the others.
    void DispatchMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg);
    // Releases the script function.
    void Close() { receiver.release(); }

private:
    platform::LuaFunction receiver;
    BattleMsgValueTypeBridge bridge;
};
