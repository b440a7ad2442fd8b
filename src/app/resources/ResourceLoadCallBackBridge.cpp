/*
 * Passes a load result to a Lua function once and then lets go of the function.
 */
#include "app/resources/ResourceLoadCallBackBridge.h"

#include "platform/lua/LuaStack.h"

void ResourceLoadCallBackBridge::Call(const std::shared_ptr<AssetObject>& obj) {
    // The member is emptied before the call, so if the script gets back to this object meanwhile,
    // HasCallback is already false and the function cannot run twice.
    platform::LuaFunction callback = std::move(_callback);
    _callback = {};
    callback.tryCall(obj);
    callback.release();
}
