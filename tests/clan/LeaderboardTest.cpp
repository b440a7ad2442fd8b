// The leaderboard cache on the stepped clock, with a load request the test answers by hand,
// and the world ranking rows as the clan server sends them.

#include <gtest/gtest.h>

#include "clan/ClanTestSupport.h"
#include "clan/leaderboard/LeaderboardRequests.h"

namespace {

using Leaderboard::Core::Entries;
using Leaderboard::Core::LeaderboardInstance;
using Leaderboard::Core::LoadCompletion;

// Being both the request and its own loader, one object lets a test see when the registry starts a
// load and decide when and how it ends.
class ManualRequest final : public Leaderboard::Core::LeaderboardLoadRequest, public Leaderboard::Core::ILeaderboardLoad {
public:
    explicit ManualRequest(bool refresh = true) : LeaderboardLoadRequest("manual"), refresh(refresh) {}
    bool IsSupportRefresh() const override { return refresh; }
    void Load(LoadCompletion done) override {
        starts.push_back(Leaderboard::Core::NowSeconds());
        // Each load replaces the stored completion, so a test that wants to answer an earlier
        // attempt has to copy it first.
        pending = std::move(done);
        // The failure is reported from inside Load, before control returns to the registry.
        if (failAtOnce) pending(false, nullptr);
    }
    // Load must have run before this, as the answer goes to the completion it stored. The rows are
    // blank because the cache tests only count them.
    void Answer(int rows) {
        auto entries = std::make_shared<Entries>();
        for (int i = 0; i < rows; ++i) entries->push_back(std::make_shared<Leaderboard::PlayerLeaderboardEntry>());
        pending(true, entries);
    }
    bool refresh;
    bool failAtOnce = false;
    LoadCompletion pending;
    std::vector<double> starts;
};

class LeaderboardCache : public ::testing::Test {
protected:
    // Steps the clock in 0.1 s frames, running the registry pass on every second frame.
    void Advance(double seconds) {
        // The small allowance stops rounding from adding a frame. For 1.0 s, ten additions of 0.1
        // give slightly less than 1.0, and a plain comparison would run an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            engine.step(0.1f);
            if (engine.time().frameCount() % 2 == 0) registry.Update();
        }
    }
    platform::Engine engine;
    Leaderboard::Core::Leaderboard registry;
};

TEST_F(LeaderboardCache, LoadsOnceExpiresAfterTheIntervalAndReloads) {
    auto request = std::make_shared<ManualRequest>();
    auto instance = registry.LoadLeaderboardEntries(request);
    EXPECT_TRUE(instance->IsLoading());
    // Asking again during a load gives the same instance and joins the running load, so the start
    // count stays at one.
    EXPECT_EQ(registry.LoadLeaderboardEntries(request), instance);
    EXPECT_EQ(request->starts.size(), 1u);
    request->Answer(3);
    EXPECT_TRUE(instance->IsValid());
    EXPECT_EQ(instance->GetLeaderboardEntryCount(), 3);
    Advance(599.8);
    EXPECT_TRUE(instance->IsValid());
    EXPECT_EQ(request->starts.size(), 1u);
    // The clock now stands at about 601.4 s after the answer. The extra time past 599.8 leaves
    // room for the two registry passes that the reload takes.
    Advance(1.6);
    EXPECT_EQ(request->starts.size(), 2u);  // marked dirty on one pass, reloaded on the next
    EXPECT_TRUE(instance->IsLoading());
    EXPECT_EQ(instance->GetLeaderboardEntryCount(), 3);  // old rows kept while loading
}

TEST_F(LeaderboardCache, FailedLoadsRetryAfterGrowingPauses) {
    auto request = std::make_shared<ManualRequest>();
    request->failAtOnce = true;
    auto instance = registry.LoadLeaderboardEntries(request);
    Advance(300);
    // Seven starts give the six gaps compared below. These add up to 180 s, well within the 300 s
    // stepped.
    ASSERT_GE(request->starts.size(), 7u);
    const double expected[] = {5, 10, 15, 30, 60, 60};
    // The registry runs only every 0.2 s, so a retry can start up to one pass late. The tolerance
    // of 0.25 covers that.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(request->starts[i + 1] - request->starts[i], expected[i], 0.25) << "retry " << i;
    // An instance whose attempts keep failing still counts as loading, also during the pauses
    // between them.
    EXPECT_TRUE(instance->IsLoading());
}

TEST_F(LeaderboardCache, ALoadAfterClearingIsHeardAgain) {
    auto request = std::make_shared<ManualRequest>();
    registry.LoadLeaderboardEntries(request);
    // Copied because the load after the clear overwrites pending.
    auto stale = request->pending;
    registry.ClearAllLeaderboards();
    auto instance = registry.LoadLeaderboardEntries(request);
    stale(true, std::make_shared<Entries>());  // a reply to the attempt before the clear
    EXPECT_TRUE(instance->IsLoading());
    request->Answer(2);
    EXPECT_TRUE(instance->IsValid());
    EXPECT_EQ(instance->GetLeaderboardEntryCount(), 2);
}

TEST_F(LeaderboardCache, RefusesRequestsWithoutANameOrALoad) {
    // This request has an empty name and does not implement ILeaderboardLoad either.
    class Nameless final : public Leaderboard::Core::LeaderboardLoadRequest {
    public:
        Nameless() : LeaderboardLoadRequest("") {}
    };
    EXPECT_THROW(registry.LoadLeaderboardEntries(std::make_shared<Nameless>()), std::invalid_argument);
}

class LeaderboardRows : public clan_testing::ClanFixture {};

TEST_F(LeaderboardRows, WorldRankingRowsComeInReplyOrderWithBadgesForClanlessPlayers) {
    // Added before the login, so that the ranking holds two players when it is requested.
    server->AddOfflineUser("u-top", "Top", 90, "");
    Start("u-me");
    ASSERT_TRUE(LoggedIn());
    Leaderboard::PlayerLeaderboard board;
    auto instance = board.Load();
    ASSERT_TRUE(instance);
    ASSERT_TRUE(StepUntil([&] { return instance->IsValid(); }));
    const auto rows = instance->GetLeaderboardEntries();
    ASSERT_EQ(rows.size(), 2u);
    auto first = std::dynamic_pointer_cast<Leaderboard::PlayerLeaderboardEntry>(rows[0]);
    auto second = std::dynamic_pointer_cast<Leaderboard::PlayerLeaderboardEntry>(rows[1]);
    EXPECT_EQ(first->rank, 1);
    EXPECT_EQ(first->name, "Top");
    // A player without a clan has no badge to show, which the row marks with -1 and not with a
    // valid index.
    EXPECT_EQ(first->badgeIndex, -1);
    EXPECT_FALSE(first->isSelf);
    EXPECT_EQ(second->rank, 2);
    EXPECT_TRUE(second->isSelf);
}

}  // namespace
