/*
 * Tests the pass track from row data to the visible parts of its cells. Track builds a complete
 * view by hand, the tests add rows and call Refresh, and then they read back which parts are
 * active, how long the bars are and what the callbacks received. A cell shows its own main row or
 * borrows one of two rows shared through the cell template, and the row's type decides which.
 * Nothing is in a cell until Refresh has run, so the tests fetch cells after it. The last test
 * covers reading rows from JSON text.
 */
#include "platform/ui/UITestSupport.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/UIToolkit.h"
#include "ui/lists/pass/PassCell.h"
#include "ui/lists/pass/PassItemBonus.h"
#include "ui/lists/pass/PassItemMain.h"
#include "ui/lists/pass/PassItemTickets.h"
#include "ui/lists/pass/PassScrollController.h"

#include "ui/LogCapture.h"

namespace {

using platform::GameObject;
using platform::RectOf;
using namespace RazezevPassScroll;

// Holds the scene building and the small readers the tests share. Track has to run before the
// readers are of use, since they look at cells of the controller it returns.
class PassScrollTest : public platform::UITest {
protected:
    PassScrollTest() {
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
    }
    // Parts named after the item's fields: buttons, texts and images by their names.
    void Parts(GameObject* item, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const std::string n = name;
            // The match is on any part of the name and is case-sensitive. Text is tried first and
            // ends the turn, so a name with both words would become a text without a button.
            if (n.find("Text") != std::string::npos) {
                GameObject* label = GameObject::Create(name, item);
                RectOf(*label).SetSizeDelta({40, 40});
                label->AddComponent<platform::Text>();
                continue;
            }
            GameObject* part = Box(name, 0, 0, 40, 40, item);
            if (n.find("Button") != std::string::npos) part->AddComponent<platform::Button>();
        }
    }
    // A 300-high list whose cells hold a main row (100 high), with shared tickets and bonus rows.
    PassScrollController* Track() {
        // Parts are created before the item component that goes with them, so the component is
        // never added to an item that lacks them. The view is 300 high and a main row 100, so
        // three main rows fill it.
        GameObject* view = Box("track", 200, 150, 300, 300);
        auto* scroll = view->AddComponent<platform::ScrollRect>();
        scroll->SetContent(&RectOf(*GameObject::Create("content", view)));
        GameObject* cell = Box("cell", 0, 0, 300, 100, view);
        cell->AddComponent<PassCell>();
        GameObject* main = Box("PassItemMain", 0, 0, 300, 100, cell);
        Parts(main, {"FreeTagCanClaim", "FreeTagClaimed", "FreeItemSlot", "FreeBoxImage", "FreeItemIconImage", "FreeItemAmountText",
                     "FreeItemAmountInfiniteText", "FreeItemInfiniteSymbol", "FreeClaimButton", "FreeSelectButton",
                     "PassTagCanClaim", "PassTagClaimed", "PassItemSlot", "PassTagLock", "PassItemExclusiveIcon", "PassBoxImage",
                     "PassItemIconImage", "PassItemAmountText", "PassItemAmountInfiniteText", "PassItemInfiniteSymbol",
                     "PassClaimButton", "PassSelectButton", "ProgressTagComplete", "ProgressTagUnComplete", "ProgressTagFree",
                     "ProgressCompleteLevelText", "ProgressUnCompleteLevelText", "ProgressBarMask", "ProgressUnCompleteButton"});
        // The mask's height at this point is the full bar: the tests expect 80 for a complete
        // level and 40 for half of one.
        RectOf(*main->FindChild("ProgressBarMask")).SetSizeDelta({10, 80});
        main->AddComponent<PassItemMain>();
        cell->SetActive(false);
        // There is one tickets row and one bonus row for the whole track. Their heights, 60 and
        // 140, differ from the main row's 100, so a test can tell from a row's height which of
        // them it took.
        GameObject* tickets = Box("tickets", 0, 0, 300, 60, view);
        Parts(tickets, {"PassTicketButton"});
        tickets->AddComponent<PassItemTickets>();
        GameObject* bonus = Box("bonus", 0, 0, 300, 140, view);
        Parts(bonus, {"BonusTagLock", "BonusLockedDesc", "BonusUnLockedDesc", "BonusProgressMask", "BonusProgressText",
                      "BonusProgressBar", "BonusCoinIcon"});
        // The bonus bar's width is the full length of its mask, so 74 percent comes out as 148.
        RectOf(*bonus->FindChild("BonusProgressBar")).SetSizeDelta({200, 10});
        bonus->AddComponent<PassItemBonus>();
        tickets->SetActive(false);
        bonus->SetActive(false);
        // The list and its template are in place before the controller is added, because the
        // controller works through that list.
        auto* list = view->AddComponent<platform::SizedCellList>();
        list->SetCellTemplate(cell);
        auto* track = view->AddComponent<PassScrollController>();
        // The shared rows are set on the template after Track has built everything and before a
        // test adds data, so cells made later can reach them.
        cellTemplate = cell->GetComponent<PassCell>();
        cellTemplate->templateItemTickets = tickets->GetComponent<PassItemTickets>();
        cellTemplate->templateItemBonus = bonus->GetComponent<PassItemBonus>();
        return track;
    }
    // Type 0 gives the main row, 1 the tickets and 2 the bonus. Fields not set here keep their
    // defaults.
    static PassCellData Row(int32_t type, int32_t level, int32_t keys) {
        PassCellData data;
        data.cellType = type;
        data.levelIndex = level;
        data.unlockKeyAmount = keys;
        return data;
    }
    // A row without a cell yields null rather than a crash, so tests assert on the result before
    // they use it.
    static PassItemMain* Main(PassScrollController* track, int32_t index) {
        PassCell* cell = track->GetCell(index);
        return cell ? cell->itemMain.Get() : nullptr;
    }
    // activeSelf is the part's own flag, so a part counts as shown even when its row or cell is
    // hidden. The name must exist, as the lookup's result is used unchecked.
    static bool Shown(PassItemMain* main, const char* part) { return main->gameObject()->FindChild(part)->activeSelf(); }
    // The key bar fills by height, unlike the bonus bar, which fills by width.
    static float Bar(PassItemMain* main) { return RectOf(*main->gameObject()->FindChild("ProgressBarMask")).size().y; }

    PassCell* cellTemplate = nullptr;
};

TEST_F(PassScrollTest, RowsBindTheirContentAndTheScriptFillsEachCell) {
    PassScrollController* track = Track();
    std::vector<std::string> updated;
    track->OnCellUpdate = [&updated](PassCell* cell) { updated.push_back(cell->gameObject()->name()); };
    EXPECT_EQ(track->AddCell(Row(0, 1, 0), 300, 100), 0);
    track->AddCell(Row(1, 2, 10), 300, 100);
    track->AddCell(Row(2, 3, 10), 300, 100);
    track->AddCell(Row(5, 4, 10), 300, 100);
    bool refreshed = false;
    // The callback is expected before Refresh returns: no frame is stepped between this call and
    // the checks.
    track->Refresh([&refreshed] { refreshed = true; });
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(track->GetDataCount(), 4);
    // The first three rows take 100 + 60 + 140 = 300, exactly the view's height, so the fourth
    // gets no cell yet and no update call.
    EXPECT_EQ(updated, (std::vector<std::string>{"item_c0_l1", "item_c1_l2", "item_c2_l3"}));
    // The shared rows moved under their cells and set the rows' heights.
    EXPECT_EQ(track->GetCell(1)->PassItem()->gameObject()->parent(), track->GetCell(1)->gameObject());
    EXPECT_FALSE(track->GetCell(1)->itemMain->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(track->list()->RowAt(1).height, 60.0f);
    EXPECT_FLOAT_EQ(track->list()->RowAt(2).height, 140.0f);
    EXPECT_EQ(track->GetCell(7), nullptr);

    // A type beyond the three shows the main row without showing a hidden one again.
    track->ScrollToLast(0);
    // The fourth row gets its cell by the end of this frame, so it is fetched afterwards.
    engine.step(kDt);
    PassCell* odd = track->GetCell(3);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->PassItem(), odd->itemMain.Get());
    // Hidden by hand, so that an update which switched the main row back on would be noticed.
    odd->itemMain->gameObject()->SetActive(false);
    track->UpdateCell(3, Row(5, 4, 12));
    EXPECT_FALSE(odd->itemMain->gameObject()->activeSelf());
    track->UpdateCell(9, Row(0, 9, 9));  // outside the data: nothing
    EXPECT_EQ(track->GetDataCount(), 4);
}

TEST_F(PassScrollTest, TheKeyBarFollowsTheProgressOfTheLevel) {
    PassScrollController* track = Track();
    // Row 0 needs 10 keys for level 5, while row 1 needs none for level 1 and so counts as open
    // from the start.
    track->AddCell(Row(0, 5, 10), 300, 100);
    track->AddCell(Row(0, 1, 0), 300, 100);
    track->Refresh({});
    PassItemMain* main = Main(track, 0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ProgressUnCompleteLevelText->text(), "4");  // the level before
    struct Case {
        float value;
        float bar;
        bool complete;
    };
    // Values are limited to 0..1 before they scale the 80-high bar: 0.5 gives 40, 1.5 is cut to 1
    // and gives 80, and -1 gives 0. Reaching 1 is what switches the tag to complete.
    for (const Case c : {Case{0.5f, 40, false}, Case{1.5f, 80, true}, Case{-1.0f, 0, false}}) {
        main->SetProgressValue(c.value);
        EXPECT_FLOAT_EQ(Bar(main), c.bar) << c.value;
        EXPECT_EQ(Shown(main, "ProgressTagComplete"), c.complete);
        EXPECT_EQ(Shown(main, "ProgressTagUnComplete"), !c.complete);
    }
    // The arguments are the old and new key counts and a duration. A duration of 0 sets the bar at
    // once, so no frame is stepped: 12 of 10 keys is cut to the full 80.
    main->SetProgress(0, 12, 0);  // more keys than the level needs
    EXPECT_FLOAT_EQ(Bar(main), 80.0f);
    EXPECT_TRUE(Shown(main, "ProgressCompleteLevelText"));
    main->SetProgress(0, 5, 0.5f);
    // Fifteen frames are 0.25 s of the 0.5 s run towards 5 of 10 keys, so the bar is on its way to
    // 40. Twenty more bring it to about 0.58 s, past the end.
    for (int i = 0; i < 15; ++i) engine.step(kDt);
    EXPECT_GT(Bar(main), 0.0f);
    EXPECT_LT(Bar(main), 40.0f);
    for (int i = 0; i < 20; ++i) engine.step(kDt);
    EXPECT_FLOAT_EQ(Bar(main), 40.0f);

    // A level open from the start: a full bar, the free tag, no level text.
    PassItemMain* open = Main(track, 1);
    // On an ordinary level 0.3 would give a bar of 24. With no keys needed there is no ratio to
    // show, so the value is overruled and the bar stays full.
    open->SetProgressValue(0.3f);
    open->SetProgress(0, 0, 0);
    EXPECT_FLOAT_EQ(Bar(open), 80.0f);
    EXPECT_TRUE(Shown(open, "ProgressTagFree"));
    EXPECT_TRUE(Shown(open, "ProgressTagComplete"));
    EXPECT_FALSE(Shown(open, "ProgressCompleteLevelText"));
    EXPECT_FALSE(Shown(open, "ProgressUnCompleteLevelText"));
}

TEST_F(PassScrollTest, ClaimsReachTheScriptAndTheStatusChangesTheRow) {
    PassScrollController* track = Track();
    track->AddCell(Row(0, 3, 10), 300, 100);
    track->Refresh({});
    engine.step(kDt);  // the row's buttons connect at start
    PassItemMain* main = Main(track, 0);
    std::vector<std::pair<int32_t, int32_t>> claims;
    // The second number tells the two rewards of a row apart: 1 is the free one, 2 the one that
    // needs the pass.
    track->OnCellItemClaim = [&claims](int32_t level, int32_t item, platform::Vector3) { claims.emplace_back(level, item); };
    main->SetFreeClaimStatus(false, true);
    main->SetPassClaimStatus(false, true, false);  // no pass: locked, no claim
    EXPECT_TRUE(Shown(main, "FreeClaimButton"));
    EXPECT_TRUE(Shown(main, "PassTagLock"));
    EXPECT_FALSE(Shown(main, "PassClaimButton"));
    main->FreeClaimButton->onClick.Invoke();
    EXPECT_EQ(claims, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
    // Claimed wins over claimable: both flags are set, yet the button goes and the claimed tag
    // shows.
    main->SetFreeClaimStatus(true, true);
    EXPECT_FALSE(Shown(main, "FreeClaimButton"));
    EXPECT_TRUE(Shown(main, "FreeTagClaimed"));
    main->SetPassClaimStatus(false, true, true);
    EXPECT_FALSE(Shown(main, "PassTagLock"));
    main->PassClaimButton->onClick.Invoke();
    EXPECT_EQ(claims.back(), (std::pair<int32_t, int32_t>{3, 2}));
    // With just the last flag set, the exclusive icon shows and the amount does not, even though a
    // text is passed. A null icon has to be accepted.
    main->SetPassRewardItem(nullptr, "x5", false, false, true);
    EXPECT_TRUE(Shown(main, "PassItemExclusiveIcon"));
    EXPECT_FALSE(Shown(main, "PassItemAmountText"));
}

TEST_F(PassScrollTest, TheBonusBarShowsItsCoinsAndAZeroMaximumShowsAnEmptyBar) {
    PassScrollController* track = Track();
    track->AddCell(Row(2, 8, 0), 300, 100);
    track->Refresh({});
    // A type 2 row must hand out the shared bonus row, so the cast fails if the choice by type
    // changes.
    auto* bonus = dynamic_cast<PassItemBonus*>(track->GetCell(0)->PassItem());
    ASSERT_NE(bonus, nullptr);
    const auto width = [bonus] { return RectOf(*bonus->gameObject()->FindChild("BonusProgressMask")).size().x; };
    // 37 of 50 is 0.74 of the 200-wide bar, or 148. The 62 frames last about 1.03 s, just past the
    // one-second run.
    bonus->SetProgress(0, 37, 50, 1.0f);
    for (int i = 0; i < 62; ++i) engine.step(kDt);
    EXPECT_EQ(bonus->BonusProgressText->text(), "37/50");
    EXPECT_NEAR(width(), 200.0f * 0.74f, 0.01f);
    // Nothing to collect: no division by the zero maximum.
    bonus->SetProgress(0, 5, 0, 0);
    EXPECT_EQ(bonus->BonusProgressText->text(), "5/0");
    EXPECT_FLOAT_EQ(width(), 0.0f);
    bonus->SetStatus(true);
    EXPECT_FALSE(bonus->BonusTagLock->activeSelf());
    // Without a lock-opening animation the unlock says why.
    LogCapture log;
    track->UnlockPassCells();
    EXPECT_TRUE(log.Contains("pass unlock ex:"));
}

TEST_F(PassScrollTest, ADataFileWithWrongTypesKeepsItsValidRows) {
    LogCapture log;
    EXPECT_TRUE(PassCellData::ReadList("not json").empty());
    EXPECT_TRUE(log.Contains("not a {\"rows\""));
    // One bad field drops its whole row. Of the five entries, the second has a text for a number,
    // the third is no object and the fourth has a freeBoxId too large for 32 bits, so the first
    // and last remain, in file order.
    const auto rows = PassCellData::ReadList(R"({"rows": [{"levelIndex": 1, "unlockKeyAmount": 5}, {"levelIndex": "two"},
        7, {"cellType": 2, "levelIndex": 3, "freeBoxId": 99999999999}, {"cellType": 1, "levelIndex": 4}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unlockKeyAmount, 5);
    // The field is absent from the first entry, so it keeps its default of -1.
    EXPECT_EQ(rows[0].freeBoxId, -1);
    EXPECT_EQ(rows[1].levelIndex, 4);
    EXPECT_TRUE(log.Contains("wrong type"));
}

}  // namespace
