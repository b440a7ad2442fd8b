/*
 * Chooses one store for the build and puts its handler on a game object: the channel flags are
 * reduced to a kind, and the kind decides which component is added.
 */
#include "purchase/channels/ChannelHandlers.h"

#include "app/launch/GameChannel.h"
#include "platform/core/GameObject.h"
#include "purchase/channels/AmazonPurchaseHandler.h"
#include "purchase/channels/GPPurchaseHandler.h"
#include "purchase/channels/PelkoPurchaseHandler.h"

namespace brivane::common::iap {

// Depends on its argument alone, so any mix of flags can be tried: gp and amazon both set give
// GooglePlay.
StoreChannelKind ChooseStoreChannel(const ChannelFacts& facts) {
    if (facts.gp) return StoreChannelKind::GooglePlay;
    if (facts.amazon) return StoreChannelKind::Amazon;
    if (facts.official) return StoreChannelKind::Official;
    return StoreChannelKind::None;
}

ChannelFacts BuildChannelFacts() {
    return ChannelFacts{GameChannel::IsChannelGP(), GameChannel::IsChannelAM(), GameChannel::IsChannelOfficial()};
}

PurshcaseSdkHandler* InstallChannelHandler(platform::GameObject& object, StoreChannelKind kind) {
    PurshcaseSdkHandler* handler = nullptr;
    switch (kind) {
        case StoreChannelKind::GooglePlay: handler = object.AddComponent<GPPurchaseHandler>(); break;
        case StoreChannelKind::Amazon: handler = object.AddComponent<AmazonPurchaseHandler>(); break;
        case StoreChannelKind::Official: handler = object.AddComponent<PelkoPurchaseHandler>(); break;
        case StoreChannelKind::None: break;
    }
    // Runs for None as well, passing null, so PurchaseSDK is told that there is no store.
    PurchaseSDK::Instance().Setup(handler);
    return handler;
}

}  // namespace brivane::common::iap
