/*
 * Runs video ads for scripts and decides how each show ends. Init creates the kept object and
 * picks an implementation; the static calls go to that implementation and do little or nothing
 * without one. SDK events reach OnAdEvent, which finds their show by number and passes closes to
 * Closed. A rewarded ad that closes without its reward is parked in wait_, and Update steps that
 * wait after draining the event queue. The implementation and the flag are static but live only as
 * long as the component, since OnDestroy resets them.
 */
#include "services/ads/Ads.h"

#include "app/launch/BuildSettings.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/ads/MediationAdsImpl.h"

#include <nlohmann/json.hpp>

namespace ads {

bool Ads::isInitialized = false;
std::unique_ptr<AdsImpl> Ads::impl;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are built.
platform::ObjectRef<Ads>& TheInstance() {
    static platform::ObjectRef<Ads> instance;
    return instance;
}

}  // namespace

void Ads::Init() { Init(BuildSettings()); }

// The component must exist before the implementation, which receives the component's queue. It
// gets a weak pointer and so does not keep the queue alive.
void Ads::Init(const BuildSettings& settings) {
    if (isInitialized) return;
    platform::GameObject* object = platform::GameObject::Create("ads");
    platform::GameObject::DontDestroyOnLoad(object);
    Ads* ads = object->AddComponent<Ads>();
    TheInstance() = ads;
    if (auto* mediation = object->engine().service<platform::AdMediation>()) {
        impl = std::make_unique<MediationAdsImpl>(ads->Queue(), *mediation, settings.Get("sdk.mediation.rewarded_unit_id"),
                                                  settings.Get("sdk.mediation.interstitial_unit_id"));
    } else {
        // The plain implementation is never ready and shows nothing, so callers need no special
        // case on platforms without mediation.
        impl = std::make_unique<AdsImpl>();
        Log::LogWarning("Ads un-surpport current platform or not be enabled.");
    }
    isInitialized = true;
}

Ads* Ads::Instance() { return TheInstance().Get(); }

void Ads::SetTestDevice(bool needTestDevice) {
    if (impl) impl->SetTestDevice(needTestDevice);
}

void Ads::LoadRewardVedio() {
    if (impl) impl->LoadVideo(AdsType::RewardVideo);
}

bool Ads::IsRewardVideoReady() { return impl && impl->IsVideoReady(AdsType::RewardVideo); }

// The callbacks travel in one shared record that stays with this show, so a later show cannot
// overwrite them. Before Init they are dropped and none of them runs.
void Ads::ShowRewardVideo(Action onRewarded, Action onClosed, Action onRewardWait, ImpressionAction onImpressionSuccess) {
    if (!impl) return;
    auto callbacks = std::make_shared<AdsPlayCallbacks>();
    callbacks->adRewardRewarded = std::move(onRewarded);
    callbacks->adClosed = std::move(onClosed);
    callbacks->adRewardWait = std::move(onRewardWait);
    callbacks->adImpressionSuccess = std::move(onImpressionSuccess);
    impl->ShowVideo(AdsType::RewardVideo, std::move(callbacks));
}

void Ads::LoadInterstitialVideo() {
    if (impl) impl->LoadVideo(AdsType::InterstitialVideo);
}

bool Ads::IsInterstitialVideoReady() { return impl && impl->IsVideoReady(AdsType::InterstitialVideo); }

void Ads::ShowInterstitialVideo(Action onClosed, Action onShowSuccessed, ImpressionAction onImpressionSuccess) {
    if (!impl) return;
    auto callbacks = std::make_shared<AdsPlayCallbacks>();
    callbacks->adClosed = std::move(onClosed);
    callbacks->adInterstitialShowSuccessed = std::move(onShowSuccessed);
    callbacks->adImpressionSuccess = std::move(onImpressionSuccess);
    impl->ShowVideo(AdsType::InterstitialVideo, std::move(callbacks));
}

void Ads::EnqueueConcurrentEvent(std::function<void()> action) { sEventQueue->Enqueue(std::move(action)); }

void Ads::Update() {
    // Drained first, so a reward that arrived since the last frame is seen by the wait step in
    // this same frame.
    sEventQueue->Drain();
    StepRewardWait();
}

void Ads::OnApplicationPause(bool paused) {
    if (impl) impl->OnPause(paused);
}

void Ads::OnDestroy() {
    // The object is gone: a later Init starts afresh.
    if (impl) impl->Clean();
    // A show still waiting for its reward is dropped here with neither outcome given.
    impl.reset();
    isInitialized = false;
    wait_.reset();
}

// Only marks the reward as earned; the callback runs when the ad closes or at the next step of its
// wait.
void Ads::OnRewardVideoAdRewarded() {
    if (impl) impl->SetRewardVideoRewarded();
}

void Ads::OnRewardVedioAdClosed() {
    if (impl && impl->CurrentShow()) Closed(impl->CurrentShow());
}

void Ads::OnInterstitialVideoAdClosed() {
    if (impl) impl->OnVideoClosed();
}

void Ads::OnInterstitialVideoShowSuccessed() {
    if (impl) impl->OnInterstitialVideoShowSuccessed();
}

void Ads::OnImpressionSuccess(const std::string& impressionData) {
    if (impressionData.empty() || !impl) return;
    auto fail = [](const std::string& error) { Log::LogWarning("[ads] impression data error:" + error); };
    // The size is checked before parsing, so oversized text costs no parsing work.
    if (impressionData.size() > kMaxImpressionBytes) return fail("the data is too large");
    // With exceptions turned off, broken JSON gives a discarded value, which the is_object test
    // then turns away.
    const nlohmann::json data = nlohmann::json::parse(impressionData, nullptr, false);
    if (!data.is_object()) return fail("the data is not a JSON object");
    // Accepts strings only: "revenue": "0.01" passes, while the bare number 0.01 counts as absent.
    auto text = [&data](const char* key) -> std::optional<std::string> {
        auto found = data.find(key);
        if (found == data.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    const auto adType = text("adtype");
    const auto revenueText = text("revenue");
    const auto adInfo = text("adinfo");
    if (!adType || !revenueText || !adInfo) return fail("\"adtype\", \"revenue\" and \"adinfo\" must be texts");
    const auto revenue = ParseInvariantNumber(*revenueText);
    if (!revenue) return fail("\"revenue\" is not a number");
    impl->OnCallImpressionSuccess(*adType, *revenue, *adInfo);
}

// Looks at the waiting show too, because a newer show may have replaced it as the current one
// while its reward can still arrive.
std::shared_ptr<AdShow> Ads::ShowOf(std::int64_t number) const {
    if (impl && impl->CurrentShow() && impl->CurrentShow()->number == number) return impl->CurrentShow();
    if (wait_ && wait_->show->number == number) return wait_->show;
    return nullptr;
}

void Ads::OnAdEvent(const platform::AdMediation::Event& event) {
    using Kind = platform::AdMediation::AdKind;
    using EventKind = platform::AdMediation::EventKind;
    // Holding a shared pointer keeps this show alive even if one of its callbacks starts another
    // show.
    std::shared_ptr<AdShow> show = ShowOf(event.show);
    if (!show) {
        Log::LogDebug("[ads] an event of an ad that is no longer shown is dropped");
        return;
    }
    const bool rewarded = event.kind == Kind::Rewarded;
    switch (event.event) {
    case EventKind::Impression:
        MediationAdsImpl::CallAdImpression(rewarded ? "reward" : "intertitial", event.adInfo, show->callbacks.get());
        break;
    case EventKind::Reward:
        // A reward after the outcome was given is ignored; otherwise Closed or StepRewardWait
        // hands it out.
        if (rewarded && !show->settled) show->rewarded = true;
        break;
    case EventKind::Closed:
        if (rewarded) Closed(show);
        else AdsImpl::GiveClosed(*show);
        break;
    }
}

// Ends a rewarded ad at once if its reward is known, with the reward callback in place of the
// close callback. Otherwise it tells the script to wait and starts the wait.
void Ads::Closed(const std::shared_ptr<AdShow>& show) {
    if (show->settled) return;
    if (show->rewarded) {
        AdsImpl::GiveReward(*show);
        return;
    }
    // One wait at a time: an earlier ad still waiting ends as closed first.
    if (wait_ && wait_->show != show) AdsImpl::GiveClosed(*wait_->show);
    if (show->callbacks) show->callbacks->CallVideoRewardWait();
    StartRewardWait(show);
}

void Ads::StartRewardWait(std::shared_ptr<AdShow> show) {
    wait_ = RewardWait{std::move(show), time().unscaledDeltaTime(), time().frameCount()};
}

void Ads::StepRewardWait() {
    // The closing frame is skipped because StartRewardWait has already counted its time.
    if (!wait_ || wait_->startFrame == time().frameCount()) return;
    RewardWait& wait = *wait_;
    // The show can be settled elsewhere during the wait, for example by a repeated close event
    // after the reward.
    if (wait.show->settled) {
        wait_.reset();
        return;
    }
    // With frames of 0.25 s the count starts at 0.25, reaches 1.0 three frames later, and the
    // frame after that gives the close.
    if (wait.counted < kRewardWaitSeconds) {
        wait.counted += time().unscaledDeltaTime();
        if (wait.show->rewarded) {
            AdsImpl::GiveReward(*wait.show);
            wait_.reset();
        }
        return;
    }
    AdsImpl::GiveClosed(*wait.show);
    wait_.reset();
}

}  // namespace ads
