// Broadcasts from the server change the clan and chat models, then raise their events.

#include <filesystem>

#include "clan/ClanTestSupport.h"

namespace {

using Clan::ClanGlobal;

// Feeds broadcasts to a logged-in clan leader and checks both the resulting models and the events
// raised for them. Each test calls SetUpClan first, then attaches its handlers, then calls Push,
// which waits for a flag that a handler sets. The pushed JSON is written by hand, so a test can
// announce a quit or kick that the peer never made.
class ClanBroadcasts : public clan_testing::ClanFixture {
protected:
    // The player leads a clan with one other member, "u-mate".
    void SetUpClan() {
        Start("u-lead");
        ASSERT_TRUE(LoggedIn());
        ASSERT_TRUE(Call([](auto cb) { Clan::ClanAPI::CreateClan("Crew", "", 2, 0, true, 20, cb); }).IsOk());
        // The 7 comes back as this member's levels in the join test.
        mate = Peer("u-mate", 7);
        ASSERT_NE(Request(*mate, {{"action", "join_team_req"}, {"team_id", ClanGlobal::GetClan()->CurClanId()}},
                          "join_team_resp"),
                  "");
        // The peer's own reply says nothing about the player's model, so this steps until the
        // player has counted the new member too.
        ASSERT_TRUE(StepUntil([] { return ClanGlobal::GetClan()->MemberCount() == 2; }));
    }
    // Sends a broadcast to the player and steps until the named event fired.
    void Push(const nlohmann::ordered_json& bst, const bool& fired) {
        server->SendTextTo("u-lead", bst.dump());
        // The flag is read through the reference at each check; a copy would stay false whatever
        // the handler did.
        ASSERT_TRUE(StepUntil([&] { return fired; }));
    }
    // Owned by the fixture so that the peer outlives SetUpClan.
    std::unique_ptr<wss_testing::RawPeer> mate;
};

TEST_F(ClanBroadcasts, JoinOfAKnownMemberChangesNothingButIsStillRaised) {
    SetUpClan();
    auto clan = ClanGlobal::GetClan();
    bool fired = false;
    clan->OnMemberJoin = [&](const auto&) { fired = true; };
    // The id is already in the model, so the new name and level are ignored: levels stays 7, not
    // 99.
    Push({{"action", "join_team_broadcast"}, {"isok", true}, {"member_id", "u-mate"}, {"name", "changed"}, {"lv", 99}},
         fired);
    EXPECT_EQ(clan->MemberCount(), 2);
    EXPECT_EQ(clan->GetMember("u-mate")->levels, 7);
}

TEST_F(ClanBroadcasts, QuitNamingTheLeaderAsNewLeaderKeepsTitles) {
    SetUpClan();
    auto clan = ClanGlobal::GetClan();
    bool fired = false;
    clan->OnMemberQuit = [&](const auto&) { fired = true; };
    Push({{"action", "quit_team_broadcast"}, {"isok", true}, {"member_id", "u-mate"}, {"new_mg_member_id", "u-lead"}}, fired);
    EXPECT_EQ(clan->MemberCount(), 1);
    EXPECT_TRUE(clan->Me()->IsLeader());
    EXPECT_EQ(clan->GetClanInfo()->statTotalLevels, 10);  // recomputed from the player alone
}

TEST_F(ClanBroadcasts, KickOfThePlayerEmptiesTheModelAndTheHistoryThenTheChatRecordsIt) {
    SetUpClan();
    auto clan = ClanGlobal::GetClan();
    auto chat = ClanGlobal::GetChat();
    bool chatted = false;
    chat->OnMsg = [&](const auto&) { chatted = true; };
    chat->SendMsg("before the kick");
    ASSERT_TRUE(StepUntil([&] { return chatted; }));
    const auto file = chat->Storage().SavePath();
    // The history file must exist before the kick, or its absence afterwards would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(file); }));

    bool modelFirst = false, chatSecond = false;
    // True only if this handler runs before the chat's and already sees an empty clan.
    clan->OnMemberKickout = [&](const auto&) { modelFirst = !chatSecond && clan->MemberCount() == 0; };
    chat->OnMemberKickout = [&](const auto&) { chatSecond = true; };
    // Waits for the chat's flag, the later of the two, so both handlers have run when the checks
    // start.
    Push({{"action", "kick_broadcast"}, {"isok", true}, {"member_id", "u-lead"}, {"name", "me"}, {"ts", 5}}, chatSecond);
    EXPECT_TRUE(modelFirst);
    EXPECT_FALSE(clan->IsClanMember());
    EXPECT_TRUE(clan->GetClanInfo()->IsInfoDirty);
    EXPECT_EQ(chat->CurrentChatIndex(), -1);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The one entry left is the kick record: the earlier message was cleared before the record was
    // added.
    ASSERT_EQ(chat->SortedHistory().size(), 1u);
    EXPECT_EQ(chat->SortedHistory().front()->MsgType, Clan::ChatMsgType::MsgMemberKickEvent);
}

TEST_F(ClanBroadcasts, EnergyPushWithoutAListKeepsTheUnits) {
    SetUpClan();
    auto clan = ClanGlobal::GetClan();
    int fired = 0;
    bool done = false;
    // Becomes true on the second update only, so Push cannot return after just the first.
    clan->OnEnergyListUpdate = [&](const auto&) { done = ++fired == 2; };
    // The units arrive as b (9), then a (3), yet a is in front afterwards.
    server->SendTextTo("u-lead", R"({"action":"energy_list_push","isok":true,"energy_list":[{"uuid":"b","created_ts":9},{"uuid":"a","created_ts":3}]})");
    Push({{"action", "energy_list_push"}, {"isok", true}}, done);
    ASSERT_EQ(clan->EnergyMetaDatas().size(), 2u);
    EXPECT_EQ(clan->EnergyMetaDatas().front()->uuid, "a");
}

TEST_F(ClanBroadcasts, SecondEnergyRequestOfAMemberReplacesTheFirstAndHelpsMergeIntoIt) {
    SetUpClan();
    auto chat = ClanGlobal::GetChat();
    std::vector<std::string> asked;
    chat->OnNewHelpRequest = [&](const std::string& id) { asked.push_back(id); };
    bool helped = false;
    chat->OnMsgEnergyHelp = [&](const auto&) { helped = true; };
    server->SendTextTo("u-lead", R"({"action":"energy_request_broadcast","isok":true,"from_id":"u-mate","ts":10,"max_count":5})");
    server->SendTextTo("u-lead", R"({"action":"energy_request_broadcast","isok":true,"from_id":"u-mate","ts":20,"max_count":5})");
    // The help finds its request by from_id, the member who asked, while helper1 names the one who
    // helped.
    Push({{"action", "energy_help_broadcast"}, {"isok", true}, {"from_id", "u-mate"}, {"count", 1}, {"helper1", "u-lead"}}, helped);
    EXPECT_EQ(asked, (std::vector<std::string>{"u-mate", "u-mate"}));
    auto request = chat->FindEnergyRequestHistory("u-mate");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->ts, 20);
    EXPECT_TRUE(request->HasHelpedByMember("u-lead"));
    EXPECT_TRUE(request->IsNewHelp);
    int requests = 0;
    // Each comparison adds 0 or 1. A sum of 1 shows that the request with ts 10 also left the
    // sorted history, not just the lookup by member.
    for (const auto& r : chat->SortedHistory()) requests += r->MsgType == Clan::ChatMsgType::MsgEnergyRequest;
    EXPECT_EQ(requests, 1);
}

}  // namespace
