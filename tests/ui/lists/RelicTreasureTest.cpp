/*
 * Builds a relic ranking and a free gift list out of plain objects, steps the engine and checks
 * what the rows then show. The fixture's helpers nest: a ranking holds a row template, an own card
 * and two separator lines, while small factories make the row data. The ranking gets a frame
 * before its data arrives, so that its components have started, and another where the result only
 * appears with a frame. The fixture's pointers refer to the ranking built last, unless a test
 * replaces them.
 */
#include "platform/ui/UITestSupport.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/UIToolkit.h"
#include "ui/lists/relic/FreeGiftScrollController.h"
#include "ui/lists/relic/RelicTreasureCell.h"
#include "ui/lists/relic/RelicTreasureItem.h"
#include "ui/lists/relic/RelicTreasureMainCell.h"
#include "ui/lists/relic/RelicTreasureScrollControl.h"

#include "ui/LogCapture.h"

namespace {

using platform::GameObject;
using platform::RectOf;
using namespace RelicTreasureSrcoll;

class RelicTreasureTest : public platform::UITest {
protected:
    RelicTreasureTest() {
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
    }
    GameObject* Label(const char* name, GameObject* parent) {
        GameObject* label = GameObject::Create(name, parent);
        label->AddComponent<platform::Text>();
        return label;
    }
    // A player row of 177 with its parts; the reward area is a button.
    GameObject* PlayerRow(GameObject* parent) {
        GameObject* row = Box("RelicTreasureMainCell", 0, 0, 300, 177, parent);
        for (const char* name : {"background", "backgroundSelf", "rankMedal", "playerIcon"}) Box(name, 0, 0, 40, 40, row);
        GameObject* medals = Box("tempRankMedal", 0, 0, 1, 1, row);
        for (const char* name : {"medal1st", "medal2st", "medal3st"}) Box(name, 0, 0, 1, 1, medals);
        for (const char* name : {"rankNum", "playername", "score"}) Label(name, row);
        GameObject* reward = Box("reward", 0, 0, 60, 60, row);
        reward->AddComponent<platform::Button>();
        Box("rewardIcon", 0, 0, 40, 40, row);
        Label("rewardCount", row);
        row->AddComponent<RelicTreasureMainCell>();
        return row;
    }
    // A 900-high ranking with rows of 177 and lines of 83.
    RelicTreasureScrollControl* Ranking() {
        GameObject* view = Box("ranking", 200, 150, 300, 900);
        view->AddComponent<platform::ScrollRect>()->SetContent(&RectOf(*GameObject::Create("content", view)));
        GameObject* cell = Box("cell", 0, 0, 300, 177, view);
        cell->AddComponent<RelicTreasureCell>();
        mainRow = PlayerRow(cell);
        // Each template is switched off once it is built, so that it does not show in the view
        // itself. The component lookups further down still work on inactive objects.
        cell->SetActive(false);
        GameObject* self = Box("self", 0, 0, 300, 177, view);
        PlayerRow(self);
        self->SetActive(false);
        GameObject* rewardLine = Box("reward_line", 0, 0, 300, 83, view);
        rewardLine->AddComponent<RelicTreasureRewardLineCell>();
        rewardLine->SetActive(false);
        GameObject* joinLine = Box("join_line", 0, 0, 300, 83, view);
        joinLine->AddComponent<RelicTreasureJoinLineCell>();
        joinLine->SetActive(false);
        rewardBg = Box("rewardBg", 0, 0, 100, 100);
        Box("chest", 0, 0, 50, 50, rewardBg);
        auto* list = view->AddComponent<platform::SizedCellList>();
        list->SetCellTemplate(cell);
        auto* control = view->AddComponent<RelicTreasureScrollControl>();
        control->selfCell = self;
        control->mainCell = &RectOf(*mainRow);
        control->rewardLineCell = &RectOf(*rewardLine);
        control->joinLineCell = &RectOf(*joinLine);
        control->rewardBg = rewardBg;
        cell->GetComponent<RelicTreasureCell>()->relicTreasureRewardLineCell = rewardLine->GetComponent<RelicTreasureRewardLineCell>();
        cell->GetComponent<RelicTreasureCell>()->relicTreasureJoinLineCell = joinLine->GetComponent<RelicTreasureJoinLineCell>();
        return control;
    }
    // Ranks up to 10 carry a reward and later ones an empty string. The score falls by one per
    // rank, from 999 for rank 1 to 980 for rank 20.
    static RelicTreasureCellData Player(int32_t rank, std::string name, bool self = false) {
        RelicTreasureCellData data;
        data.ranking = rank;
        data.playername = std::move(name);
        data.isSelf = self;
        data.score = 1000 - rank;
        data.hasReward = rank <= 10 ? "Gold_Coin=250" : "";
        return data;
    }
    static RelicTreasureCellData Line(int32_t type) {
        RelicTreasureCellData data;
        data.cellType = type;
        return data;
    }
    // The 20 players of a ranking with the reward line after 10 and the join line after 15.
    static std::vector<RelicTreasureCellData> Rows(int32_t selfRank) {
        // The lines shift the players after them: rank 10 is at index 9, the reward line at 10,
        // rank 11 at 11, rank 15 at 15, the join line at 16 and rank 20 at 21, which makes 22
        // rows. A selfRank outside 1 to 20 marks no row as the player's own.
        std::vector<RelicTreasureCellData> rows;
        for (int32_t rank = 1; rank <= 20; ++rank) {
            rows.push_back(Player(rank, "player " + std::to_string(rank), rank == selfRank));
            if (rank == 10) rows.push_back(Line(1));
            if (rank == 15) rows.push_back(Line(2));
        }
        return rows;
    }
    // The part and its Text are used unchecked, so the name must be that of a label in the row.
    static std::string TextOf(GameObject* row, const char* part) { return row->FindChild(part)->GetComponent<platform::Text>()->text(); }

    GameObject* mainRow = nullptr;
    GameObject* rewardBg = nullptr;
};

TEST_F(RelicTreasureTest, ThePinnedOwnCardShowsWhileTheOwnRowIsBelowTheView) {
    RelicTreasureScrollControl* control = Ranking();
    engine.step(kDt);  // start: the pinned card exists before the rows come
    control->UpdateData(Rows(12), 10, 5, 0);
    // Eleven players and one line lie above rank 12, so its row spans 2030 to 2207. Its bottom
    // meets the lower edge of the view at a scroll of 2207 - 900 = 1307; the threshold lies 11
    // before that, at 1296.
    EXPECT_FLOAT_EQ(control->showSelfMinHeight, 83 + 177 * 12 - 900 - 11);
    engine.step(kDt);
    GameObject* card = control->selfCard.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeSelf());
    // The card made before the own row came shows that row.
    GameObject* cardRow = card->FindChild("RelicTreasureMainCell");
    EXPECT_EQ(TextOf(cardRow, "playername"), "player 12");
    EXPECT_EQ(TextOf(cardRow, "rankNum"), "12");
    // A tap scrolls the own row into the middle of the view; the card goes.
    control->MiddleShowSelfCard();
    for (int i = 0; i < 100; ++i) engine.step(kDt);
    // Half the free height of the view is added to the threshold: 1296 + 361.5 = 1657.5. The exact
    // middle would be 2030 - 361.5 = 1668.5, so the 11 of the threshold is carried along.
    EXPECT_FLOAT_EQ(control->list()->scrollPosition(), 1296.0f + (900.0f - 177.0f) * 0.5f);
    EXPECT_FALSE(card->activeSelf());
    // The rows take their heights: players 177, lines 83.
    EXPECT_FLOAT_EQ(control->list()->ScrollPositionOf(11), 177.0f * 10 + 83.0f);
}

TEST_F(RelicTreasureTest, PlayerRowsShowRankRewardAndNameAsPlainText) {
    RelicTreasureScrollControl* control = Ranking();
    // This row replaces the one Ranking() left in mainRow, which sits in the switched-off cell
    // template, so the checks run on a row outside any inactive parent.
    mainRow = PlayerRow(Box("holder", 200, 150, 300, 200));
    auto* row = mainRow->GetComponent<RelicTreasureMainCell>();
    row->scrollControl = control;
    engine.step(kDt);
    auto* medal = mainRow->FindChild("rankMedal");
    struct Case {
        std::string reward;
        bool countShown;
        std::string count;
    };
    // The order of the cases matters. The first has an amount after the equals sign, which becomes
    // x250. The second keeps the reward area but hides the count, the third hides both, and
    // neither rewrites the text, so the old x250 is still read.
    for (const Case& c : {Case{"Gold_Coin=250", true, "x250"}, Case{"Gold_Coin", false, "x250"}, Case{"", false, "x250"}}) {
        RelicTreasureCellData data = Player(4, "<color=red>Mallory</color>");
        data.hasReward = c.reward;
        row->UpdataCardData(&data);
        EXPECT_EQ(mainRow->FindChild("reward")->activeSelf(), !c.reward.empty()) << c.reward;
        EXPECT_EQ(mainRow->FindChild("rewardCount")->activeSelf(), c.countShown) << c.reward;
        EXPECT_EQ(TextOf(mainRow, "rewardCount"), c.count) << c.reward;
    }
    EXPECT_FALSE(medal->activeSelf());
    EXPECT_EQ(TextOf(mainRow, "rankNum"), "4");
    const auto* name = mainRow->FindChild("playername")->GetComponent<platform::Text>();
    // With rich text on, the tags in a player's name would style it instead of being shown as
    // typed.
    EXPECT_FALSE(name->supportRichText());
    EXPECT_EQ(name->text(), "<color=red>Mallory</color>");
    // Rank 0 shows the medal (with its old picture) and writes 0 into the hidden number.
    RelicTreasureCellData zero = Player(0, "zero");
    row->UpdataCardData(&zero);
    EXPECT_TRUE(medal->activeSelf());
    EXPECT_EQ(TextOf(mainRow, "rankNum"), "0");
    row->UpdataCardData(nullptr);

    // A tap on the reward reaches the script with the reward's placement.
    platform::RectTransform* placed = nullptr;
    control->OnShowRewardTips = [&placed](platform::RectTransform* at) { placed = at; };
    engine.step(kDt);  // the reward area connects at start
    mainRow->FindChild("reward")->GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(placed, &RectOf(*mainRow->FindChild("reward")));
}

// The effect is read from the chest, a child of rewardBg, so the grey has to reach the children of
// the area. Clearing the flag must bring the material back to null, not just to another style.
TEST_F(RelicTreasureTest, SettingIsGrayGreysTheRewardAreaOnTheNextFrame) {
    RelicTreasureScrollControl* control = Ranking();
    engine.step(kDt);
    const auto* chest = rewardBg->FindChild("chest")->GetComponent<platform::Image>();
    EXPECT_EQ(chest->customMaterial(), nullptr);
    control->IsGray = true;
    engine.step(kDt);
    ASSERT_NE(chest->customMaterial(), nullptr);
    EXPECT_EQ(chest->customMaterial()->style(), "UI/Grey");
    control->IsGray = false;
    engine.step(kDt);
    EXPECT_EQ(chest->customMaterial(), nullptr);
}

// The number of cells must depend on the height of the view and not on the data: 900 / 177 is
// about 5.08, so six rows cover the view. The limit is an upper bound, which short rankings meet
// with fewer cells.
TEST_F(RelicTreasureTest, EmptyOneAndLargeRankingsKeepAScreenfulOfCells) {
    for (const int32_t players : {0, 1, 100000}) {
        RelicTreasureScrollControl* control = Ranking();
        engine.step(kDt);
        std::vector<RelicTreasureCellData> rows;
        for (int32_t rank = 1; rank <= players; ++rank) rows.push_back(Player(rank, "p"));
        control->UpdateData(rows, 10, 5, 0);
        // This is the middle of a long list: 8850000 for 100000 players, which a float still holds
        // exactly. For one player it is 88.5, although a single row of 177 leaves a 900-high view
        // nothing to scroll.
        control->list()->SetScrollPosition(177.0f * static_cast<float>(players) / 2.0f);
        engine.step(kDt);
        EXPECT_LE(control->list()->createdCellCount(), 7) << players;  // ceil(900 / 177) and one more
        EXPECT_EQ(control->list()->rowCount(), players);
        GameObject::Destroy(control->gameObject());
        engine.step(kDt);
    }
}

TEST_F(RelicTreasureTest, ADataFileThatIsNotJsonOrHasWrongTypesShowsWhatIsValid) {
    LogCapture log;
    EXPECT_TRUE(RelicTreasureCellData::ReadList("{broken").empty());
    EXPECT_TRUE(log.Contains("not a {\"rows\""));
    const std::string longName(10000, 'n');
    // Two of the four entries survive. The one with a string as its ranking and the null are
    // dropped, and the others keep their order, so rows[1] is the entry with ranking 3.
    const auto rows = RelicTreasureCellData::ReadList(R"({"rows": [{"ranking": 1, "playername": ")" + longName +
                                                      R"("}, {"ranking": "2"}, null, {"ranking": 3, "isSelf": true}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].playername, std::string(RelicTreasureCellData::MaxNameLength, 'n') + "...");
    EXPECT_TRUE(rows[1].isSelf);
    EXPECT_TRUE(log.Contains("wrong type"));
    EXPECT_TRUE(log.Contains("are cut"));
}

// Refresh() and UpdateCell() call the script at once, without a frame in between. Three cells of
// 100 fill the 300-high view, so of the payloads 0, 7, 14 up to 63 only the first three are handed
// over, and index 9, far below the view, has no cell to return.
TEST_F(RelicTreasureTest, FreeGiftCellsAreNamedAndFilledByTheScript) {
    GameObject* view = Box("gifts", 200, 150, 300, 300);
    view->AddComponent<platform::ScrollRect>()->SetContent(&RectOf(*GameObject::Create("content", view)));
    GameObject* cell = Box("cell", 0, 0, 300, 100, view);
    cell->AddComponent<FreeGiftScroll::FreeGiftCell>();
    cell->SetActive(false);
    view->AddComponent<platform::SizedCellList>()->SetCellTemplate(cell);
    auto* gifts = view->AddComponent<FreeGiftScroll::FreeGiftScrollController>();
    std::vector<int32_t> filled;
    // any_cast throws unless the payload holds exactly this type, so AddCell() and UpdateCell()
    // must be given int32_t values here.
    gifts->OnCellUpdate = [&filled](FreeGiftScroll::FreeGiftCell* c) { filled.push_back(std::any_cast<int32_t>(c->payload())); };
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(gifts->AddCell(i * 7, 300, 100), i);
    gifts->Refresh({});
    EXPECT_EQ(filled, (std::vector<int32_t>{0, 7, 14}));
    EXPECT_EQ(gifts->GetCellObj(2)->name(), "cell_2");
    gifts->UpdateCell(1, 99);
    EXPECT_EQ(filled.back(), 99);
    EXPECT_EQ(gifts->GetCell(9), nullptr);
}

}  // namespace
