/*
 * Passes load, ready and show requests straight to the mediation SDK, each with the ad-unit id
 * that belongs to the requested type, while events come back by a detour. An event is copied into
 * an action on the shared queue and reaches Ads::OnAdEvent when that action runs. One subscription
 * per ad kind lasts from construction to destruction, and the destructor still calls the mediation
 * object, so that object must outlive this one.
 */
#include "services/ads/MediationAdsImpl.h"

#include "services/ads/Ads.h"


namespace ads {

namespace {

using AdKind = platform::AdMediation::AdKind;

// Every type but RewardVideo falls to Interstitial, so callers first let AdUnitOf turn away values
// outside the enum.
AdKind KindOf(AdsType adsType) { return adsType == AdsType::RewardVideo ? AdKind::Rewarded : AdKind::Interstitial; }

}  // namespace

MediationAdsImpl::MediationAdsImpl(std::weak_ptr<AdsEventQueue> queue, platform::AdMediation& mediation,
                                   std::string rewardedVideoAdUnitID, std::string interstitialVideoAdUnitID)
    : queue_(std::move(queue)),
      mediation_(mediation),
      RewardedVideoAdUnitID(std::move(rewardedVideoAdUnitID)),
      InterstitialVideoAdUnitID(std::move(interstitialVideoAdUnitID)) {
    SetVideoListeners(AdKind::Rewarded, true);
    SetVideoListeners(AdKind::Interstitial, true);
}

MediationAdsImpl::~MediationAdsImpl() {
    SetVideoListeners(AdKind::Rewarded, false);
    SetVideoListeners(AdKind::Interstitial, false);
}

void MediationAdsImpl::SetVideoListeners(AdKind kind, bool enable) {
    // An id of 0 means "not subscribed". That makes both directions repeatable: a second enable
    // keeps the current subscription, and a second disable does nothing.
    std::uint64_t& subscription = kind == AdKind::Rewarded ? rewardedSubscription_ : interstitialSubscription_;
    if (!enable) {
        if (subscription != 0) mediation_.Unsubscribe(subscription);
        subscription = 0;
        return;
    }
    if (subscription != 0) return;
    // Any thread: the event only becomes an action in the queue.
    subscription = mediation_.Subscribe(kind, [queue = queue_](const platform::AdMediation::Event& event) {
        // The handler captures the weak queue and not this object, so an event that arrives late
        // touches neither a destroyed object nor a destroyed queue; it is dropped.
        if (auto events = queue.lock())
            events->Enqueue([event] {
                // The facade is looked up when the action runs, since it may have gone while the
                // event was waiting.
                if (Ads* ads = Ads::Instance()) ads->OnAdEvent(event);
            });
    });
}

const std::string* MediationAdsImpl::AdUnitOf(AdsType adsType) const {
    switch (adsType) {
    case AdsType::RewardVideo: return &RewardedVideoAdUnitID;
    case AdsType::InterstitialVideo: return &InterstitialVideoAdUnitID;
    }
    return nullptr;
}

void MediationAdsImpl::OnPause(bool isPause) { mediation_.SetExpireAutomatically(!isPause); }

void MediationAdsImpl::LoadVideo(AdsType adsType) {
    if (const std::string* unit = AdUnitOf(adsType)) mediation_.LoadAd(KindOf(adsType), *unit);
}

bool MediationAdsImpl::IsVideoReady(AdsType adsType) {
    const std::string* unit = AdUnitOf(adsType);
    // Without a unit the && stops before the SDK is asked, and the answer is "not ready".
    return unit && mediation_.IsAdReady(KindOf(adsType), *unit);
}

void MediationAdsImpl::ShowVideo(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks) {
    const std::string* unit = AdUnitOf(adsType);
    if (!unit) return;
    // The SDK's events of this ad wait in the queue until the show is recorded.
    const std::int64_t number = mediation_.ShowAd(KindOf(adsType), *unit, "");
    BeginShow(adsType, std::move(callbacks), number);
}

void MediationAdsImpl::CallAdImpression(const std::string& adType, const nlohmann::json& adInfo,
                                        const AdsPlayCallbacks* callbacks) {
    if (!adInfo.is_object()) return;
    const auto ecpm = adInfo.find("ecpm");
    if (ecpm == adInfo.end() || !ecpm->is_string()) return;
    // An "ecpm" of "2.5" gives 2.5 * 0.001, a revenue of about 0.0025 for one impression. A number
    // stored as JSON number instead of text has already been turned away above.
    const std::optional<double> value = ParseInvariantNumber(ecpm->get<std::string>());
    if (!value) return;
    constexpr float kPerImpression = 0.001f;
    const double revenue = *value * static_cast<double>(kPerImpression);
    constexpr double kSmallestPositiveFloat = 1.401298464324817e-45;
    // Zero, negative and NaN revenues fail this comparison, so they are never reported.
    if (revenue > kSmallestPositiveFloat && callbacks) callbacks->CallImpressionSuccess(adType, revenue, "");
}

}  // namespace ads
