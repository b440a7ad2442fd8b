#pragma once
// The load callback of scripts: a Lua function that hears the loaded asset (or nil) once, after
// which the reference to it is released.

#include "app/resources/AsyncAssetLoadRequest.h"
#include "platform/lua/LuaFunction.h"

class ResourceLoadCallBackBridge : public LoadResourceBack {
public:
    explicit ResourceLoadCallBackBridge(platform::LuaFunction callback) : _callback(std::move(callback)) {}
    // Calls the function with the asset, then forgets it; a failure goes to the script log.
    void Call(const std::shared_ptr<AssetObject>& obj) override;
    bool HasCallback() const { return _callback.valid(); }

private:
    platform::LuaFunction _callback;
};
