/*
 * Exercises the avatar grid, the machine part carousel, the collection list and the sale images,
 * first from C++ and then from a Lua script. The fixture builds each list from inactive template
 * objects and wires the component fields by child name. Data goes in through InitScrollView,
 * UpdateData or InitScroll, which fill a pool of cells, and the tests look cells up by their
 * content, since a cell object is not tied to one item. Clicks are invoked on the buttons directly
 * and come back through the listeners.
 */
#include "ListTestSupport.h"

#include "app/lua/bindings/AppBindings.h"
#include "platform/anim/Animator.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/lists/Scroller.h"
#include "ui/LogCapture.h"
#include "ui/lists/collection/CollectionScrollRect.h"
#include "ui/lists/collection/SaleImage.h"
#include "ui/lists/head/HeadGridView.h"
#include "ui/lists/head/HeadItemCell.h"
#include "ui/lists/machine/MachinePartScrollView.h"

namespace lists_test {
namespace {

using CollectionScroll::CollectionCell;
using CollectionScroll::CollectionData;
using CollectionScroll::CollectionScrollRect;
using HeadScroll::HeadGridView;
using HeadScroll::HeadItemCell;
using HeadScroll::HeadItemData;
using MachinePartScroll::MachinePartCell;
using MachinePartScroll::MachinePartItemData;
using MachinePartScroll::MachinePartScrollView;
using MachinePartScroll::PartStatus;

class GridAndPartListsTest : public ListTest {
protected:
    // A 300 x 300 avatar grid whose rows take a third of it.
    HeadGridView* Grid() {
        GameObject* view = Box("grid", 200, 150, 300, 300);
        // Kept inactive until the fields are configured, so the grid wakes with its templates and
        // scroller already assigned.
        view->SetActive(false);
        GameObject* row = GameObject::Create("Row", view);
        // A row of 100 is a third of the view's 300 and matches the cellInterval of 1/3 below. The
        // scrollOffset of 1/6 is half a row, which puts the middle of the first row 50 below the
        // top edge.
        platform::RectOf(*row).SetSizeDelta({300, 100});
        row->AddComponent<HeadScroll::HeadItemRow>();
        // Row and cell are templates for copies, so they stay hidden themselves.
        row->SetActive(false);
        GameObject* cell = Child(view, "Cell", 90, 90);
        cell->SetActive(false);
        for (const char* look : {"Light", "Flag", "Lock"}) Child(cell, look, 10, 10);
        Child(cell, "Icon", 80, 80);
        ButtonOn(cell, "Select");
        // The names on the right are the children made above. In the grid's own fields "." stands
        // for the object itself.
        Configured<HeadItemCell>(cell, {{"selectLight", "Light"}, {"selectFlag", "Flag"}, {"lockFlag", "Lock"},
                                        {"headIconImage", "Icon"}, {"btnSelect", "Select"}, {"lockColor", {0.5, 0.5, 0.5, 1}}});
        view->AddComponent<platform::Scroller>();
        auto* grid = Configured<HeadGridView>(view, {{"cellTemplate", "Cell"}, {"rowTemplate", "Row"}, {"scroller", "."},
                                                     {"cellInterval", 1.0 / 3.0}, {"scrollOffset", 1.0 / 6.0}});
        view->SetActive(true);
        return grid;
    }
    // Searches the shown rows for an avatar and gives null when no cell holds it, so a caller must
    // be sure the avatar is in view before using the result.
    static HeadItemCell* CellOf(HeadGridView& grid, int32_t headId) {
        for (const auto& row : grid.cells()) {
            GameObject& object = *row->gameObject();
            for (size_t c = 0; c < object.childCount(); ++c) {
                auto* cell = object.GetChild(c)->GetComponent<HeadItemCell>();
                // Cells with a negative Index show nothing at present and are passed over,
                // whatever id they carry.
                if (cell && cell->Index >= 0 && cell->currentHeadId == headId) return cell;
            }
        }
        return nullptr;
    }
    // Counts a cell as selected only when the light and the flag are both on.
    static bool Selected(HeadItemCell& cell) { return cell.selectLight()->activeSelf() && cell.selectFlag()->activeSelf(); }

    // A carousel of machine parts, each cell with its status looks, buttons and animator.
    MachinePartScrollView* Parts() {
        GameObject* view = Box("parts", 200, 150, 300, 100);
        // As with the grid, the view wakes only after its template and fields are ready.
        view->SetActive(false);
        GameObject* cell = Child(view, "Cell", 80, 80);
        cell->SetActive(false);
        for (const char* look : {"Complete", "Collecting", "Locked"}) Child(cell, look, 10, 10);
        ButtonOn(cell, "Assemble");
        ButtonOn(cell, "Gift");
        Label(cell, "Amount");
        Configured<MachinePartCell>(cell, {{"animator", "."}, {"statusComplete", "Complete"}, {"statusCollecting", "Collecting"},
                                           {"statusLocked", "Locked"}, {"btnAssemble", "Assemble"}, {"btnPreviewGift", "Gift"},
                                           {"amountLabel", "Amount"}});
        view->AddComponent<platform::Scroller>();
        // An interval of 0.25 fits four cells into the view, enough for the four parts of the test
        // to be shown at once.
        auto* parts = Configured<MachinePartScrollView>(view, {{"cellTemplate", "Cell"}, {"scroller", "."}, {"cellInterval", 0.25},
                                                               {"scrollOffset", 0.0}});
        view->SetActive(true);
        // Animators are not copied with a template: each cell gets its own.
        parts->Initialize();
        // The loop can reach only cells that exist by now, which is why Initialize is called
        // before it.
        for (const auto& cell : parts->cells()) cell->gameObject()->AddComponent<platform::Animator>();
        return parts;
    }
    // Finds a part cell by item index. The list hands out its cells by a general type, so a cast
    // is needed to reach the part's own members.
    static MachinePartCell* PartCell(MachinePartScrollView& view, int32_t index) {
        for (const auto& cell : view.cells())
            if (cell->Index == index) return dynamic_cast<MachinePartCell*>(cell.Get());
        return nullptr;
    }
};

TEST_F(GridAndPartListsTest, TheAvatarGridShowsThreeARowAndTheSelectionOfAnUnlockedAvatar) {
    HeadGridView* grid = Grid();
    std::vector<std::pair<int32_t, bool>> picked;
    grid->SetOnHeadSelectListener([&picked](int32_t id, bool locked) { picked.emplace_back(id, locked); });
    std::vector<HeadItemData> heads;
    // Seven avatars with only number 5 locked. Three columns place them as 1 to 3, 4 to 6, and 7
    // alone in a third row.
    for (int32_t id = 1; id <= 7; ++id) heads.emplace_back(id, id == 5);
    grid->InitScrollView(2, "icon_head_", heads);
    Steps(1);
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->headContext().HeadIconNamePrefix, "icon_head_");
    ASSERT_NE(CellOf(*grid, 7), nullptr);
    // Indices count from zero through the whole grid, not within a row, so avatar 7 has index 6.
    EXPECT_EQ(CellOf(*grid, 7)->Index, 6);
    const auto rowOf = [grid](int32_t id) { return CellOf(*grid, id)->gameObject()->parent(); };
    EXPECT_EQ(rowOf(4), rowOf(6));
    EXPECT_NE(rowOf(3), rowOf(4));
    EXPECT_NE(rowOf(6), rowOf(7));
    EXPECT_TRUE(Selected(*CellOf(*grid, 2)));
    EXPECT_FALSE(Selected(*CellOf(*grid, 1)));
    HeadItemCell* locked = CellOf(*grid, 5);
    EXPECT_TRUE(locked->lockFlag()->activeSelf());
    // The icon of a locked avatar is tinted with the configured lockColor, whose red is 0.5.
    EXPECT_FLOAT_EQ(locked->headIconImage()->color().r, 0.5f);
    EXPECT_FALSE(CellOf(*grid, 4)->lockFlag()->activeSelf());

    // A locked avatar reports itself locked and leaves the choice; the chosen one says nothing.
    locked->btnSelect()->onClick.Invoke();
    // Avatar 2 is already selected, so this click must not add a second entry to picked.
    CellOf(*grid, 2)->btnSelect()->onClick.Invoke();
    EXPECT_EQ(picked, (std::vector<std::pair<int32_t, bool>>{{5, true}}));
    EXPECT_EQ(grid->headContext().SelectedHeadId, 2);
    // An unlocked avatar that is not yet chosen both reports itself and becomes the selection in
    // the shared context.
    CellOf(*grid, 4)->btnSelect()->onClick.Invoke();
    EXPECT_EQ(picked.back(), (std::pair<int32_t, bool>{4, false}));
    EXPECT_EQ(grid->headContext().SelectedHeadId, 4);
    EXPECT_TRUE(Selected(*CellOf(*grid, 2))) << "other cells change their highlight on a refresh only";
    grid->RefreshView();
    EXPECT_FALSE(Selected(*CellOf(*grid, 2)));
    EXPECT_TRUE(Selected(*CellOf(*grid, 4)));

    // Taking the grid down must not call the listener: the two entries are the clicks on 5 and 4.
    platform::Object::Destroy(grid->gameObject());
    Steps(1);
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(GridAndPartListsTest, PartCellsShowTheirStatusAndSampleTheirLookAtTheirPosition) {
    MachinePartScrollView* view = Parts();
    std::vector<std::string> calls;
    // The listeners go into the context before UpdateData, because the cells report their updates
    // during that call.
    view->partContext().OnAssembleClicked = [&calls](MachinePartCell*, int32_t i) { calls.push_back("assemble " + std::to_string(i)); };
    view->partContext().OnGiftClicked = [&calls](MachinePartCell*, int32_t i) { calls.push_back("gift " + std::to_string(i)); };
    view->partContext().OnUpdatePartItem = [&calls](MachinePartCell*, int32_t i, int32_t last) {
        calls.push_back("update " + std::to_string(i) + " " + std::to_string(last));
    };
    Steps(1);
    // One part for each status, so the cell index tells which look to expect.
    view->UpdateData({{static_cast<int32_t>(PartStatus::Unkown), 3}, {static_cast<int32_t>(PartStatus::Collecting), 12},
                      {static_cast<int32_t>(PartStatus::Complete), 0}, {static_cast<int32_t>(PartStatus::Locked), 5}});
    EXPECT_EQ(view->scroller()->totalCount(), 4);
    MachinePartCell* unknown = PartCell(*view, 0);
    MachinePartCell* collecting = PartCell(*view, 1);
    ASSERT_TRUE(unknown && collecting);
    EXPECT_EQ(collecting->gameObject()->name(), "cell_1");
    // An unknown status shows none of the three looks and hides the assemble button.
    for (GameObject* look : {unknown->statusComplete(), unknown->statusCollecting(), unknown->statusLocked()}) EXPECT_FALSE(look->activeSelf());
    EXPECT_FALSE(unknown->btnAssemble()->gameObject()->activeSelf());
    // Invoking the event directly gets past the hidden button, so the cell itself has to ignore
    // clicks for an unknown status.
    unknown->btnAssemble()->onClick.Invoke();
    unknown->btnPreviewGift()->onClick.Invoke();
    EXPECT_TRUE(PartCell(*view, 2)->statusComplete()->activeSelf());
    EXPECT_TRUE(PartCell(*view, 3)->statusLocked()->activeSelf());
    EXPECT_TRUE(collecting->statusCollecting()->activeSelf());
    EXPECT_EQ(collecting->amountLabel()->text(), "12");
    collecting->btnAssemble()->onClick.Invoke();
    collecting->btnPreviewGift()->onClick.Invoke();
    // The last index of -1 says that a cell held no item before. No "assemble 0" or "gift 0"
    // appears, because the clicks on the unknown part were dropped.
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0 -1", "update 1 -1", "update 2 -1", "update 3 -1", "assemble 1", "gift 1"}));

    // A cell at 0.25 along the carousel shows its look at 0.75, frozen there.
    collecting->UpdatePosition(0.25f);
    EXPECT_EQ(collecting->animator()->currentStateName(), "scroll");
    EXPECT_FLOAT_EQ(collecting->animator()->normalizedTime(), 0.75f);
    EXPECT_FLOAT_EQ(collecting->animator()->speed(), 0.0f);
    // With a speed of zero the animator must stay at that time however many frames pass.
    Steps(3);
    EXPECT_FLOAT_EQ(collecting->animator()->normalizedTime(), 0.75f);

    // A duration of zero jumps at once, so no frame is needed before the position is read.
    view->ScrollToIndex(2, 0.0f);
    EXPECT_FLOAT_EQ(view->scroller()->position(), 2.0f);
}

TEST_F(GridAndPartListsTest, CollectionCellsAreDrawnByTheScriptAndStandAtTheirViewportPosition) {
    GameObject* object = Box("collections", 200, 150, 300, 200);
    object->SetActive(false);
    GameObject* cell = Child(object, "Cell", 300, 50);
    cell->SetActive(false);
    Label(cell, "Name");
    Configured<CollectionCell>(cell, {{"nameText", "Name"}});
    object->AddComponent<platform::Scroller>();
    // A cell of 50 in a viewport of 200 takes a quarter of it, so four cells are in view.
    auto* list = Configured<CollectionScrollRect>(object, {{"cellTemplate", "Cell"}, {"scroller", "."}, {"cellSize", 50}, {"viewportSize", 200}});
    object->SetActive(true);
    std::vector<std::string> drawn;
    list->SetOnCellUpdate([&drawn](CollectionCell* shown, const std::string& id) {
        drawn.push_back(id);
        shown->nameText()->SetText(id);
    });
    Steps(1);
    list->InitScroll({{"c1"}, {""}, {"c3"}, {"c4"}, {"c5"}, {"c6"}, {"c7"}, {"c8"}});
    // The first four items fill the viewport. The second has an empty id and is left out, and
    // items from c5 on are not drawn until they scroll into view.
    EXPECT_EQ(drawn, (std::vector<std::string>{"c1", "c3", "c4"})) << "an empty id draws nothing";
    bool done = false;
    list->ScrollToItem(4, 0.2f, [&done] { done = true; });
    // Enough frames for the 0.2 s scroll to end and call back.
    Steps(20);
    EXPECT_TRUE(done);
    // Item 4 centred: 4 - 0.5 x (1 - 0.25) / 0.25 = 2.5.
    EXPECT_FLOAT_EQ(list->scroller()->position(), 2.5f);
    for (const auto& shown : list->cells()) {
        // Unused cells of the pool have a negative Index and no place to check.
        if (shown->Index < 0) continue;
        // The scroll offset of 0.125 is half a cell, and each index adds 0.25. Item 4 stands at
        // 0.125 + 1.5 x 0.25 = 0.5, the middle, so y is 0. Item 3 stands at 0.25, which is 50
        // above it.
        const float at = 200.0f * (0.5f - (0.125f + (static_cast<float>(shown->Index) - 2.5f) * 0.25f));
        EXPECT_FLOAT_EQ(platform::RectOf(*shown->gameObject()).anchoredPosition().y, at) << shown->Index;
    }
}

TEST_F(GridAndPartListsTest, AvatarAndCollectionFilesKeepWhatIsValid) {
    LogCapture log;
    const auto heads = HeadItemData::ReadList(
        R"({"heads": [{"headId": 3}, {"headId": 4, "isLock": true}, {"headId": 3}, {"isLock": false}, {"headId": "x"}, 7]})");
    // Only ids 3 and 4 remain: the second 3 is a duplicate, two entries lack a usable number as
    // id, and 7 is no object. Each bad entry is skipped with a message and the rest still load.
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1].headId, 4);
    EXPECT_TRUE(heads[1].isLock);
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_TRUE(log.Contains("has no id"));
    EXPECT_TRUE(log.Contains("not an object"));
    // Text that is not valid JSON gives an empty list instead of an exception.
    EXPECT_TRUE(HeadItemData::ReadList("{").empty());
    const auto collections = CollectionData::ReadList(R"({"collections": [{"collectionId": "a"}, {"collectionId": 5}]})");
    // The id 5 is a number where a text is required, so only "a" is kept.
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_TRUE(log.Contains("\"collectionId\" is not a text"));
}

// Every class of the grid, the collections, the parts and the sale images reached from a script.
TEST_F(GridAndPartListsTest, ScriptsReachTheGridCollectionPartAndSaleClasses) {
    HeadGridView* grid = Grid();
    MachinePartScrollView* parts = Parts();
    GameObject* sale = GameObject::Create("sale", canvas->gameObject());
    // Inactive until its fields are set, like the lists above.
    sale->SetActive(false);
    Child(sale, "Back", 10, 10);
    Child(sale, "Box", 10, 10);
    // There is no child called "Missing". The script below expects one background, so a name that
    // is not found must be left out of the list.
    Configured<Sale::SaleImage>(sale, {{"background", {"Back", "Missing"}}, {"box", {"Box"}}});
    sale->SetActive(true);
    Steps(1);
    platform::LuaState lua;
    // Both sets of bindings have to be registered before the script runs, since it uses their
    // class tables at once.
    RegisterAppBindings(lua);
    RegisterUIToolkitBindings(lua);
    // The script gets the game objects as globals and fetches each component through its class's
    // Of function.
    lua.setGlobal("gridObject", grid->gameObject());
    lua.setGlobal("partsObject", parts->gameObject());
    lua.setGlobal("saleObject", sale);
    // The asserts inside the script check what the Lua side sees: three columns, one update for
    // the single part, one background and one box. Avatar 3 is appended to the list that ReadList
    // returned, so that list must work as an ordinary Lua table. The listeners stay connected
    // after the script ends.
    lua.run(R"(
        local grid = HeadScroll.HeadGridView.Of(gridObject)
        picked = {}
        grid.OnHeadSelectListener = function(id, locked) picked[#picked + 1] = tostring(id) .. tostring(locked) end
        local heads = HeadScroll.HeadItemData.ReadList('{"heads": [{"headId": 1}, {"headId": 2, "isLock": true}]}')
        heads[#heads + 1] = HeadScroll.HeadItemData(3, false)
        grid:InitScrollView(1, "icon_head_", heads)
        grid:JumpTo(2)
        grid:ScrollTo(0, 0)
        grid:RefreshView()
        assert(grid.columnCount == 3)

        local parts = MachinePartScroll.MachinePartScrollView.Of(partsObject)
        updates = 0
        parts.UpdatePartItemListener = function(cell, index, last) updates = updates + 1; assert(cell.LastIndex == last) end
        parts.AssembleButtonClickListener = function(cell, index) end
        parts.GiftButtonClickListener = function(cell, index) end
        parts:UpdateData({ MachinePartScroll.MachinePartItemData(MachinePartScroll.PartStatus.Collecting, 2) })
        parts:ScrollTo(0, 0)
        assert(updates == 1)

        local sale = Sale.SaleImage.Of(saleObject)
        assert(#sale.Backgrounds == 1 and #sale.Boxes == 1)
        assert(CollectionScroll.CollectionData.ReadList('{"collections": [{"collectionId": "a"}]}')[1].collectionId == "a")
    )");
    Steps(1);
    // The selection given to InitScrollView survives the jump, the scroll and the refresh.
    EXPECT_EQ(grid->headContext().SelectedHeadId, 1);
    // Avatar 2 is locked, so the click reaches the Lua listener as 2 and true, joined there into
    // one string.
    CellOf(*grid, 2)->btnSelect()->onClick.Invoke();
    // Lua tables count from 1. The entry is copied to a global of its own so that it can be read
    // as a plain string.
    lua.run("first = picked[1]");
    EXPECT_EQ(lua.getGlobal<std::string>("first"), "2true");
}

}  // namespace
}  // namespace lists_test
