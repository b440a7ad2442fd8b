/*
 * Opens whole panels from their JSON templates, fills them from sample data through Lua and checks
 * the outcome on the C++ components. Objects and file texts go to the scripts as Lua globals, and
 * the scripts leave what C++ needs later in globals too. The callbacks set in Lua stay in use
 * after the script has ended, so a click made from C++ runs them again.
 */
#include "platform/ui/UITestSupport.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lua/bindings/AppBindings.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/SceneManager.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/UIToolkit.h"
#include "ui/lists/carousel/Carousel.h"
#include "ui/lists/pass/PassItemMain.h"
#include "ui/lists/relic/RelicTreasureScrollControl.h"

namespace {

using platform::GameObject;

// The sample panels' templates, filled from their sample data and driven from Lua the way the
// panels' scripts do.
class SamplePanelsTest : public platform::UITest {
protected:
    // The bindings must be in place before a test runs its script, since the scripts reach the
    // components through the registered names.
    SamplePanelsTest() {
        platform::RegisterUIComponentTypes();
        platform::RegisterAnimComponentTypes();
        RegisterUIToolkit();
        RegisterAppBindings(lua);
        platform::RegisterUIBindings(lua);
        RegisterUIToolkitBindings(lua);
    }
    static std::string Read(const std::string& path) {
        // A file that cannot be opened yields an empty string and no error here. For a template,
        // the JSON parser in Open() then throws.
        std::ifstream in(std::string(M3_RES_DIR) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    GameObject* Open(const std::string& name) {
        GameObject* panel = engine.scenes().Instantiate(nlohmann::json::parse(Read("templates/" + name + ".json")), canvas->gameObject());
        // One frame passes before the panel is handed out, so a test works with components that
        // have been through their first update.
        engine.step(kDt);
        return panel;
    }
    platform::LuaState lua;
};

TEST_F(SamplePanelsTest, ThePassTrackShowsLockedAndClaimedRowsFromItsData) {
    GameObject* panel = Open("pass_panel");
    lua.setGlobal("list", panel->FindChild("List"));
    lua.setGlobal("data", Read("json/passtrack.json"));
    // The callbacks are set before Refresh(), which fills the first cells. CellIndex counts from 0
    // and Lua tables from 1, hence the + 1; in the same way a claim of level 2 marks claimed[2]
    // and updates cell 1 with rows[2], which relies on level n being row n. The update callback
    // reads the claimed table, so the refilled cell shows the claim. first and second are globals
    // because getGlobal() reads them afterwards.
    lua.run(R"(
        local track = RazezevPassScroll.PassScrollController.Of(list)
        local rows = RazezevPassScroll.PassCellData.ReadList(data)
        assert(#rows == 12)
        claimed = {}
        track.OnCellUpdate = function(cell)
            local row = rows[cell.CellIndex + 1]
            local item = cell.PassItem
            if row.cellType == 0 then
                item:SetFreeRewardItem(nil, "x50", false, false)
                item:SetPassRewardItem(nil, "x2", false, true, false)
                item:SetFreeClaimStatus(claimed[row.levelIndex] == true, row.unlockKeyAmount <= 35)
                item:SetPassClaimStatus(false, row.unlockKeyAmount <= 35, false)
                item:SetProgressValue(0.5)
                item:PlayItemCanClaim(false)
            elseif row.cellType == 1 then
                item:SetPassTicketClickable(true)
            else
                item:SetStatus(false)
                item:SetProgress(0, 37, 50, 0)
                assert(item.BonusCoinTarget ~= nil)
            end
        end
        track.OnCellItemClaim = function(level, slot, at)
            claimed[level] = true
            track:UpdateCell(level - 1, rows[level])
        end
        for _, row in ipairs(rows) do track:AddCell(row, 760, 120) end
        track:Refresh(nil)
        first = track:GetCell(0).itemMain
        second = track:GetCell(1).itemMain
        track:GetCell(1):InvokeCellItemClaim(2, 1, Vector3(0, 0, 0))
        track:ScrollTo(1, 0.4)
    )");
    engine.step(kDt);
    // The free claim of level 1 is a real button of the row: a click claims, the row changes.
    auto* main = lua.getGlobal<RazezevPassScroll::PassItemMain*>("first");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->FreeClaimButton->gameObject()->activeSelf());
    // No frame is stepped after the click: it runs the claim callback, which refills cell 0 before
    // Invoke() returns. The script had claimed only level 2 itself, so the button of level 1 was
    // still showing.
    main->FreeClaimButton->onClick.Invoke();
    EXPECT_FALSE(main->FreeClaimButton->gameObject()->activeSelf());
    EXPECT_TRUE(main->FreeTagClaimed->activeSelf());
    EXPECT_TRUE(main->PassTagLock->activeSelf());
    auto* second = lua.getGlobal<RazezevPassScroll::PassItemMain*>("second");
    EXPECT_TRUE(second->FreeTagClaimed->activeSelf());
}

TEST_F(SamplePanelsTest, TheRelicRankingPinsTheOwnCardAndTheShowcasePagesWithDots) {
    GameObject* ranking = Open("relic_panel");
    lua.setGlobal("list", ranking->FindChild("List"));
    lua.setGlobal("data", Read("json/relicranking.json"));
    lua.run(R"(
        local control = RelicTreasureSrcoll.RelicTreasureScrollControl.Of(list)
        local rows = RelicTreasureSrcoll.RelicTreasureCellData.ReadList(data)
        assert(#rows == 22)
        control:UpdateData(rows, 10, 5, 0)
    )");
    engine.step(kDt);
    auto* control = ranking->FindChild("List")->GetComponent<RelicTreasureSrcoll::RelicTreasureScrollControl>();
    ASSERT_NE(control->selfCard.Get(), nullptr);
    EXPECT_TRUE(control->selfCard->activeSelf());  // the own row (17th) is below the view
    EXPECT_LE(control->list()->createdCellCount(), 4);

    GameObject* showcase = Open("carousel_panel");
    auto* carousel = showcase->FindChild("Carousel")->GetComponent<Reborn::Carousel>();
    lua.setGlobal("strip", showcase->FindChild("Carousel"));
    // The dots come from this call and are counted right after it, without a frame.
    lua.run("Reborn.CreateIndex.Of(strip):CreatDians()");
    EXPECT_EQ(showcase->FindChild("Dots")->childCount(), 5u);
    carousel->MoveToIndex(1);
    // The move takes several frames, so the index and the dots are read after it has had time to
    // finish. Both count pages from 0, so page 1 is the second dot.
    for (int i = 0; i < 20; ++i) engine.step(kDt);
    EXPECT_EQ(carousel->CurrentIndex(), 1);
    EXPECT_TRUE(showcase->FindChild("Dots")->GetChild(1)->FindChild("curPage")->activeSelf());
}

}  // namespace
