#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The ad-mediation SDK of the phone: loads and shows video ads by ad-unit id and reports what
// happens to each shown ad. Events may arrive on any thread; each carries the number that
// ShowAd returned for its ad, so a late event of an earlier ad is told apart.
class AdMediation {
public:
    enum class AdKind { Rewarded, Interstitial };
    enum class EventKind { Impression, Reward, Closed };
    struct Event {
        AdKind kind = AdKind::Rewarded;
        EventKind event = EventKind::Closed;
        std::int64_t show = 0;
        nlohmann::json adInfo;  // impressions: may hold "ecpm" as a text
    };
    using Listener = std::function<void(const Event&)>;

    virtual ~AdMediation() = default;
    virtual std::uint64_t Subscribe(AdKind kind, Listener listener) = 0;
    virtual void Unsubscribe(std::uint64_t subscription) = 0;
    virtual void LoadAd(AdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdKind kind, const std::string& adUnitId) = 0;
    // Shows a loaded ad; 0 when none could be shown.
    virtual std::int64_t ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement) = 0;
    // Whether loaded ads expire on their own (off while the game is paused).
    virtual void SetExpireAutomatically(bool expire) = 0;
};

}  // namespace platform
