#pragma once

#include "platform/core/Component.h"
#include "platform/device/AdMediation.h"
#include "services/ads/AdsEventQueue.h"
#include "services/ads/AdsImpl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BuildSettings;

namespace ads {

// The facade scripts call to load, check and show video ads, on its own kept object "ads".
// A rewarded ad gives either its reward or its close, once: the reward only on the reward
// event of that same ad. When the ad closes before its reward is known, the wait callback runs
// and the reward has 1.0 second (unscaled) to arrive.
class Ads : public platform::Component {
public:
    static constexpr double kRewardWaitSeconds = 1.0;
    static constexpr std::size_t kMaxImpressionBytes = 16 * 1024;

    using Action = AdsPlayCallbacks::Action;
    using ImpressionAction = AdsPlayCallbacks::ImpressionAction;

    // Once while the object lives. The ad-unit ids come from the build settings
    // "sdk.mediation.rewarded_unit_id" and "sdk.mediation.interstitial_unit_id".
    static void Init(const BuildSettings& settings);
    static void Init();
    static bool IsInitialized() { return isInitialized; }
    static AdsImpl* Impl() { return impl.get(); }
    static Ads* Instance();

    static void SetTestDevice(bool needTestDevice);
    static void LoadRewardVedio();
    static bool IsRewardVideoReady();
    static void ShowRewardVideo(Action onRewarded, Action onClosed, Action onRewardWait, ImpressionAction onImpressionSuccess);
    static void LoadInterstitialVideo();
    static bool IsInterstitialVideoReady();
    static void ShowInterstitialVideo(Action onClosed, Action onShowSuccessed, ImpressionAction onImpressionSuccess);
    static bool IsEditor() { return false; }

    // Any thread.
    void EnqueueConcurrentEvent(std::function<void()> action);
    std::weak_ptr<AdsEventQueue> Queue() const { return sEventQueue; }

    // The events of the latest show (scripts may call them too).
    void OnRewardVideoAdRewarded();
    void OnRewardVedioAdClosed();
    void OnInterstitialVideoAdClosed();
    void OnInterstitialVideoShowSuccessed();
    // {"adtype": ..., "revenue": "<number>", "adinfo": ...}
    void OnImpressionSuccess(const std::string& impressionData);
    // An event of a shown ad from the SDK; an event of an ad that is no longer shown is dropped.
    void OnAdEvent(const platform::AdMediation::Event& event);

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct RewardWait {
        std::shared_ptr<AdShow> show;
        double counted = 0;
        std::int64_t startFrame = 0;
    };
    std::shared_ptr<AdShow> ShowOf(std::int64_t number) const;
    void Closed(const std::shared_ptr<AdShow>& show);
    void StartRewardWait(std::shared_ptr<AdShow> show);
    void StepRewardWait();

    static bool isInitialized;
    static std::unique_ptr<AdsImpl> impl;

    std::shared_ptr<AdsEventQueue> sEventQueue = std::make_shared<AdsEventQueue>();
    std::optional<RewardWait> wait_;
};

}  // namespace ads
