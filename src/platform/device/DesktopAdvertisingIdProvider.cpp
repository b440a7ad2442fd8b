/*
 * Answers a request inside the call, or queues its callback until deliverHeldAnswers runs it.
 * Either way the answer is built when the callback is about to run, so one scripted while requests
 * are held still applies to them.
 */
#include "platform/device/DesktopAdvertisingIdProvider.h"

#include "platform/device/StoredIdentifier.h"

namespace platform {

DesktopAdvertisingIdProvider::DesktopAdvertisingIdProvider(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)) {}

std::filesystem::path DesktopAdvertisingIdProvider::identifierFile() const {
    return dataDir_ / "device" / "advertising-id";
}

AdvertisingIdAnswer DesktopAdvertisingIdProvider::answer() {
    if (scriptedAnswer_) return *scriptedAnswer_;
    return AdvertisingIdAnswer{StoredIdentifier::loadOrCreate(identifierFile(), StoredIdentifier::Form::Uuid),
                               true, {}};
}

bool DesktopAdvertisingIdProvider::requestAdvertisingId(Callback callback) {
    recorder_.record("requestAdvertisingId");
    if (!acceptsRequests_) return false;
    if (holdAnswers_) {
        held_.push_back(std::move(callback));
        return true;
    }
    if (callback) callback(answer());
    return true;
}

std::size_t DesktopAdvertisingIdProvider::deliverHeldAnswers() {
    // The queue is emptied before any callback runs: a request made from a callback while holding
    // is on waits in held_ for the next delivery.
    std::vector<Callback> pending = std::move(held_);
    held_.clear();
    for (auto& callback : pending)
        if (callback) callback(answer());
    return pending.size();
}

} // namespace platform
