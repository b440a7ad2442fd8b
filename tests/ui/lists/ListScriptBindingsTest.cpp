/*
 * Drives the carousel, the pass track and the gift and ranking lists from Lua, checking that calls
 * and callbacks cross the bindings in both directions. The fixture registers component types and
 * bindings, the test builds the views in C++ and hands them over as globals, and the script adds
 * the controllers, fills in rows and installs callbacks. Results are checked by asserts inside the
 * script, with callbacks reporting through Lua globals. A second script run after one frame reads
 * a global that the first one left.
 */
#include "platform/ui/UITestSupport.h"

#include "app/lua/bindings/AppBindings.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/UIToolkit.h"

namespace {

using platform::GameObject;

class ListScriptBindingsTest : public platform::UITest {
protected:
    ListScriptBindingsTest() {
        // Types must be registered before a view is built, because ListView and the script add
        // components by name, such as "RazezevPassScroll.PassCell".
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
        RegisterAppBindings(lua);
        platform::RegisterUIBindings(lua);
        RegisterUIToolkitBindings(lua);
    }
    // A list view with a scroll rect, its content and a hidden cell template with the component.
    GameObject* ListView(const char* name, const char* cellType) {
        GameObject* view = Box(name, 200, 150, 300, 300);
        view->AddComponent<platform::ScrollRect>()->SetContent(&platform::RectOf(*GameObject::Create("content", view)));
        GameObject* cell = Box("cell", 0, 0, 300, 100, view);
        cell->AddComponent(cellType);
        // The template is a child of the view like any other, so left active it would show as an
        // extra row.
        cell->SetActive(false);
        view->AddComponent<platform::SizedCellList>()->SetCellTemplate(cell);
        return view;
    }
    // One state serves the whole test, so globals set by the first run are still there for the
    // second.
    platform::LuaState lua;
};

TEST_F(ListScriptBindingsTest, ScriptsReachTheCarouselThePassTrackAndTheRankingLists) {
    GameObject* pages = Box("pages", 200, 150, 600, 300);
    // These children become the carousel's three cells. At a CellSize of 400 they take at least 3
    // x 400 = 1200 in a view 600 wide, which is why the script expects ContentIsLongerThanRect.
    for (int i = 0; i < 3; ++i) Box("page", 0, 0, 10, 10, pages);
    lua.setGlobal("pages", pages);
    lua.setGlobal("track", ListView("track", "RazezevPassScroll.PassCell"));
    lua.setGlobal("gifts", ListView("gifts", "FreeGiftScroll.FreeGiftCell"));
    // The name is a lookup key, so its spelling has to match the registered type and the table the
    // script uses.
    lua.setGlobal("ranking", ListView("ranking", "RelicTreasureSrcoll.RelicTreasureCell"));
    // No frame runs during the script, so Refresh has to fill the cells and call its callback
    // before it returns. The claim callback packs its arguments into one number: level 7, item 2
    // gives 7 x 10 + 2 = 72.
    lua.run(R"(
        local carousel = pages:AddComponent("Reborn.Carousel")
        carousel.CellSize = Vector2(400, 280)
        carousel.Spacing = Vector2(20, 0)
        carousel.MoveAxis = Reborn.Carousel.Axis.Horizontal
        carousel:resizeChildren()
        assert(carousel.CellCount == 3 and carousel.CurrentIndex == 0)
        assert(carousel:ContentIsLongerThanRect() and carousel:EnsureListCanAdjust())
        carousel.OnIndexChange = function(i) turned = i end
        carousel:MoveToIndex(1)
        assert(Reborn.CreateIndex.Of(pages) == nil)
        local dots = pages:AddComponent("Reborn.CreateIndex")
        dots:CreatDians()
        dots:ChangeCurDian(1)
        local paged = pages:AddComponent("Reborn.RebornScrollview")
        paged.MoveDian = function(page, reached) end
        assert(paged:GetCurIndex() == 1)

        local pass = track:AddComponent("RazezevPassScroll.PassScrollController")
        updated = 0
        pass.OnCellUpdate = function(cell) updated = updated + 1; assert(cell.LevelIndex == 7 and cell.CellType == 0) end
        pass.OnCellItemSelect = function(level, item, at) end
        pass.OnCellItemClaim = function(level, item, at) claimed = level * 10 + item end
        local row = RazezevPassScroll.PassCellData()
        row.levelIndex = 7
        row.unlockKeyAmount = 3
        assert(pass:AddCell(row, 300, 100) == 0)
        done = false
        pass:Refresh(function() done = true end)
        assert(done and pass:GetDataCount() == 1)
        local cell = pass:GetCell(0)
        assert(cell.CellIndex == 0)
        cell:InvokeCellItemClaim(7, 2, Vector3(0, 0, 0))
        assert(claimed == 72)
        pass:UpdateCell(0, row)
        pass:UnlockPassCells()
        pass:ScrollTo(0, 0.2)
        pass:ScrollToLast(0)
        assert(#RazezevPassScroll.PassCellData.ReadList('{"rows": [{"levelIndex": 2}]}') == 1)

        local gift = gifts:AddComponent("FreeGiftScroll.FreeGiftScrollController")
        gift.OnCellUpdate = function(c) giftName = c.cellData.name end
        gift:AddCell({ name = "daily box" }, 300, 100)
        gift:Refresh(nil)
        assert(giftName == "daily box", tostring(giftName))

        local relic = ranking:AddComponent("RelicTreasureSrcoll.RelicTreasureScrollControl")
        relic.OnCellUpdate = function(c) end
        relic.OnShowRewardTips = function(at) end
        local rows = RelicTreasureSrcoll.RelicTreasureCellData.ReadList(
            '{"rows": [{"ranking": 1, "playername": "Ann", "hasReward": "Gem=3"}, {"ranking": 2, "isSelf": true}]}')
        relic:UpdateData(rows, 10, 5, 0)
        assert(relic.showSelfMinHeight == -311)  -- rank 2 in a 300-high view without row templates
        relic.IsGray = true
        relic:GrayRewardBg(false)
        relic:MiddleShowSelfCard()
        assert(rows[2].isSelf and rows[1].playername == "Ann")
    )");
    // One frame runs with the script's components and callbacks in place before the state is used
    // again.
    engine.step(kDt);
    lua.run("assert(done)");
}

}  // namespace
