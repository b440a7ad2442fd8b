/*
 * Records the result before any callback runs, and empties each callback before calling it, so
 * re-entry cannot repeat one.
 */
#include "app/resources/AsyncAssetLoadRequest.h"

void AsyncAssetLoadRequest::OnComplete(const std::shared_ptr<AssetObject>& loaded) {
    isDone = true;
    asset = loaded;
    if (auto callback = std::exchange(luaCallback, nullptr)) callback->Call(loaded);
    if (auto callback = std::exchange(shapCallback, nullptr)) callback(loaded);
}
