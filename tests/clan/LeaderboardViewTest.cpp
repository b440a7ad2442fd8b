// The leaderboard list view on the clan screen's panel, loading through the cache from the
// loopback clan server: waiting for a load (with its time limit), the player's own row kept in
// the view's copy of the rows, and the rank badges of clan and player rows.

#include "clan/ClanViewsTestSupport.h"

namespace {

using clan_testing::ClanViewsFixture;
using clan_testing::FrameTime;
using LeaderboardScroll::LeaderboardScrollRect;

class LeaderboardView : public ClanViewsFixture {
protected:
    void TearDown() override {
        Leaderboard::LeaderboardComponent::Instance()->GetLeaderboard().ClearAllLeaderboards();
        ClanViewsFixture::TearDown();
    }
};

TEST_F(LeaderboardView, TwoShowCallsBeforeTheLoadShowTheRowsOnceAndOnlyTheFirstCompletionRuns) {
    server->AddOfflineUser("o1", "Ann", 20, "");
    server->AddOfflineClan("Ranked", "", 1, true, {"o1"}, {});
    LogIn("u-board");
    auto* board = View<LeaderboardScrollRect>("ClanBoard");
    int first = 0, second = 0;
    board->ShowClanLeaderboard([&] { ++first; });
    board->ShowClanLeaderboard([&] { ++second; });
    EXPECT_TRUE(board->isWaitClanLeaderboardLoading);
    ASSERT_TRUE(StepUntil([&] { return first == 1; }));
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(board->isWaitClanLeaderboardLoading);
    ASSERT_EQ(board->GetItemCount(), 1);
    const auto cells = Cells(*board);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(TextOf(cells[0], "clanNameText"), "Ranked");
    // Now valid: shown at once, in the same call.
    int third = 0;
    board->ShowClanLeaderboard([&] { ++third; });
    EXPECT_EQ(third, 1);
}

TEST_F(LeaderboardView, TheOwnRowIsAddedToTheViewsCopyOnceAndNeverToTheSharedCache) {
    server->AddOfflineUser("o1", "Ann", 20, "");
    LogIn("u-me");
    auto* board = View<LeaderboardScrollRect>("PlayerBoard");
    Leaderboard::PlayerLeaderboardEntry me;
    me.name = "Me";
    me.rank = 101;
    me.isSelf = true;
    bool shown = false;
    board->ShowPlayerLeaderboard(me, [&] { shown = true; });
    ASSERT_TRUE(StepUntil([&] { return shown; }));
    const auto instance = Leaderboard::LeaderboardComponent::Instance()->GetLeaderboard().GetLeaderboardInstance(
        Leaderboard::PlayerLeaderboard::LeaderboardName);
    ASSERT_NE(instance, nullptr);
    // The server marked the player's own row, so nothing was added.
    const int cached = instance->GetLeaderboardEntryCount();
    EXPECT_EQ(cached, 2);
    EXPECT_EQ(board->GetItemCount(), cached);
    // A ranking without the player: the given row comes last, in the view's rows only.
    for (const auto& row : instance->GetLeaderboardEntries()) static_cast<Leaderboard::PlayerLeaderboardEntry&>(*row).isSelf = false;
    for (int again = 0; again < 2; ++again) {
        shown = false;
        board->ShowPlayerLeaderboard(me, [&] { shown = true; });
        EXPECT_TRUE(shown);
        ASSERT_EQ(board->GetItemCount(), cached + 1);
        EXPECT_EQ(static_cast<const Leaderboard::PlayerLeaderboardEntry&>(*board->RowAt(cached)).name, "Me");
    }
    EXPECT_EQ(instance->GetLeaderboardEntryCount(), cached);

    // Friends' rows are shown as handed in, without an own row.
    auto friendRow = std::make_shared<Leaderboard::PlayerLeaderboardEntry>();
    friendRow->rank = 101;
    friendRow->name = "<b>pal</b>";
    board->UpdateFriendsLeaderboard({friendRow});
    ASSERT_EQ(board->GetItemCount(), 1);
    const auto cells = Cells(*board);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(TextOf(cells[0], "playerNameText"), "<b>pal</b>");
    EXPECT_FALSE(LabelOf(cells[0], "playerNameText")->supportRichText());
    EXPECT_EQ(TextOf(cells[0], "rankNumText"), "100+");
    EXPECT_FLOAT_EQ(cells[0]->FindChild("rankNumText")->transform().localScale().x, 0.8f);
    EXPECT_FALSE(Shown(cells[0], "clanInfoContainer"));
}

TEST_F(LeaderboardView, AClanRowAbove100ShowsItsNumberAtItsOwnScale) {
    auto* board = View<LeaderboardScrollRect>("ClanBoard");
    auto* cell = board->CellTemplate()->GetComponent<LeaderboardScroll::ClanLeaderboardCell>();
    Leaderboard::ClanLeaderboardEntry row;
    row.rank = 101;
    row.memberCount = 4;
    cell->Render(row);
    EXPECT_EQ(TextOf(cell->gameObject(), "rankNumText"), "101");
    EXPECT_FLOAT_EQ(cell->gameObject()->FindChild("rankNumText")->transform().localScale().x, 1.0f);
    EXPECT_EQ(TextOf(cell->gameObject(), "memberCountText"), "<color=#B24808>4</color>/30");
}

// A load whose reply never comes: the wait ends after its limit, the rows stay, and a later
// call is heard again.
TEST_F(LeaderboardView, AWaitForALoadThatNeverEndsGivesUpAfterItsLimit) {
    LogIn("u-wait");
    server->HoldNext("team_rank_req");
    auto* board = View<LeaderboardScrollRect>("ClanBoard");
    int completions = 0;
    board->ShowClanLeaderboard([&] { ++completions; });
    ASSERT_TRUE(board->isWaitClanLeaderboardLoading);
    Advance(LeaderboardScrollRect::WaitLimitSeconds + 1.0f);
    EXPECT_FALSE(board->isWaitClanLeaderboardLoading);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(board->GetItemCount(), 0);
    board->ShowClanLeaderboard([&] { ++completions; });
    EXPECT_TRUE(board->isWaitClanLeaderboardLoading || completions == 1);
}

}  // namespace
