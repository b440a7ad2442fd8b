/*
 * Checks how the Ads component turns mediation events into callbacks for the game. Tests show an
 * ad, emit its reward, close and impression events under its show id, step frames, and compare
 * what was heard. A rewarded ad that closes without a reward reports a wait and stays open for
 * about a second; a reward in that time wins, otherwise it ends as closed. The desktop mediation
 * stands in for the ad SDK, and the last test runs without any.
 */
#include "services/ads/Ads.h"

#include "app/AppTestSupport.h"
#include "app/launch/BuildSettings.h"
#include "platform/device/DesktopAdMediation.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using Kind = platform::AdMediation::AdKind;
using Event = platform::AdMediation::EventKind;

class AdsTest : public ::testing::Test {
protected:
    // The service has to be registered before Init, which otherwise just warns and leaves ads
    // unavailable. Autoplay is off so that the tests decide which events come and in what order.
    // The engine keeps a share, so the plain pointer stays good.
    void SetUp() override {
        auto mediation = std::make_shared<platform::DesktopAdMediation>();
        mediation_ = mediation.get();
        app_.engine().addService<platform::AdMediation>(mediation);
        mediation_->setAutoPlay(false);
        ads::Ads::Init(settings_);
    }

    // Loads and shows a rewarded ad whose callbacks write into heard_ with the given tag.
    std::int64_t ShowRewarded(const std::string& tag = "") {
        // Loads on every call because showing an ad uses it up. The returned id ties later events
        // to this one ad.
        ads::Ads::LoadRewardVedio();
        EXPECT_TRUE(ads::Ads::IsRewardVideoReady());
        ads::Ads::ShowRewardVideo([this, tag] { heard_.push_back(tag + "rewarded"); },
                                  [this, tag] { heard_.push_back(tag + "closed"); },
                                  [this, tag] { heard_.push_back(tag + "wait"); }, Impressions());
        return mediation_->lastShow();
    }
    // Joins type and info with a slash when there is info: "reward" and "net" are recorded as
    // "reward/net", while an empty info leaves "reward".
    ads::Ads::ImpressionAction Impressions() {
        return [this](const std::string& type, double revenue, const std::string& info) {
            impressions_.push_back({type + (info.empty() ? "" : "/" + info), revenue});
        };
    }
    void Rewarded(Event event, std::int64_t show, nlohmann::json info = nullptr) {
        mediation_->emit(Kind::Rewarded, event, show, std::move(info));
    }
    void Step(int frames = 1) { app_.Step(frames); }

    apptest::AppEngine app_;
    apptest::LogCapture log_;
    // Both ids contain "UNIT", which lets a later test search the log for them.
    BuildSettings settings_{{{"sdk.mediation.rewarded_unit_id", "REWARDEDUNIT"},
                             {"sdk.mediation.interstitial_unit_id", "INTERSTITIALUNIT"}}};
    platform::DesktopAdMediation* mediation_ = nullptr;
    std::vector<std::string> heard_;
    std::vector<std::pair<std::string, double>> impressions_;
};

// The reward is already known when the close is handled, so there is no "wait". The repeated close
// and the 120 further frames, two seconds, show that nothing follows.
TEST_F(AdsTest, RewardThenCloseInOneFrameGivesOnlyTheReward) {
    const auto show = ShowRewarded();
    Rewarded(Event::Reward, show);
    Rewarded(Event::Closed, show);
    Rewarded(Event::Closed, show);
    Step();
    Step(120);
    EXPECT_EQ(heard_, std::vector<std::string>{"rewarded"});
}

TEST_F(AdsTest, ARewardFromAnotherThreadAfterTheCloseStillCounts) {
    const auto show = ShowRewarded();
    Rewarded(Event::Closed, show);
    Step();
    EXPECT_EQ(heard_, std::vector<std::string>{"wait"});
    // Well inside the wait, which the next test places between 50 and 70 frames after the close.
    Step(18);  // 0.3 s
    // Mimics an SDK that reports on its own thread. Joining first means the event has certainly
    // been sent, so the unchanged list proves it was held for a later frame.
    std::thread sdk([&] { Rewarded(Event::Reward, show); });
    sdk.join();
    EXPECT_EQ(heard_.size(), 1u) << "nothing happens off the main thread";
    Step(2);
    EXPECT_EQ(heard_, (std::vector<std::string>{"wait", "rewarded"}));
    Rewarded(Event::Reward, show);
    Rewarded(Event::Closed, show);
    Step(120);
    EXPECT_EQ(heard_, (std::vector<std::string>{"wait", "rewarded"})) << "one outcome per ad";
}

TEST_F(AdsTest, ACloseWithoutRewardEndsAsClosedAfterTheWait) {
    const auto show = ShowRewarded();
    Rewarded(Event::Closed, show);
    // 50 frames are about 0.83 s and the wait still runs; 20 more make about 1.17 s and it has
    // ended.
    Step(50);
    EXPECT_EQ(heard_, std::vector<std::string>{"wait"});
    Step(20);
    EXPECT_EQ(heard_, (std::vector<std::string>{"wait", "closed"}));
    Rewarded(Event::Reward, show);
    Rewarded(Event::Closed, show);
    Step(120);
    EXPECT_EQ(heard_, (std::vector<std::string>{"wait", "closed"})) << "a late reward gives nothing";
}

// Both ads are shown before either event arrives. The reward carries the first ad's id, so the
// second one's close must not use it: b waits and ends as closed. The first ad has not closed and
// hears nothing.
TEST_F(AdsTest, OnlyTheSameAdsRewardEventRewardsIt) {
    const auto first = ShowRewarded("a:");
    const auto second = ShowRewarded("b:");
    ASSERT_NE(first, second);
    Rewarded(Event::Reward, first);
    Rewarded(Event::Closed, second);
    Step(120);
    EXPECT_EQ(heard_, (std::vector<std::string>{"b:wait", "b:closed"}));
    EXPECT_TRUE(impressions_.empty());
}

// The second close settles the first ad at once, long before its own wait would be over, and
// "a:closed" has to come before "b:wait". The first ad's callbacks stay its own although a newer
// ad has been shown.
TEST_F(AdsTest, AnEarlierAdStillWaitingEndsClosedWhenTheNextOneCloses) {
    const auto first = ShowRewarded("a:");
    Rewarded(Event::Closed, first);
    Step();
    const auto second = ShowRewarded("b:");
    Rewarded(Event::Closed, second);
    Step();
    EXPECT_EQ(heard_, (std::vector<std::string>{"a:wait", "a:closed", "b:wait"}));
    Rewarded(Event::Reward, second);
    Step(2);
    EXPECT_EQ(heard_, (std::vector<std::string>{"a:wait", "a:closed", "b:wait", "b:rewarded"}));
}

// An interstitial has no reward to wait for, so its close is reported without a "wait", and the
// second close adds nothing.
TEST_F(AdsTest, AnInterstitialCloseCallsOnlyItsClosedCallback) {
    ads::Ads::LoadInterstitialVideo();
    ASSERT_TRUE(ads::Ads::IsInterstitialVideoReady());
    ads::Ads::ShowInterstitialVideo([this] { heard_.push_back("closed"); }, [this] { heard_.push_back("shown"); },
                                    Impressions());
    const auto show = mediation_->lastShow();
    mediation_->emit(Kind::Interstitial, Event::Impression, show, {{"ecpm", "2"}});
    mediation_->emit(Kind::Interstitial, Event::Closed, show);
    mediation_->emit(Kind::Interstitial, Event::Closed, show);
    Step(120);
    EXPECT_EQ(heard_, std::vector<std::string>{"closed"});
    ASSERT_EQ(impressions_.size(), 1u);
    // The type string is compared as spelled here; anything that reads it depends on this
    // spelling.
    EXPECT_EQ(impressions_[0].first, "intertitial");
}

TEST_F(AdsTest, ImpressionsReportPositiveRevenueOnly) {
    const auto show = ShowRewarded();
    // Dropped in turn: zero, a negative value, a JSON number where a string is expected, a number
    // with trailing text, a missing key, and no info at all.
    for (nlohmann::json info : {nlohmann::json{{"ecpm", "0"}}, nlohmann::json{{"ecpm", "-1"}}, nlohmann::json{{"ecpm", 2}},
                                nlohmann::json{{"ecpm", "2x"}}, nlohmann::json{{"other", "2"}}, nlohmann::json()})
        Rewarded(Event::Impression, show, info);
    Step();
    EXPECT_TRUE(impressions_.empty());
    Rewarded(Event::Impression, show, {{"ecpm", "2"}});
    Step();
    ASSERT_EQ(impressions_.size(), 1u);
    EXPECT_EQ(impressions_[0].first, "reward");
    // An ecpm is a price per thousand impressions, so "2" becomes 0.002. The long literal is the
    // single-precision 0.002 widened to double; a plain 0.002 would fail this comparison.
    EXPECT_DOUBLE_EQ(impressions_[0].second, 0.0020000000949949026);

    ads::Ads* component = ads::Ads::Instance();
    // Feeds the component its JSON message directly. It reaches the impression callback given with
    // the ad shown above, and here revenue is the final amount, not a price per thousand.
    component->OnImpressionSuccess(R"({"adtype":"reward","revenue":"0.5","adinfo":"net"})");
    ASSERT_EQ(impressions_.size(), 2u);
    EXPECT_EQ(impressions_[1].first, "reward/net");
    EXPECT_DOUBLE_EQ(impressions_[1].second, 0.5);
    log_.clear();
    // One has a revenue that is not a number, the other is not JSON. Either way a warning is
    // logged and no impression is passed on.
    component->OnImpressionSuccess(R"({"adtype":"reward","revenue":"lots","adinfo":""})");
    component->OnImpressionSuccess("not json");
    EXPECT_EQ(impressions_.size(), 2u);
    ASSERT_EQ(log_.texts().size(), 2u);
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(log_.texts()[0].rfind("[W] [ads] impression data error:", 0), 0u) << log_.texts()[0];
}

TEST_F(AdsTest, InitOnceAndTheDesktopAdPlaysThrough) {
    // SetUp has already called Init, so this is the second call; it must reuse the component and
    // its subscriptions, or events would be handled twice.
    ads::Ads::Init(settings_);
    int objects = 0;
    for (auto* component : platform::GameObject::Find("ads")->GetComponents<ads::Ads>()) objects += component != nullptr;
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(mediation_->subscriberCount(), 2u);
    EXPECT_EQ(mediation_->recorder().count("Subscribe"), 2u);

    mediation_->setAutoPlay(true);
    ShowRewarded();
    EXPECT_FALSE(ads::Ads::IsRewardVideoReady()) << "a shown ad is used up";
    Step();
    EXPECT_EQ(heard_, std::vector<std::string>{"rewarded"});
    EXPECT_EQ(impressions_.size(), 1u);

    // Pausing the application stops loaded ads from expiring by themselves, and resuming turns
    // that back on.
    app_.engine().SetApplicationPaused(true);
    EXPECT_FALSE(mediation_->expiresAutomatically());
    app_.engine().SetApplicationPaused(false);
    EXPECT_TRUE(mediation_->expiresAutomatically());
    // Unit ids must stay out of the log.
    for (const auto& line : log_.texts()) EXPECT_EQ(line.find("UNIT"), std::string::npos) << line;
}

// Without a mediation service the ad calls remain usable: loading does nothing visible, and
// showing runs none of the callbacks, even after two seconds of frames.
TEST(AdsWithoutMediationTest, NoAdIsEverReady) {
    apptest::AppEngine app;
    apptest::LogCapture log;
    ads::Ads::Init();
    EXPECT_EQ(log.texts(), std::vector<std::string>{"[W] Ads un-surpport current platform or not be enabled."});
    ads::Ads::LoadRewardVedio();
    EXPECT_FALSE(ads::Ads::IsRewardVideoReady());
    bool called = false;
    ads::Ads::ShowRewardVideo([&] { called = true; }, [&] { called = true; }, [&] { called = true; }, {});
    app.Step(120);
    EXPECT_FALSE(called);
}

}  // namespace
