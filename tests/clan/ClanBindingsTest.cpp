// Scripts drive the clan facade through the bindings.

#include "clan/ClanBindings.h"
#include "clan/ClanTestSupport.h"
#include "platform/lua/LuaState.h"

namespace {

// Runs Lua snippets against the bound clan types and compares the globals they leave behind with
// expected values. Globals are the only channel back, so the names in a script and in getGlobal
// must match. The first test never logs in and gets its answer within the script run; the second
// logs in, creates a clan and steps until the callbacks have run.
class ClanScripts : public clan_testing::ClanFixture {
protected:
    void SetUp() override {
        ClanFixture::SetUp();
        Clan::RegisterClanBindings(lua);
    }
    platform::LuaState lua;
};

TEST_F(ClanScripts, ScriptsBuildValuesAndGetRefusalsAtOnce) {
    // Without a login the ranking request calls back with code 4 inside the call itself, so the
    // checks follow without a single step.
    lua.run(R"(
        local params = ClientParams()
        params.Url = "wss://localhost:1/"
        timeout = params.SendTimeout
        local event = ResponseEvent(3, "bad")
        code, ok = event.Code, event.IsOk
        ClanAPI.GetWorldPlayerRanking(function(e) refused = e.Code; text = e.Msg end)
    )");
    EXPECT_EQ(lua.getGlobal<int>("timeout"), 60);
    EXPECT_EQ(lua.getGlobal<int>("code"), 3);
    EXPECT_FALSE(lua.getGlobal<bool>("ok"));
    EXPECT_EQ(lua.getGlobal<int>("refused"), 4);
    EXPECT_EQ(lua.getGlobal<std::string>("text"), "user is not login before.");
}

TEST_F(ClanScripts, ScriptCreatesAClanAndReadsTheModel) {
    Start("u-scripter");
    ASSERT_TRUE(LoggedIn());
    // The script sets done to false first, so the polling below reads a boolean even before the
    // reply arrives.
    lua.run(R"(
        done = false
        ClanAPI.CreateClan("Scripted", "from lua", 4, 0, true, 10, function(e) done = true; created = e.IsOk end)
    )");
    ASSERT_TRUE(StepUntil([&] { return lua.getGlobal<bool>("done"); }));
    // The handler reads MemberCount while the event is being raised, so a 2 shows that the model
    // already holds the new member by then.
    lua.run(R"(
        local clan = ClanGlobal.Clan
        id = clan.CurClanId
        leader = clan.Me.IsLeader
        name = clan.ClanInfo.ClanName
        count = clan.MemberCount
        joinedCount = 0
        clan.OnMemberJoin = function(bst) joinedAction = bst.action; joinedCount = ClanGlobal.Clan.MemberCount end
    )");
    EXPECT_TRUE(lua.getGlobal<bool>("created"));
    EXPECT_EQ(lua.getGlobal<std::string>("id"), server->ClanOf("u-scripter"));
    EXPECT_TRUE(lua.getGlobal<bool>("leader"));
    EXPECT_EQ(lua.getGlobal<std::string>("name"), "Scripted");
    EXPECT_EQ(lua.getGlobal<int>("count"), 1);

    auto other = Peer("u-listener");
    EXPECT_NE(Request(*other, {{"action", "join_team_req"}, {"team_id", server->ClanOf("u-scripter")}}, "join_team_resp"), "");
    ASSERT_TRUE(StepUntil([&] { return lua.getGlobal<int>("joinedCount") == 2; }));
    EXPECT_EQ(lua.getGlobal<std::string>("joinedAction"), "join_team_broadcast");
}

}  // namespace
