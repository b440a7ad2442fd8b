/*
 * Simulates the life of an ad in memory: a load puts a pair of kind and ad unit in a ready set, a
 * show takes it out and gives it a number, and events go to the subscribers of that kind. One
 * mutex guards the state and is released before listeners run. With auto-play on, the events reach
 * the listeners before ShowAd has returned the number they carry.
 */
#include "platform/device/DesktopAdMediation.h"

#include <vector>

namespace platform {

std::uint64_t DesktopAdMediation::Subscribe(AdKind kind, Listener listener) {
    std::lock_guard guard(lock_);
    recorder_.record("Subscribe");
    // Ids start at 1 and are not reused, so 0 never names a live subscription.
    listeners_[++nextSubscription_] = {kind, std::move(listener)};
    return nextSubscription_;
}

void DesktopAdMediation::Unsubscribe(std::uint64_t subscription) {
    std::lock_guard guard(lock_);
    recorder_.record("Unsubscribe");
    listeners_.erase(subscription);
}

void DesktopAdMediation::LoadAd(AdKind kind, const std::string& adUnitId) {
    std::lock_guard guard(lock_);
    recorder_.record("LoadAd");
    if (loadsSucceed_) ready_.insert({kind, adUnitId});
}

bool DesktopAdMediation::IsAdReady(AdKind kind, const std::string& adUnitId) {
    std::lock_guard guard(lock_);
    return ready_.count({kind, adUnitId}) > 0;
}

std::int64_t DesktopAdMediation::ShowAd(AdKind kind, const std::string& adUnitId, const std::string&) {
    std::int64_t show = 0;
    bool play = false;
    {
        std::lock_guard guard(lock_);
        recorder_.record("ShowAd");
        // A load pays for one show: erasing spends it, so a second ShowAd without a new LoadAd
        // returns 0 and uses up no show number.
        if (ready_.erase({kind, adUnitId}) == 0) return 0;
        show = ++lastShow_;
        play = autoPlay_;
    }
    // Must stay outside the locked block: emit takes the same non-recursive mutex and would
    // deadlock.
    if (play) {
        emit(kind, EventKind::Impression, show, {{"ecpm", autoPlayEcpm}});
        if (kind == AdKind::Rewarded) emit(kind, EventKind::Reward, show);
        emit(kind, EventKind::Closed, show);
    }
    return show;
}

void DesktopAdMediation::SetExpireAutomatically(bool expire) {
    std::lock_guard guard(lock_);
    recorder_.record("SetExpireAutomatically");
    expire_ = expire;
}

void DesktopAdMediation::setLoadsSucceed(bool succeed) {
    std::lock_guard guard(lock_);
    loadsSucceed_ = succeed;
}

void DesktopAdMediation::setAutoPlay(bool autoPlay) {
    std::lock_guard guard(lock_);
    autoPlay_ = autoPlay;
}

void DesktopAdMediation::emit(AdKind kind, EventKind event, std::int64_t show, nlohmann::json adInfo) {
    // Delivery works on copies, so a listener may subscribe or unsubscribe meanwhile; one removed
    // during delivery still gets this event.
    std::vector<Listener> receivers;
    {
        std::lock_guard guard(lock_);
        for (const auto& [id, entry] : listeners_)
            if (entry.first == kind) receivers.push_back(entry.second);
    }
    // Outside the lock: a listener may call back into the stand-in.
    for (const auto& receiver : receivers) receiver(Event{kind, event, show, adInfo});
}

std::int64_t DesktopAdMediation::lastShow() const {
    std::lock_guard guard(lock_);
    return lastShow_;
}

bool DesktopAdMediation::expiresAutomatically() const {
    std::lock_guard guard(lock_);
    return expire_;
}

std::size_t DesktopAdMediation::subscriberCount() const {
    std::lock_guard guard(lock_);
    return listeners_.size();
}

CallRecorder DesktopAdMediation::recorder() const {
    std::lock_guard guard(lock_);
    return recorder_;
}

}  // namespace platform
