// The clan card lists on the clan screen's panel: join cards from the server's replies, the
// clan ranking with the player's own clan, and the member cards with the leader's pop-up.

#include "clan/ClanViewsTestSupport.h"

#include "platform/ui/Image.h"

namespace {

using clan_testing::ClanViewsFixture;
using clan_testing::FrameTime;
using ClanScroll::CardScrollRect;

class ClanCardLists : public ClanViewsFixture {
protected:
    // The player "u-lead" leads a clan that "u-mate" (the returned peer) has joined.
    std::unique_ptr<wss_testing::RawPeer> LeadWithAMate() {
        LogIn("u-lead");
        EXPECT_TRUE(Call([](auto cb) { Clan::ClanAPI::CreateClan("Lead", "", 1, 0, true, 10, cb); }).IsOk());
        auto peer = Peer("u-mate");
        EXPECT_NE(Request(*peer, {{"action", "join_team_req"}, {"team_id", server->ClanOf("u-lead")}}, "join_team_resp"), "");
        EXPECT_TRUE(StepUntil([] { return Clan::ClanGlobal::GetClan()->MemberCount() == 2; }));
        return peer;
    }
};

TEST_F(ClanCardLists, JoinCardsShowTheRecommendedClansWithNamesAsTypedAndTheJoinButtonAsTheServerAllows) {
    server->AddOfflineUser("o1", "Ann", 20, "");
    server->AddOfflineUser("o2", "Ben", 20, "");
    server->AddOfflineClan("<b>Bold</b> clan", "", 1, true, {"o1"}, {});
    server->AddOfflineClan("Second", "", 2, true, {"o2"}, {});
    LogIn("u-joiner");
    auto* list = View<CardScrollRect>("JoinList");
    std::optional<bool> done;
    list->RequestClanRecommentList([&](bool ok) { done = ok; }, 30);
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    engine->step(FrameTime);  // the shown cells start and listen to their buttons
    EXPECT_TRUE(*done);
    ASSERT_EQ(list->GetItemCount(), 2);
    const auto cells = Cells(*list);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(TextOf(cells[0], "nameText"), "<b>Bold</b> clan");
    EXPECT_FALSE(LabelOf(cells[0], "nameText")->supportRichText());
    EXPECT_EQ(TextOf(cells[0], "memberCountText"), "<color=#B24808>1</color>/30");
    EXPECT_TRUE(Shown(cells[0], "btnJoin"));
    EXPECT_FALSE(Shown(cells[0], "btnWaiting"));

    // A join tap reaches the screen with the clan; waiting hides the join button of a closed clan.
    std::string joined;
    list->OnJoinListener([&](const std::string& clanId, platform::GameObject*) { joined = clanId; });
    Tap(cells[1], "btnJoin");
    EXPECT_EQ(joined, list->CardAt(1) ? std::static_pointer_cast<ClanScroll::ClanJoinCardData>(list->CardAt(1))->clanId : "");
    list->UpdateClanJoinCardWaiting("no-such-clan");
    EXPECT_FALSE(Shown(cells[1], "btnWaiting"));
    auto second = std::static_pointer_cast<ClanScroll::ClanJoinCardData>(list->CardAt(1));
    second->isOpen = false;
    list->UpdateClanJoinCardWaiting(second->clanId);
    EXPECT_TRUE(Shown(cells[1], "btnWaiting"));
    EXPECT_FALSE(Shown(cells[1], "btnJoin"));

    // An empty search sends nothing and answers false; a search without hits empties the list.
    std::optional<bool> searched;
    list->SearchClan("", 0, 10, [&](bool ok) { searched = ok; }, 30);
    ASSERT_TRUE(searched.has_value());
    EXPECT_FALSE(*searched);
    EXPECT_EQ(list->GetItemCount(), 2);
    searched.reset();
    list->SearchClan("nothing like it", 0, 10, [&](bool ok) { searched = ok; }, 30);
    ASSERT_TRUE(StepUntil([&] { return searched.has_value(); }));
    EXPECT_FALSE(*searched);
    EXPECT_EQ(list->GetItemCount(), 0);
}

// The connection drops while the list loads: the load ends with false, the list stays.
TEST_F(ClanCardLists, ADisconnectDuringALoadEndsItWithFalseAndKeepsTheList) {
    server->AddOfflineUser("o1", "Ann", 20, "");
    server->AddOfflineClan("Kept", "", 1, true, {"o1"}, {});
    LogIn("u-dropped");
    auto* list = View<CardScrollRect>("JoinList");
    std::optional<bool> done;
    list->RequestClanRecommentList([&](bool ok) { done = ok; }, 30);
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    ASSERT_EQ(list->GetItemCount(), 1);
    done.reset();
    server->DropOnNext("recommend_team_req");
    list->RequestClanRecommentList([&](bool ok) { done = ok; }, 30);
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }, 4000));
    EXPECT_FALSE(*done);
    EXPECT_EQ(list->GetItemCount(), 1);
}

// Replies with missing fields, repeated clans or thousands of rows: each clan once, in bounds.
TEST_F(ClanCardLists, AReplyWithRepeatedOrMissingFieldsShowsEachClanOnceAndAtMostTheCap) {
    struct Case {
        const char* name;
        nlohmann::ordered_json rows;
        std::size_t shown;
    };
    nlohmann::ordered_json many = nlohmann::ordered_json::array();
    for (int i = 0; i < 5000; ++i) many.push_back({{"team_id", "t" + std::to_string(i)}, {"name", "n"}});
    const Case cases[] = {
        {"repeated ids", {{{"team_id", "a"}, {"name", "A"}}, {{"team_id", "a"}, {"name", "again"}}, {{"team_id", "b"}}}, 2},
        {"missing fields", {nlohmann::ordered_json::object(), {{"name", "no id"}}}, 1},
        {"bulk", many, CardScrollRect::MaxCards},
    };
    for (const auto& c : cases) {
        auto reply = std::make_shared<Clan::Proto::ClanGetRecommendListResp>();
        reply->ReadJson(nlohmann::ordered_json{{"action", "recommend_team_resp"}, {"isok", true}, {"team_list_info", c.rows}});
        const auto cards = CardScrollRect::JoinCardsOf(reply.get(), 30);
        EXPECT_EQ(cards.size(), c.shown) << c.name;
    }
}

TEST_F(ClanCardLists, TheRankingEndsWithTheOwnClanAt101ShownAsHundredPlusAndAnEmptyIdAppendsNothing) {
    LogIn("u-ranker");
    ASSERT_TRUE(Call([](auto cb) { Clan::ClanAPI::CreateClan("Mine", "", 1, 0, true, 10, cb); }).IsOk());
    auto* list = View<CardScrollRect>("RankList");
    auto rank = [&](const std::string& clanId) {
        std::optional<bool> done;
        list->RequestClanRanking(clanId, [&](bool ok) { done = ok; });
        EXPECT_TRUE(StepUntil([&] { return done.has_value(); }));
        return done.value_or(false);
    };
    // Asked for with another clan's id, the ranking does not hold "it": the own clan comes below.
    ASSERT_TRUE(rank("not-ranked"));
    ASSERT_EQ(list->GetItemCount(), 2);
    const auto own = std::static_pointer_cast<ClanScroll::ClanRankCardData>(list->CardAt(1));
    EXPECT_EQ(own->rank, 101);
    EXPECT_TRUE(own->isSelf);
    EXPECT_EQ(own->name, "Mine");
    const auto cells = Cells(*list);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(TextOf(cells[1], "rankNumText"), "100+");
    EXPECT_FLOAT_EQ(cells[1]->FindChild("rankNumText")->transform().localScale().x, 0.8f);
    EXPECT_TRUE(Shown(cells[1], "selfCardbackgroud"));
    EXPECT_TRUE(Shown(cells[0], "rankMedal"));
    EXPECT_FALSE(Shown(cells[0], "rankNumText"));
    // The own clan is in the ranking: marked there, nothing appended; no id: nothing is self.
    ASSERT_TRUE(rank(server->ClanOf("u-ranker")));
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_TRUE(std::static_pointer_cast<ClanScroll::ClanRankCardData>(list->CardAt(0))->isSelf);
    ASSERT_TRUE(rank(""));
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_FALSE(std::static_pointer_cast<ClanScroll::ClanRankCardData>(list->CardAt(0))->isSelf);
}

TEST_F(ClanCardLists, ARankCardRemembersItsNumberScaleAcrossHundredPlus) {
    auto* list = View<CardScrollRect>("RankList");
    list->UpdateContents({});
    auto* cell = list->CellTemplate()->GetComponent<ClanScroll::ClanRankCardCell>();
    platform::Transform& number = cell->gameObject()->FindChild("rankNumText")->transform();
    number.SetLocalScale({1.2f, 1.2f, 1.2f});
    for (const auto& [rank, text, scale] : {std::tuple{57, "57", 1.2f}, {150, "100+", 0.8f}, {57, "57", 1.2f}}) {
        ClanScroll::ClanRankCardData data;
        data.rank = rank;
        cell->Render(data);
        EXPECT_EQ(TextOf(cell->gameObject(), "rankNumText"), text);
        EXPECT_FLOAT_EQ(number.localScale().x, scale) << rank;
    }
    // Logged out, the member limit reads 30.
    EXPECT_EQ(TextOf(cell->gameObject(), "memberCountText"), "<color=#B24808>0</color>/30");
}

TEST_F(ClanCardLists, MemberCardsOpenTheLeadersPopUpOnlyWhereAllowedAndEachActionFiresOncePerTap) {
    auto peer = LeadWithAMate();
    auto* list = View<CardScrollRect>("MemberList");
    list->OnSelectListener([](const std::string& id) { return id == "u-mate"; });
    std::vector<std::string> kicked;
    list->OnMemberKickListener([&](const std::string& id, const std::string&) { kicked.push_back(id); });
    ASSERT_TRUE(list->UpdateMemberList());
    engine->step(FrameTime);  // the cells start and listen to their buttons
    const auto cells = Cells(*list);
    ASSERT_EQ(cells.size(), 2u);
    platform::GameObject* self = TextOf(cells[0], "playerNameText") == "name-u-lead" ? cells[0] : cells[1];
    platform::GameObject* mate = self == cells[0] ? cells[1] : cells[0];
    EXPECT_FALSE(self->FindChild("btnSelect")->GetComponent<platform::Button>()->interactable());
    Tap(self, "btnSelect");
    EXPECT_FALSE(Shown(self, "memberPop"));

    for (int open = 0; open < 3; ++open) {
        Tap(mate, "btnSelect");  // opens
        ASSERT_TRUE(Shown(mate, "memberPop"));
        if (open < 2) Tap(mate, "btnSelect");  // closes again
    }
    Tap(mate, "memberPop/btnKickout");
    EXPECT_EQ(kicked, std::vector<std::string>{"u-mate"});
    EXPECT_EQ(list->Context().PopMemberId, std::optional<std::string>(""));
    Advance(0.2f, FrameTime);  // the pop-up's "out" hides it
    EXPECT_FALSE(Shown(mate, "memberPop"));
    // A press on the list's background closes an open pop-up.
    Tap(mate, "btnSelect");
    platform::PointerEventData press;
    list->OnPointerDown(press);
    Advance(0.2f, FrameTime);
    EXPECT_FALSE(Shown(mate, "memberPop"));
}

// The pop-up grows in when it opens and shrinks out before it hides; closed without animation
// (its cell leaves the view) it hides at once.
TEST_F(ClanCardLists, TheMemberPopUpPlaysInWhenItOpensAndHidesAtTheEndOfOut) {
    auto peer = LeadWithAMate();
    auto* list = View<CardScrollRect>("MemberList");
    list->OnSelectListener([](const std::string& id) { return id == "u-mate"; });
    ASSERT_TRUE(list->UpdateMemberList());
    engine->step(FrameTime);
    const auto cells = Cells(*list);
    ASSERT_EQ(cells.size(), 2u);
    platform::GameObject* mate = TextOf(cells[0], "playerNameText") == "name-u-mate" ? cells[0] : cells[1];
    auto* cell = mate->GetComponent<ClanScroll::ClanMemberCardCell>();
    const platform::GameObject* pop = mate->FindChild("memberPop");
    auto scale = [pop] { return pop->transform().localScale().x; };

    Tap(mate, "btnSelect");
    EXPECT_TRUE(cell->IsPopOpen());
    EXPECT_LT(scale(), 0.5f);  // "in" starts small
    Advance(0.25f, FrameTime);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    Tap(mate, "btnSelect");  // closes with "out"
    EXPECT_FALSE(cell->IsPopOpen());
    engine->step(FrameTime);
    EXPECT_TRUE(Shown(mate, "memberPop"));
    EXPECT_LT(scale(), 1.0f);
    Advance(0.2f, FrameTime);
    EXPECT_FALSE(Shown(mate, "memberPop"));

    Tap(mate, "btnSelect");
    ASSERT_TRUE(Shown(mate, "memberPop"));
    cell->ClosePop(false);
    EXPECT_FALSE(Shown(mate, "memberPop"));
}

}  // namespace
