/*
 * Tests two ranking views: a card view that pins the player's own card while the own row is out of
 * sight, and a medal list with promotion and demotion zones and a moving row. Cards and Medals
 * build each view inactive, set its fields by child path and then switch it on. Tests hand in
 * rows, step frames so that cells are bound and animations advance, and look up cells by place,
 * because cells are recycled and do not stay with a row. Places count from 1 and row indices from
 * 0, so place 57 is index 56. The later tests cover reading ranking files and very large,
 * single-row and empty lists.
 */
#include "ListTestSupport.h"

#include "platform/ui/RectMask.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/Scroller.h"
#include "ui/LogCapture.h"
#include "ui/lists/rank/ItemCard.h"
#include "ui/lists/rank/MedalScrollRect.h"
#include "ui/lists/rank/RankCardScrollView.h"

#include <fmt/format.h>

namespace lists_test {
namespace {

using TournamentScroll::MedalRankingCardItem;
using TournamentScroll::MedalScrollRect;
using TournamentScroll::RankingItemData;
using TournamentScroll::RankingNewItemData;
using TournamentScroll::Medal::ItemCard;
using TournamentScroll::Medal::RankCardScrollView;

// Makes rows for places 1 to count, already in order, with boxes for the first three. A selfRank
// of 0 matches no place, so no row is the player's own.
std::vector<std::shared_ptr<RankingNewItemData>> CardRows(int count, int selfRank) {
    std::vector<std::shared_ptr<RankingNewItemData>> rows;
    for (int i = 1; i <= count; ++i) {
        auto row = std::make_shared<RankingNewItemData>();
        row->ranking = i;
        row->nickName = fmt::format("player {0}", i);
        row->score = 1000 - i;
        row->isSelf = i == selfRank;
        row->hasBox = i <= 3;
        rows.push_back(row);
    }
    return rows;
}

// Place 2 alone has a box, which the box tap test relies on.
std::vector<std::shared_ptr<RankingItemData>> MedalRows(int count) {
    std::vector<std::shared_ptr<RankingItemData>> rows;
    for (int i = 1; i <= count; ++i) {
        auto row = std::make_shared<RankingItemData>();
        row->ranking = i;
        row->nickName = fmt::format("player {0}", i);
        row->hasBox = i == 2;
        rows.push_back(row);
    }
    return rows;
}

// Builds the two views and finds what they currently show. The finders return null for a place
// that is in no cell, so a test has to scroll there and step a frame first.
class RankListsTest : public ListTest {
protected:
    // IsUserLogin is static and would outlive the test that set it, so it is cleared here and the
    // next test starts without a login check.
    ~RankListsTest() override { ItemCard::IsUserLogin = nullptr; }

    // A 300 x 200 card view of 50-pixel cards: four fill it.
    RankCardScrollView* Cards(bool rewardView = false) {
        GameObject* view = Box("cards", 200, 150, 300, 200);
        // The view stays inactive until its components have their fields, so none of them becomes
        // active half configured.
        view->SetActive(false);
        GameObject* port = GameObject::Create("Viewport", view);
        Stretch(port);
        GameObject* card = Child(view, "Card", 0, 50);
        // Anchored across its parent with a width delta of 0, the card is as wide as the
        // container. That makes the slide-in distance 300.
        platform::RectOf(*card).SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        card->SetActive(false);
        Label(card, "Name");
        Label(card, "Rank");
        Label(card, "Score");
        Child(card, "Medal", 30, 30);
        GameObject* clan = GameObject::Create("ClanBox", card);
        Child(clan, "Icon", 20, 20);
        Label(clan, "ClanName");
        ButtonOn(card, "Head");
        Child(card, "Box", 30, 30);
        ButtonOn(card, "BoxBtn");
        Label(card, "NoBox");
        GameObject* bubble = Child(card, "ViewTeam", 80, 40);
        Child(bubble, "Qipao", 80, 40);
        ButtonOn(bubble, "Go");
        // Each value is a path from the object that carries the component, with a slash for a
        // nested child.
        Configured<ItemCard>(card, {{"playerName", "Name"}, {"rankNumText", "Rank"}, {"score", "Score"}, {"medal", "Medal"},
                                    {"clanIcon", "ClanBox/Icon"}, {"clanName", "ClanBox/ClanName"}, {"playIconClick", "Head"},
                                    {"box", "Box"}, {"btnBoxClick", "BoxBtn"}, {"noBoxText", "NoBox"}, {"viewTeam", "ViewTeam"},
                                    {"qipao", "ViewTeam/Qipao"}, {"viewTeamClick", "ViewTeam/Go"}});
        // The scroller is added first because the "scroller" field below points at this same
        // object with ".".
        view->AddComponent<platform::Scroller>();
        auto* cards = Configured<RankCardScrollView>(view, {{"cardTemplate", "Card"}, {"cellContainer", "Viewport"}, {"scroller", "."},
                                                            {"cellSize", 50}, {"viewportSize", 200}, {"IsRewardView", rewardView}});
        view->SetActive(true);
        return cards;
    }
    static ItemCard* CardShowing(RankCardScrollView& view, int32_t ranking) {
        // A cell may still hold the data of a row it showed before, so a negative Index rules it
        // out before the place is compared.
        for (const auto& cell : view.cells()) {
            auto* card = dynamic_cast<ItemCard*>(cell.Get());
            if (card && card->Index >= 0 && card->rankingNewItemData && card->rankingNewItemData->ranking == ranking) return card;
        }
        return nullptr;
    }
    static bool PinnedShown(const RankCardScrollView& view) {
        // The pinned card is made on a frame, not with the view. Before that there is none, which
        // counts as not shown.
        return view.selfCard() && view.selfCard()->activeSelf();
    }

    // A 300 x 200 ranking list of 40-pixel rows; the promotion zone's rows are 70 high, the
    // demotion zone's 60.
    MedalScrollRect* Medals() {
        GameObject* view = Box("medals", 200, 150, 300, 200);
        view->SetActive(false);
        view->AddComponent<platform::RectMask>();
        auto* scroll = view->AddComponent<platform::ScrollRect>();
        GameObject* content = GameObject::Create("Content", view);
        scroll->SetContent(&platform::RectOf(*content));
        for (auto [name, height] : {std::pair{"Promote", 70.0f}, std::pair{"Demote", 60.0f}}) {
            platform::RectTransform& zone = platform::RectOf(*Child(content, name, 0, height));
            // With anchors and pivot at the top edge, a zone's position is measured down from the
            // content's top, and a greater height extends it downwards without moving its top.
            zone.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            zone.SetPivot({0.5f, 1.0f});
        }
        GameObject* item = Child(view, "Item", 300, 40);
        item->SetActive(false);
        // The scale starts at 1.25 rather than 1, so a test can tell a scale that was kept from
        // one that was reset.
        Label(item, "Rank")->transform().SetLocalScale({1.25f, 1.25f, 1.25f});
        Label(item, "Name");
        Child(item, "Medal", 30, 30);
        Child(item, "Box", 30, 30);
        ButtonOn(item, "BoxBtn");
        Configured<MedalRankingCardItem>(item, {{"rankNumText", "Rank"}, {"playerNameText", "Name"}, {"rankMedal", "Medal"},
                                                {"boxImage", "Box"}, {"btnClickBox", "BoxBtn"}, {"boxPreviewSlot", "Box"}});
        // The recycling list goes on before MedalScrollRect, which scrolls and counts its cells
        // through it.
        view->AddComponent<platform::RecyclingListView>();
        auto* medals = Configured<MedalScrollRect>(
            view, {{"itemTemplate", "Item"}, {"promoteZone", "Content/Promote"}, {"demoteZone", "Content/Demote"}});
        view->SetActive(true);
        return medals;
    }
    static MedalRankingCardItem* ItemShowing(const MedalScrollRect& medals, int32_t ranking) {
        // Empty references and cells with a negative index are passed over, as they show no row at
        // the moment.
        for (const auto& ref : medals.items())
            if (ref && ref->itemIndex() >= 0 && ref->CurItemRanking() == ranking) return ref.Get();
        return nullptr;
    }
    // Rows below the content that are neither the list's cells nor the two zones.
    static int32_t StrayRows(const MedalScrollRect& medals) {
        GameObject& content = *medals.list()->content()->gameObject();
        int32_t live = 0;
        // A destroyed object can still be among the children, so it is not counted. The 2 taken
        // off below are the promotion and demotion zones.
        for (size_t i = 0; i < content.childCount(); ++i) live += content.GetChild(i)->IsDestroyed() ? 0 : 1;
        return live - medals.list()->createdCellCount() - 2;
    }
};

// Rows handed in before the first frame: the four cards in view slide in 0.048 s apart, each
// over 0.128 s, and the pinned card follows after 4 x 0.048 = 0.192 s.
TEST_F(RankListsTest, CardsSlideInOneAfterAnotherAndThePinnedCardLast) {
    RankCardScrollView* view = Cards();
    view->UpdateData(CardRows(60, 57));
    GameObject* container = view->cellContainer();
    const auto x = [container](size_t i) { return platform::RectOf(*container->GetChild(i)).anchoredPosition().x; };
    EXPECT_FLOAT_EQ(x(0), 300.0f) << "cards start a container's width to the right";
    // The first card has no delay and is moving, while the second still waits for 0.048 s to pass.
    Steps(2);  // 0.033 s
    EXPECT_LT(x(0), 300.0f);
    EXPECT_FLOAT_EQ(x(1), 300.0f);
    // Now past 0.048 s, where the second card starts, and short of 0.096 s, where the third does.
    Steps(2);  // 0.067 s
    EXPECT_LT(x(1), 300.0f);
    EXPECT_FLOAT_EQ(x(2), 300.0f);
    // Past 0.096 s and short of 0.144 s, so the third card moves and the fourth does not.
    Steps(2);  // 0.1 s
    EXPECT_LT(x(2), 300.0f);
    EXPECT_FLOAT_EQ(x(3), 300.0f);
    EXPECT_FLOAT_EQ(view->finalItemDelay, 0.192f);
    ASSERT_NE(view->selfCard(), nullptr);
    const auto pinnedX = [view] { return platform::RectOf(*view->selfCard()).anchoredPosition().x; };
    Steps(5);  // the pinned card, made at the first frame, has waited 0.167 s
    EXPECT_FLOAT_EQ(pinnedX(), 300.0f);
    // The pinned card needs 0.192 s of waiting and 0.128 s of sliding, 0.32 s in all. By now it
    // has had about 0.5 s.
    Steps(20);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(x(i), 0.0f);
    EXPECT_FLOAT_EQ(pinnedX(), 0.0f);
    EXPECT_FLOAT_EQ(platform::RectOf(*view->selfCard()).anchoredPosition().y, 25.0f - 200.0f - 20.0f);
}

TEST_F(RankListsTest, PinnedCardShowsWhileTheOwnRowIsBelowTheCardsInView) {
    RankCardScrollView* view = Cards();
    view->UpdateData(CardRows(60, 57));
    Steps(2);  // the cards count themselves in, then the view looks
    auto* scroller = view->GetComponent<platform::Scroller>();
    EXPECT_EQ(view->showMaxCount, 4);
    EXPECT_TRUE(PinnedShown(*view)) << "four rows in cells fill the view, the player's 57 below them";
    // The position counts in rows. From 2.5 the view reaches down to 6.5, so it cuts through
    // indices 2 to 6: five cells, places 3 to 7.
    scroller->SetPosition(2.5f);
    Steps(2);
    EXPECT_EQ(view->rankList.size(), 5u);
    EXPECT_TRUE(PinnedShown(*view)) << "rows up to 7 in cells";
    EXPECT_EQ(view->selfCard()->GetComponent<ItemCard>()->rankingNewItemData->ranking, 57);

    // Once the own row is in a cell, its position decides: at the top of the view the pinned
    // card goes; at the bottom edge, below (50 - 200) / 2 - 20 = -95, it comes back.
    scroller->SetPosition(56.0f);
    Steps(2);
    ASSERT_NE(CardShowing(*view, 57), nullptr);
    EXPECT_FALSE(PinnedShown(*view));
    // The own row now starts 3.5 rows, or 175, below the view's top. Its centre is at 200, which
    // is 100 below the middle of the view and past the -95 limit.
    scroller->SetPosition(52.5f);
    Steps(2);
    ASSERT_NE(CardShowing(*view, 57), nullptr);
    EXPECT_FLOAT_EQ(platform::RectOf(*CardShowing(*view, 57)->gameObject()).anchoredPosition().y, -100.0f);
    EXPECT_TRUE(PinnedShown(*view));
}

TEST_F(RankListsTest, ARewardViewNeverShowsThePinnedCard) {
    RankCardScrollView* view = Cards(true);
    view->UpdateData(CardRows(60, 57));
    Steps(1);
    // In an ordinary view this position shows the pinned card for the same rows.
    view->GetComponent<platform::Scroller>()->SetPosition(2.5f);
    Steps(2);
    // Asking for the card directly must not get round the reward view's setting either.
    view->CloseSelfCard(-150.0f);
    Steps(1);
    EXPECT_FALSE(PinnedShown(*view));
}

// Names and clans come from other players: shown as typed, cut when huge. The bubble opens only
// on a clan member's card while the player is logged in, and leads to the clan once.
TEST_F(RankListsTest, CardsShowOtherPlayersTextsPlainAndOpenTheClanBubbleOnlyForClanMembers) {
    RankCardScrollView* view = Cards();
    // There is no own row here, so no pinned card plays a part. The rows are changed before the
    // view receives them.
    auto rows = CardRows(3, 0);
    rows[0]->nickName = "<color=#ff0000>Eve</color>";
    rows[1]->nickName = std::string(10000, 'x');
    rows[2]->clanId = "c9";
    rows[2]->clanName = "<b>Nine</b>";
    view->UpdateData(rows);
    std::vector<std::string> selected;
    std::vector<int32_t> boxes;
    view->SetOnPlayerIconListener([&selected](const std::string& clan) { selected.push_back(clan); });
    view->SetOnBoxClickListener([&boxes](int32_t ranking, GameObject* node) {
        boxes.push_back(ranking);
        EXPECT_EQ(node->name(), "Box");
    });
    // Cards are bound to their rows on a frame, so they can be looked up only after stepping.
    Steps(2);
    ItemCard* eve = CardShowing(*view, 1);
    ItemCard* longName = CardShowing(*view, 2);
    ItemCard* member = CardShowing(*view, 3);
    ASSERT_TRUE(eve && longName && member);
    EXPECT_FALSE(eve->playerName()->supportRichText());
    EXPECT_EQ(eve->playerName()->text(), "<color=#ff0000>Eve</color>");
    // Of the 10,000 characters 40 remain, followed by a single ellipsis character.
    EXPECT_EQ(longName->playerName()->text(), std::string(40, 'x') + "\u2026");
    EXPECT_FALSE(member->clanName()->supportRichText());

    ItemCard::IsUserLogin = [] { return true; };
    EXPECT_FALSE(eve->gameObject()->FindChild("ClanBox")->activeSelf());
    EXPECT_FALSE(eve->playIconClick()->interactable());
    // The button is not interactable, so the method is called directly to show that it checks for
    // a clan itself.
    eve->OpenBubble();
    EXPECT_FALSE(eve->viewTeam()->activeSelf()) << "no clan, no bubble";

    EXPECT_TRUE(member->playIconClick()->interactable());
    member->playIconClick()->onClick.Invoke();
    ASSERT_TRUE(member->viewTeam()->activeSelf());
    // Opening moves the bubble from the card to the head button that was tapped.
    EXPECT_EQ(member->viewTeam()->parent(), member->playIconClick()->gameObject());
    member->viewTeamClick()->onClick.Invoke();
    // The listener gets the clan's id, not its name, and exactly one call. The tap also closes the
    // bubble.
    EXPECT_EQ(selected, (std::vector<std::string>{"c9"}));
    EXPECT_FALSE(member->viewTeam()->activeSelf());

    // The card is not given its row again, so this shows that the login is asked when the bubble
    // opens and is not stored with the card.
    ItemCard::IsUserLogin = [] { return false; };
    member->OpenBubble();
    EXPECT_FALSE(member->viewTeam()->activeSelf()) << "logged out, the bubble stays shut";

    eve->btnBoxClick()->onClick.Invoke();
    EXPECT_EQ(boxes, (std::vector<int32_t>{1}));
}

TEST_F(RankListsTest, PlacesAboveAHundredReadHundredPlusAtFourFifthsScale) {
    MedalScrollRect* medals = Medals();
    medals->UpdateRankingItems(MedalRows(105));
    Steps(1);
    // ScrollTo takes an index, so 99 puts place 100 at the top and 101 right below it.
    medals->ScrollTo(99);
    Steps(1);
    MedalRankingCardItem* hundred = ItemShowing(*medals, 100);
    MedalRankingCardItem* beyond = ItemShowing(*medals, 101);
    ASSERT_TRUE(hundred && beyond);
    EXPECT_EQ(hundred->rankNumText()->text(), "100");
    // Place 100 still keeps the template's scale. Beyond it the scale is set to 0.8 itself, not to
    // 0.8 times 1.25, which would be 1.
    EXPECT_FLOAT_EQ(hundred->rankNumText()->transform().localScale().x, 1.25f);
    EXPECT_EQ(beyond->rankNumText()->text(), "100+");
    EXPECT_FLOAT_EQ(beyond->rankNumText()->transform().localScale().y, 0.8f);
    const float top = medals->list()->scrollPosition();
    // With 105 rows the last index is 104, so 105 is the first one past the end.
    medals->ScrollTo(105);
    medals->ScrollTo(-1);
    EXPECT_FLOAT_EQ(medals->list()->scrollPosition(), top) << "indices outside the rows do nothing";
}

TEST_F(RankListsTest, ThePromotionZoneCoversTheRowsDownToItsPlaceAndABadPlaceStagesNone) {
    MedalScrollRect* medals = Medals();
    medals->UpdateRankingItems(MedalRows(10));
    Steps(1);
    medals->SetStagePromoteZone(3);
    platform::RectTransform* zone = medals->promoteZone();
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_EQ(medals->PromoteItemRanking(), 3);
    // The zone covers places 1 and 2 at 40 each and place 3 at the zone's own height of 70, 150 in
    // all.
    EXPECT_FLOAT_EQ(zone->size().y, 2 * 40.0f + 70.0f);
    EXPECT_FLOAT_EQ(platform::RectOf(*ItemShowing(*medals, 3)->gameObject()).size().y, 70.0f);
    // The offset is what the taller row adds to the list: 70 - 40 = 30.
    EXPECT_FLOAT_EQ(medals->PromoteZoneHeightOffset(), 30.0f);
    medals->SetStagePromoteZone(50);
    EXPECT_EQ(medals->PromoteItemRanking(), 10) << "a place past the rows attaches to the last row";

    // A place of 0 or less, or no rows at all, read the row at index -1.
    for (int32_t place : {0, -2}) {
        medals->SetStagePromoteZone(place);
        EXPECT_EQ(medals->PromoteItemRanking(), -1) << place;
        EXPECT_FALSE(zone->gameObject()->activeSelf()) << place;
    }
    // A valid zone is staged first, so there is something for the empty list to take back.
    medals->SetStagePromoteZone(3);
    medals->UpdateRankingItems({});
    medals->SetStagePromoteZone(3);
    EXPECT_EQ(medals->PromoteItemRanking(), -1);
    EXPECT_FALSE(zone->gameObject()->activeSelf());
}

TEST_F(RankListsTest, TheDemotionZoneMovesDownFromWhereItStandsAndNeverFromTheFirstPlace) {
    MedalScrollRect* medals = Medals();
    medals->UpdateRankingItems(MedalRows(10));
    Steps(1);
    platform::RectTransform* zone = medals->demoteZone();
    medals->SetStageDemoteZone(20, false);
    EXPECT_FALSE(zone->gameObject()->activeSelf()) << "a place past the rows stages nothing";
    // At place 8 the zone hangs below row 7 (index 6, top 240): 40 + 240 down, 20 more for
    // the promotion zone's taller row.
    const float start = zone->anchoredPosition().y;
    medals->SetStageDemoteZone(8, true);
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    // The zone is attached to the row above it, so place 8 reports 7.
    EXPECT_EQ(medals->DemoteItemRanking(), 7);
    EXPECT_FLOAT_EQ(zone->anchoredPosition().y, start - 300.0f);
    // Row 7 is out of view and keeps the default height until it is shown.
    EXPECT_FLOAT_EQ(zone->size().y, 10 * 40.0f - 280.0f);
    medals->SetStageDemoteZone(8, true);
    EXPECT_FLOAT_EQ(zone->anchoredPosition().y, start - 600.0f) << "staging again moves it again";

    // A demotion zone at the first place would hang below the row at index -1.
    MedalScrollRect* fresh = Medals();
    // The first list's zone is already active and moved. A second list shows that place 1 leaves a
    // hidden zone hidden.
    fresh->UpdateRankingItems(MedalRows(10));
    Steps(1);
    fresh->SetStageDemoteZone(1, false);
    EXPECT_EQ(fresh->DemoteItemRanking(), -1);
    EXPECT_FALSE(fresh->demoteZone()->gameObject()->activeSelf());
}

// Every move left its copy of the row behind; one moving row at a time now, gone with new rows.
TEST_F(RankListsTest, MovingARowLeavesOneCopyAndScrollsToThePlace) {
    MedalScrollRect* medals = Medals();
    medals->UpdateRankingItems(MedalRows(30));
    Steps(1);
    // Three moves start without a frame between them, twice for the same row and once for another.
    // Each has to replace the copy made by the one before.
    medals->MoveItemTo(2, 20, 0.5f);
    medals->MoveItemTo(2, 20, 0.5f);
    medals->MoveItemTo(3, 20, 0.5f);
    // The frame lets the replaced copies go and leaves the last one.
    Steps(1);
    EXPECT_EQ(StrayRows(*medals), 1);
    Steps(40);
    // Place 20 is index 19, so its row starts 19 x 40 = 760 down. The 30 rows allow scrolling to
    // 1200 - 200 = 1000, so the end of the list does not cut this short.
    EXPECT_FLOAT_EQ(medals->list()->scrollPosition(), 19 * 40.0f);
    ASSERT_NE(medals->movingCopy(), nullptr);
    // The copy is a child of the content, which scrolls up by 760. Staying at the view's top means
    // sitting 760 down in the content.
    EXPECT_FLOAT_EQ(platform::RectOf(*medals->movingCopy()).offsetMax().y, -19 * 40.0f) << "the copy stays at the view's top";
    medals->MoveItemTo(999, 1, 0.1f);
    Steps(10);
    EXPECT_FLOAT_EQ(medals->list()->scrollPosition(), 19 * 40.0f) << "no row shows place 999";
    // New rows take the copy away as well, and the frame after it lets the destroyed object go
    // before the count.
    medals->UpdateRankingItems(MedalRows(30));
    Steps(1);
    EXPECT_EQ(StrayRows(*medals), 0);
}

TEST_F(RankListsTest, RowsShowNamesPlainAndBoxTapsReportThePlace) {
    MedalScrollRect* medals = Medals();
    auto rows = MedalRows(5);
    // Set before the rows are handed in, so the name is there when the cell is first bound.
    rows[0]->nickName = "<size=90>Huge</size>";
    medals->UpdateRankingItems(rows);
    std::vector<int32_t> taps;
    medals->OnBoxClickListener = [&taps](int32_t ranking, float, float, float) { taps.push_back(ranking); };
    Steps(1);
    EXPECT_FALSE(ItemShowing(*medals, 1)->playerNameText()->supportRichText());
    EXPECT_EQ(ItemShowing(*medals, 1)->playerNameText()->text(), "<size=90>Huge</size>");
    // The handler is called on a row without a box too, so the handler itself has to check for
    // one.
    for (int32_t ranking : {1, 2}) ItemShowing(*medals, ranking)->OnBoxClicked();
    EXPECT_EQ(taps, (std::vector<int32_t>{2})) << "only the row with a box";
}

// Ranking files: what is valid shows, each problem is one warning, nothing is thrown.
TEST_F(RankListsTest, RankingFilesKeepTheValidRowsInPlaceOrder) {
    // Rows come back sorted by place: 2 before 1 in the file reads as 1, 2. A wrong optional field
    // loses just that field, while a row without a usable place is dropped, whether the place is
    // missing, below 1 or too large for 32 bits. Of two rows with the same place one is kept.
    const struct {
        const char* text;
        std::vector<int32_t> places;
        const char* warning;
    } cases[] = {
        {"not json", {}, "not a {\"players\": [...]} object"},
        {R"({"players": 5})", {}, "not a {\"players\": [...]} object"},
        {R"({"players": [{"ranking": 2}, {"ranking": 1, "nickName": 5}]})", {1, 2}, "\"nickName\" is not a text"},
        {R"({"players": [{"ranking": -3}, {"nickName": "x"}, {"ranking": 4}]})", {4}, "no place of 1 or more"},
        {R"({"players": [{"ranking": 1}, {"ranking": 1, "nickName": "again"}]})", {1}, "listed twice"},
        {R"({"players": ["row", {"ranking": 9999999999}]})", {}, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so a warning from an earlier text cannot satisfy a later
        // one.
        LogCapture log;
        std::vector<int32_t> places;
        for (const auto& row : RankingItemData::ReadList(c.text)) places.push_back(row->ranking);
        EXPECT_EQ(places, c.places);
        EXPECT_TRUE(log.Contains(c.warning));
    }
    LogCapture log;
    // The icon id is a text where a number belongs. The row and its clan id stay, and a warning
    // names the field.
    const auto rows = RankingNewItemData::ReadList(R"({"players": [{"ranking": 1, "clanId": "c", "clanIconId": "x"}]})");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->clanId, "c");
    EXPECT_TRUE(log.Contains("\"clanIconId\" is not a whole number"));
}

// A list of 100,000 rows keeps a screenful of items; one row and none work as well.
TEST_F(RankListsTest, HugeSingleAndEmptyRankingsShowWithAScreenfulOfItems) {
    std::string text = R"({"players": [)";
    // Doubled braces stand for single ones in the format string. The comma goes before each row
    // but the first, which keeps the JSON free of a trailing one.
    for (int i = 1; i <= 100000; ++i) text += fmt::format("{0}{{\"ranking\": {1}, \"nickName\": \"p{1}\"}}", i > 1 ? "," : "", i);
    text += "]}";
    const auto rows = RankingItemData::ReadList(text);
    ASSERT_EQ(rows.size(), 100000u);
    MedalScrollRect* medals = Medals();
    medals->UpdateRankingItems(rows);
    Steps(1);
    // Index 99990 is place 99991, close to the end of the list.
    medals->ScrollTo(99990);
    Steps(1);
    EXPECT_NE(ItemShowing(*medals, 99991), nullptr);
    // Five rows of 40 fill the 200-high view, so the limit leaves room for two spare cells,
    // however many rows there are.
    EXPECT_LE(medals->list()->createdCellCount(), 7);
    medals->SetStagePromoteZone(10);
    medals->SetStageDemoteZone(99000, true);
    EXPECT_EQ(medals->DemoteItemRanking(), 98999);

    medals->UpdateRankingItems(MedalRows(1));
    // With a single row, place 3 is past the end and the promotion zone falls back to the last
    // row, place 1. The demotion zone below has no such fallback and changes nothing.
    medals->SetStagePromoteZone(3);
    EXPECT_EQ(medals->PromoteItemRanking(), 1);
    medals->SetStageDemoteZone(2, false);
    EXPECT_EQ(medals->DemoteItemRanking(), 98999) << "one row has no second place: the zone stays as staged";
    // An empty list leaves no cell bound, though cells created earlier may remain for reuse.
    medals->UpdateRankingItems({});
    Steps(1);
    EXPECT_EQ(medals->list()->boundCellCount(), 0);

    RankCardScrollView* view = Cards();
    // Starting from an empty ranking, the card view has to cope with no rows and then still show a
    // single one.
    view->UpdateData({});
    Steps(2);
    view->UpdateData(CardRows(1, 1));
    Steps(2);
    EXPECT_NE(CardShowing(*view, 1), nullptr);
}

}  // namespace
}  // namespace lists_test
