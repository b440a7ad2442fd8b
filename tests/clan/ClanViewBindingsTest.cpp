// Scripts drive the clan list views through their bindings (what the clan screen's own road
// does not reach: searches, waiting marks, the chat list's maintenance, friends' rows).

#include "clan/ClanBindings.h"
#include "clan/ClanViewsTestSupport.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "clan/ClanGlobal.h"
#include "ui/lists/rank/ItemCard.h"

namespace {

// The base SetUp has to come first, since it builds the panel whose views the test hands to the
// scripts. The bindings are registered afterwards, into a Lua state that belongs to this one test.
class ClanViewScripts : public clan_testing::ClanViewsFixture {
protected:
    void SetUp() override {
        ClanViewsFixture::SetUp();
        Clan::RegisterClanBindings(lua);
        platform::ClassBinder<platform::Component>(lua, "Component");  // the game's scene bindings name it
        ClanScroll::RegisterClanViewBindings(lua);
    }
    platform::LuaState lua;
};

TEST_F(ClanViewScripts, ScriptsSearchMarkMaintainTheChatAndShowFriends) {
    LogIn("u-script");
    // The search for "Script" further down finds this clan by the start of its name "Scripted", so
    // the clan has to exist before the script runs.
    ASSERT_TRUE(Call([](auto cb) { Clan::ClanAPI::CreateClan("Scripted", "", 1, 0, true, 10, cb); }).IsOk());
    auto* join = View<ClanScroll::CardScrollRect>("JoinList");
    lua.setGlobal("join", join);
    // This is the cell of the list's template and not of a shown row, so SetWaiting can be called
    // on it while the list is still empty.
    lua.setGlobal("joinCell", join->CellTemplate()->GetComponent<ClanScroll::ClanJoinCardCell>());
    lua.setGlobal("members", View<ClanScroll::CardScrollRect>("MemberList"));
    lua.setGlobal("chat", View<ClanScroll::WidgetScrollController>("Chat"));
    lua.setGlobal("board", View<LeaderboardScroll::LeaderboardScrollRect>("PlayerBoard"));
    // The whole script runs without a frame being stepped. Replies that need the server therefore
    // arrive after it returns, and their callbacks leave results in globals for the checks below.
    lua.run(R"(
        join:SearchClan("", 0, 10, function(ok) emptySearch = ok end, 30)
        join:SearchClan("Script", 0, 10, function(ok) found = ok end, 30)
        joinCell:SetWaiting(true)
        members:UpdateVisitClanMemberList(ResponseEvent(3, "refused"))
        visited = members:GetItemCount()
        ownMembers = members:UpdateMemberList()
        members.OnMemberKickListener = function(id, name) end
        members.OnMemberTransferListener = function(id, name) end

        chat:InitChatScroll()
        chat.OnNewMsg = function() newMsgs = (newMsgs or 0) + 1 end
        local pressId = chat:AddEmptyPressListener(function() pressed = true end)
        chat:RemoveEmptyPressListener(pressId)
        local scrollId = chat:AddScollListener(function(x, y) end)
        chat:RemoveScollListener(scrollId)
        local gift = Clan.MsgClanGiftData()
        chat:UpdateClanGiftItem(gift)
        chat:RemoveChatItem(gift)
        chat:ChangeClanGiftChristmasSkin()
        chat:ChangeClanGiftNewYearSkin()
        chat:ScrollToLatestItem(0)
        chat.ShowPopMsg = gift
        popSet = chat.ShowPopMsg ~= nil
        giftKind = ClanScroll.MsgWidgetType.ClanGift

        board:SetClanLeaderboardDirty()
        local row = Leaderboard.PlayerLeaderboardEntry()
        row.name = "pal"
        row.rank = 2
        board:UpdateFriendsLeaderboard({ row })
        friends = board:GetItemCount()
        waiting = board.isWaitPlayerLeaderboardLoading
    )");
    EXPECT_FALSE(lua.getGlobal<bool>("emptySearch"));
    // The optional keeps "not answered yet" (nil) apart from an answer of false. The wait ends on
    // either answer and the next line checks which one came.
    ASSERT_TRUE(StepUntil([&] { return lua.getGlobal<std::optional<bool>>("found").has_value(); }));
    EXPECT_TRUE(lua.getGlobal<bool>("found"));
    EXPECT_EQ(join->GetItemCount(), 1);
    // The event handed in carries code 3, a refusal, so the visited clan's member list stays
    // without rows.
    EXPECT_EQ(lua.getGlobal<int>("visited"), 0);
    EXPECT_TRUE(lua.getGlobal<bool>("ownMembers"));
    EXPECT_TRUE(lua.getGlobal<bool>("popSet"));
    EXPECT_EQ(lua.getGlobal<int>("giftKind"), 7);
    EXPECT_EQ(lua.getGlobal<int>("friends"), 1);
    // The friends' rows come straight from the script, so no load is started and nothing is waited
    // for.
    EXPECT_FALSE(lua.getGlobal<bool>("waiting"));

    // A chat line from the server reaches the script's new-message call.
    Clan::ClanGlobal::GetChat()->SendMsg("hello");
    // The global is nil until the first call, and an empty optional is unequal to 1.
    ASSERT_TRUE(StepUntil([&] { return lua.getGlobal<std::optional<int>>("newMsgs") == 1; }));
    lua.run("chat:Dispose(false)");
}

}  // namespace

namespace {

// The tournament cards, below the clan client, learn the clan login from it.
TEST(ClanViewTypes, TournamentCardsAskTheClanClientWhetherThePlayerIsLoggedIn) {
    Clan::AddClanBindings();
    // An unset hook ends the test here, before the lines below would call it.
    ASSERT_TRUE(TournamentScroll::Medal::ItemCard::IsUserLogin);
    Clan::ClanGlobal::IsUserLogin = true;
    EXPECT_TRUE(TournamentScroll::Medal::ItemCard::IsUserLogin());
    // Changing the flag after binding shows that the hook reads it on each call and keeps no copy.
    Clan::ClanGlobal::IsUserLogin = false;
    EXPECT_FALSE(TournamentScroll::Medal::ItemCard::IsUserLogin());
}

}  // namespace
