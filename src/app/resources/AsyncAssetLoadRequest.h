#pragma once
// One asynchronous asset request: what was asked for, and the callbacks that hear the result
// exactly once.

#include "app/resources/AssetObjects.h"

#include <functional>
#include <memory>
#include <string>

// A one-operation callback contract; the script binding wraps a Lua function in it.
class LoadResourceBack {
public:
    virtual ~LoadResourceBack() = default;
    virtual void Call(const std::shared_ptr<AssetObject>& obj) = 0;
};

class AsyncAssetLoadRequest {
public:
    using ShapCallback = std::function<void(const std::shared_ptr<AssetObject>&)>;

    AsyncAssetLoadRequest(std::string assetName, AssetKind loadType, std::shared_ptr<LoadResourceBack> luaCallback,
                          ShapCallback shapCallback)
        : luaCallback(std::move(luaCallback)), shapCallback(std::move(shapCallback)), assetName(std::move(assetName)),
          loadType(loadType) {}

    // Marks the request done with the asset (or none), then runs the script callback and the
    // other one, each at most once.
    void OnComplete(const std::shared_ptr<AssetObject>& loaded);

    std::shared_ptr<LoadResourceBack> luaCallback;
    ShapCallback shapCallback;
    bool isDone = false;
    std::string assetName;
    std::shared_ptr<AssetObject> asset;
    AssetKind loadType;
};
