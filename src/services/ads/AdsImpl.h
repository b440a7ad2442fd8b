#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ads {

enum class AdsType { RewardVideo = 0, InterstitialVideo = 1 };

// A number as the SDKs write it (".", no grouping); nothing unless the whole text is one.
std::optional<double> ParseInvariantNumber(const std::string& text);

// The callbacks of one show.
class AdsPlayCallbacks {
public:
    using Action = std::function<void()>;
    using ImpressionAction = std::function<void(const std::string& adType, double revenue, const std::string& adInfo)>;

    Action adRewardRewarded;
    Action adRewardWait;
    Action adInterstitialShowSuccessed;
    Action adClosed;
    ImpressionAction adImpressionSuccess;

    void CallRewardVideoRewarded() const { Run(adRewardRewarded); }
    void CallVideoRewardWait() const { Run(adRewardWait); }
    void CallInterstitialVideoShowSuccessed() const { Run(adInterstitialShowSuccessed); }
    void CallVideoClosed() const { Run(adClosed); }
    void CallImpressionSuccess(const std::string& adType, double revenue, const std::string& adInfo) const {
        if (adImpressionSuccess) adImpressionSuccess(adType, revenue, adInfo);
    }
    void Clean();

private:
    static void Run(const Action& action) {
        if (action) action();
    }
};

// One shown ad: its callbacks and whether its reward came. Its outcome (reward or close) is
// given once; later events of the same ad change nothing.
struct AdShow {
    std::int64_t number = 0;
    AdsType type = AdsType::RewardVideo;
    std::shared_ptr<AdsPlayCallbacks> callbacks;
    bool rewarded = false;
    bool settled = false;
};

// The ad platform as the facade sees it. On its own it shows no ads: nothing is ever ready.
class AdsImpl {
public:
    virtual ~AdsImpl() = default;

    virtual void SetTestDevice(bool) {}
    virtual void OnPause(bool) {}
    virtual void LoadVideo(AdsType) {}
    virtual bool IsVideoReady(AdsType) { return false; }
    // Stores the callbacks of the new show; the reward flag starts clear.
    virtual void ShowVideo(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks);

    // The callbacks of the latest show.
    std::shared_ptr<AdsPlayCallbacks> callbacks() const { return current_ ? current_->callbacks : nullptr; }
    bool IsRewardVideoRewarded() const { return current_ && current_->rewarded && !current_->settled; }
    const std::shared_ptr<AdShow>& CurrentShow() const { return current_; }

    void SetRewardVideoRewarded();
    // When the latest show's reward came and was not given yet: gives it.
    void OnRewardVideoRewarded();
    void OnRewardVideoWait();
    void OnVideoClosed();
    void OnInterstitialVideoShowSuccessed();
    void OnCallImpressionSuccess(const std::string& adType, double revenue, const std::string& adInfo);
    void Clean();

    // Settles a show with its reward, or as closed without one; false when it was settled before.
    static bool GiveReward(AdShow& show);
    static bool GiveClosed(AdShow& show);

protected:
    // Makes the record of a new show with the platform's number for it.
    void BeginShow(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks, std::int64_t number);

private:
    std::shared_ptr<AdShow> current_;
    std::int64_t localShows_ = 0;
};

}  // namespace ads
