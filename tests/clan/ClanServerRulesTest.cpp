// What the clan server refuses a player: clan names that are empty, too long, hold control
// characters or are taken; gifts claimed from outside the clan, twice, unknown, or by a member
// who joined after the gift came; energy requests from outside a clan.

#include "clan/ClanTestSupport.h"

namespace {

using clan_testing::ClanFixture;

class ClanServerRules : public ClanFixture {
protected:
    // Sends the request and waits for its own reply: the first reply of that action after those
    // the peer already had.
    static std::string Ask(wss_testing::RawPeer& peer, const nlohmann::ordered_json& request, const std::string& replyAction) {
        const std::string fragment = "\"" + replyAction + "\"";
        auto replies = [&] {
            return peer.Read([&] {
                std::vector<std::string> found;
                for (const auto& text : peer.texts)
                    if (text.find(fragment) != std::string::npos) found.push_back(text);
                return found;
            });
        };
        const std::size_t before = replies().size();
        peer.client->Send(request.dump());
        wss_testing::WaitFor([&] { return replies().size() > before; });
        const auto after = replies();
        return after.size() > before ? after[before] : std::string("{}");
    }
    // The reply's error code, 0 when it is ok.
    static int32_t CodeOf(const std::string& reply) {
        const auto json = nlohmann::json::parse(reply);
        return json.value("isok", false) ? 0 : json["error"].value("error_code", -1);
    }
    static std::string Create(wss_testing::RawPeer& peer, const std::string& name) {
        return Ask(peer, {{"action", "create_team_req"}, {"name", name}, {"isopen", true}}, "create_team_resp");
    }
    static int32_t Claim(wss_testing::RawPeer& peer, const std::string& box) {
        return CodeOf(Ask(peer, {{"action", "claim_iap_box_req"}, {"box_id", box}}, "claim_iap_box_resp"));
    }
};

TEST_F(ClanServerRules, AClanNameMustBeShortPrintableAndFree) {
    auto founder = Peer("u-founder");
    struct Case {
        std::string name;
        int32_t code;
    };
    for (const Case& c : {Case{"", 111}, Case{std::string(65, 'x'), 111}, Case{"Bad\nName", 111}, Case{"Bakers", 0}})
        EXPECT_EQ(CodeOf(Create(*founder, c.name)), c.code) << c.name;
    auto rival = Peer("u-rival");
    EXPECT_EQ(CodeOf(Create(*rival, "Bakers")), 111);  // taken
    EXPECT_EQ(server->ClanOf("u-rival"), "");
    EXPECT_EQ(CodeOf(Create(*rival, std::string(64, 'y'))), 0);
}

TEST_F(ClanServerRules, AGiftIsClaimedOnceAndOnlyByAMemberWhoWasInTheClanWhenItCame) {
    auto leader = Peer("u-giver");
    const std::string clanId = nlohmann::json::parse(Create(*leader, "Givers"))["team_id"];
    auto early = Peer("u-early");
    ASSERT_EQ(CodeOf(Ask(*early, {{"action", "join_team_req"}, {"team_id", clanId}}, "join_team_resp")), 0);
    const std::string box = server->AddClanGift(clanId, "u-giver", "gold=5");
    ASSERT_FALSE(box.empty());
    EXPECT_NE(early->WaitText("\"iapbox_broadcast\""), "");
    EXPECT_EQ(server->AddClanGift(clanId, "u-stranger", "gold=5"), "");  // not a member

    auto outsider = Peer("u-outsider");
    EXPECT_EQ(Claim(*outsider, box), 6);
    EXPECT_EQ(CodeOf(Ask(*outsider, {{"action", "energy_request_req"}}, "energy_request_resp")), 6);
    EXPECT_EQ(Claim(*early, "no-such-box"), 502);
    EXPECT_EQ(Claim(*early, box), 0);
    EXPECT_EQ(Claim(*early, box), 107);  // once
    ASSERT_EQ(CodeOf(Ask(*outsider, {{"action", "join_team_req"}, {"team_id", clanId}}, "join_team_resp")), 0);
    EXPECT_EQ(Claim(*outsider, box), 107);  // joined after the gift came
}

}  // namespace
