#pragma once

#include "platform/device/AdMediation.h"
#include "services/ads/AdsImpl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ads {

class AdsEventQueue;

// Ads through the ad-mediation SDK. The SDK's events only go into the facade's queue; all state
// changes happen when the queue is drained on the main thread. Ad-unit ids are build settings
// and never logged.
class MediationAdsImpl final : public AdsImpl {
public:
    MediationAdsImpl(std::weak_ptr<AdsEventQueue> queue, platform::AdMediation& mediation, std::string rewardedVideoAdUnitID,
                     std::string interstitialVideoAdUnitID);
    ~MediationAdsImpl() override;
    MediationAdsImpl(const MediationAdsImpl&) = delete;
    MediationAdsImpl& operator=(const MediationAdsImpl&) = delete;

    // The test-device mode is chosen when the SDK starts.
    void SetTestDevice(bool) override {}
    void OnPause(bool isPause) override;
    void LoadVideo(AdsType adsType) override;
    bool IsVideoReady(AdsType adsType) override;
    void ShowVideo(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks) override;

    // Revenue of an impression from its ad info: "ecpm" (a text) per thousand; positive only.
    static void CallAdImpression(const std::string& adType, const nlohmann::json& adInfo, const AdsPlayCallbacks* callbacks);

private:
    void SetVideoListeners(platform::AdMediation::AdKind kind, bool enable);
    const std::string* AdUnitOf(AdsType adsType) const;

    std::weak_ptr<AdsEventQueue> queue_;
    platform::AdMediation& mediation_;
    const std::string RewardedVideoAdUnitID;
    const std::string InterstitialVideoAdUnitID;
    std::uint64_t rewardedSubscription_ = 0;
    std::uint64_t interstitialSubscription_ = 0;
};

}  // namespace ads
