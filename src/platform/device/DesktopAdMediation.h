#pragma once

#include "platform/device/AdMediation.h"
#include "platform/device/CallRecorder.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace platform {

// The desktop stand-in: a load makes the ad ready (unless a test makes loads fail); a show plays
// the ad at once, an impression worth `autoPlayEcpm`, the reward of a rewarded ad, then its close.
// Tests turn autoPlay off and send the events themselves, from any thread, in any order.
class DesktopAdMediation final : public AdMediation {
public:
    std::uint64_t Subscribe(AdKind kind, Listener listener) override;
    void Unsubscribe(std::uint64_t subscription) override;
    void LoadAd(AdKind kind, const std::string& adUnitId) override;
    bool IsAdReady(AdKind kind, const std::string& adUnitId) override;
    std::int64_t ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) override;
    void SetExpireAutomatically(bool expire) override;

    void setLoadsSucceed(bool succeed);
    void setAutoPlay(bool autoPlay);
    // Sends an event of a shown ad to the subscribers of its kind.
    void emit(AdKind kind, EventKind event, std::int64_t show, nlohmann::json adInfo = nullptr);
    std::int64_t lastShow() const;
    bool expiresAutomatically() const;
    std::size_t subscriberCount() const;
    CallRecorder recorder() const;

    static constexpr const char* autoPlayEcpm = "1.5";

private:
    mutable std::mutex lock_;
    std::map<std::uint64_t, std::pair<AdKind, Listener>> listeners_;
    std::uint64_t nextSubscription_ = 0;
    std::set<std::pair<AdKind, std::string>> ready_;
    bool loadsSucceed_ = true;
    bool autoPlay_ = true;
    bool expire_ = true;
    std::int64_t lastShow_ = 0;
    CallRecorder recorder_;
};

}  // namespace platform
