/*
 * Keeps the record of the latest show and settles it once, as rewarded or closed. BeginShow
 * replaces the record, and the event methods act on whichever show is current.
 */
#include "services/ads/AdsImpl.h"

#include <charconv>

namespace ads {

std::optional<double> ParseInvariantNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "1.5" gives 1.5, while "1,5" stops at the comma and gives
    // nothing.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void AdsPlayCallbacks::Clean() {
    adRewardRewarded = nullptr;
    adRewardWait = nullptr;
    adInterstitialShowSuccessed = nullptr;
    adClosed = nullptr;
    adImpressionSuccess = nullptr;
}

void AdsImpl::ShowVideo(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks) {
    // Local shows count down, -1 then -2, so each has its own number.
    BeginShow(adsType, std::move(callbacks), --localShows_);
}

void AdsImpl::BeginShow(AdsType adsType, std::shared_ptr<AdsPlayCallbacks> callbacks, std::int64_t number) {
    // A fresh record leaves an earlier show's flags untouched for anyone still holding it.
    current_ = std::make_shared<AdShow>();
    current_->number = number;
    current_->type = adsType;
    current_->callbacks = std::move(callbacks);
}

bool AdsImpl::GiveReward(AdShow& show) {
    if (show.settled) return false;
    // Set before the callback runs, so a callback that triggers another outcome cannot settle this
    // show twice.
    show.settled = true;
    show.rewarded = false;
    if (show.callbacks) show.callbacks->CallRewardVideoRewarded();
    return true;
}

bool AdsImpl::GiveClosed(AdShow& show) {
    if (show.settled) return false;
    show.settled = true;
    if (show.callbacks) show.callbacks->CallVideoClosed();
    return true;
}

void AdsImpl::SetRewardVideoRewarded() {
    if (current_ && !current_->settled) current_->rewarded = true;
}

void AdsImpl::OnRewardVideoRewarded() {
    if (IsRewardVideoRewarded()) GiveReward(*current_);
}

void AdsImpl::OnRewardVideoWait() {
    if (auto show = callbacks()) show->CallVideoRewardWait();
}

void AdsImpl::OnVideoClosed() {
    if (current_) GiveClosed(*current_);
}

void AdsImpl::OnInterstitialVideoShowSuccessed() {
    if (auto show = callbacks()) show->CallInterstitialVideoShowSuccessed();
}

void AdsImpl::OnCallImpressionSuccess(const std::string& adType, double revenue, const std::string& adInfo) {
    if (auto show = callbacks()) show->CallImpressionSuccess(adType, revenue, adInfo);
}

void AdsImpl::Clean() {
    // Empties the shared callbacks, so other holders of them run nothing afterwards.
    if (auto show = callbacks()) show->Clean();
}

}  // namespace ads
