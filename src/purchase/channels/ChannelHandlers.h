#pragma once
// The store handler of the build's channel: Google Play, Amazon, the official channel, or none.

#include "purchase/core/PurshcaseSdkHandler.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace brivane::common::iap {

enum class StoreChannelKind { None, GooglePlay, Amazon, Official };

struct ChannelFacts {
    bool gp = false;
    bool amazon = false;
    bool official = false;
};

// The first match wins: Google Play, Amazon, official; anything else has no store.
StoreChannelKind ChooseStoreChannel(const ChannelFacts& facts);
// The build's own facts.
ChannelFacts BuildChannelFacts();
// Adds the channel's handler to the object and installs it in PurchaseSDK (null for none).
PurshcaseSdkHandler* InstallChannelHandler(platform::GameObject& object, StoreChannelKind kind);

}  // namespace brivane::common::iap
