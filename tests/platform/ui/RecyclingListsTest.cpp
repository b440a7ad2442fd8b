/*
 * Runs the recycling lists in a headless engine and checks that long lists are served by a few
 * reused cells, each at its row's place. A test builds a view on the fixture's canvas, gives the
 * list a factory for its cells, fills it with records and moves it by offset, index or pointer.
 * The test cells store what they were last given, so the cell found at a row can be compared with
 * that row's record. Where a check needs a fresh layout, engine.step or UpdateContentNow runs
 * between the change and the check.
 */
#include "UITestSupport.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/PositionScrollView.h"
#include "platform/ui/lists/RecyclingListView.h"
#include "platform/ui/lists/SizedCellList.h"

#include <gmock/gmock.h>

#include <set>

namespace platform {
namespace {

using ::testing::ElementsAre;

// A sized cell that remembers what it was bound to; rows of payload -1 grow to 90 when bound.
class RowCell : public SizedCell {
public:
    std::vector<int32_t> bound;
    void OnUpdate() override {
        bound.push_back(std::any_cast<int32_t>(payload()));
        // The height changes from inside the bind, so the list has to cope with a row that resizes
        // while it is being updated.
        if (std::any_cast<int32_t>(payload()) == -1) SetCellHeight(90.0f);
    }
};

// An item whose height is 40 plus its record.
class TallItem : public RecyclingListItem {
public:
    int32_t shown = -1;
    bool hidden = false;
    // Counts the binds, which lets a test tell a cell that kept its row from one that was bound
    // again to the same record.
    int32_t binds = 0;
    void UpdateItemData(const std::any& data) override {
        ++binds;
        shown = std::any_cast<int32_t>(data);
        // Items are reused after Hide, so a new bind has to clear the mark.
        hidden = false;
        // The remainder picks the height: 600 gives 40, 1000 gives 50 and 8 gives 60. A record of
        // -3 has remainder 0 and gives 40 as well.
        RectOf(*gameObject()).SetSizeDelta({100, 40.0f + static_cast<float>(shown % 3) * 10.0f});
    }
    void Hide() override { hidden = true; }
};

class RecyclingListsTest : public UITest {
protected:
    // A 200 x 200 viewport (the scroll rect) whose content holds the cells.
    GameObject* Viewport() {
        // Centred on the 400 x 300 canvas, the view spans x 100 to 300 and y 50 to 250; the
        // pointer positions in the drag test rely on this.
        GameObject* view = Box("view", 200, 150, 200, 200);
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("content", view);
        scroll->SetContent(&RectOf(*content));
        return view;
    }
    template <typename Cell>
    static CellFactory Factory(int32_t* made) {
        // The factory keeps the pointer, so the counter must live for as long as the list may ask
        // for cells.
        return [made](GameObject& content) {
            ++*made;
            GameObject* cell = GameObject::Create("cell", &content);
            RectOf(*cell).SetSizeDelta({100, 50});
            cell->AddComponent<Cell>();
            return cell;
        };
    }
    // Every bound row of a sized-cell list, checked to be bound once and lying in view.
    static std::set<int32_t> BoundRows(const SizedCellList& list) {
        std::set<int32_t> rows;
        for (SizedCell* cell : list.Cells()) {
            // A negative index marks a pooled cell that has no row at the moment.
            if (cell->dataIndex() >= 0) {
                // The insert fails on a repeated index, so two cells bound to one row fail the
                // test.
                EXPECT_TRUE(rows.insert(cell->dataIndex()).second);
            }
        }
        return rows;
    }
};

TEST_F(RecyclingListsTest, SizedCellListOfAThousandRowsBindsOnlyItsPoolWhileScrolling) {
    GameObject* view = Viewport();
    auto* list = view->AddComponent<SizedCellList>();
    int32_t made = 0;
    list->SetCellFactory(Factory<RowCell>(&made));
    list->poolSize = 6;
    list->spacing = 10;
    for (int32_t i = 0; i < 1000; ++i) list->AddRow(0, 50, i);  // 60 pixels a row
    engine.step(kDt);
    // Spacing lies between rows only, so the last row adds none: 60000 - 10 = 59990.
    EXPECT_EQ(list->contentHeight(), 1000 * 60 - 10);
    // Rows start at 0, 60, 120 and 180; row 4 would start at 240, below the 200-pixel view.
    EXPECT_THAT(BoundRows(*list), ElementsAre(0, 1, 2, 3));

    // A step of 777 is longer than the view, so no row stays visible from one pass to the next and
    // the cells must take new rows.
    for (float offset = 0; offset < 60000; offset += 777) {
        list->SetScrollPosition(offset);
        engine.step(kDt);
        const auto rows = BoundRows(*list);
        ASSERT_FALSE(rows.empty());
        // The first row whose bottom lies below the view's top (the scroll stops 200 short of the end).
        const float top = std::min(offset, 59990.0f - 200.0f);
        // Row k ends at 60k + 50. At 777 the quotient is 727 / 60 = 12, plus 1 gives row 13: row
        // 12 ends at 770, just above the view, and row 13 ends at 830.
        EXPECT_EQ(*rows.begin(), top < 50 ? 0 : static_cast<int32_t>((top - 50) / 60) + 1);
        EXPECT_LE(list->boundCellCount(), list->poolSize);
    }
    // Counted over the whole scroll: cells that leave the view are bound again instead of new ones
    // being made.
    EXPECT_LE(made, list->poolSize);
    // The cell of a bound row sits at that row's place: its top at the row's top.
    SizedCell* last = list->CellAt(999);
    ASSERT_NE(last, nullptr);
    const RectTransform& lastRect = RectOf(*last->gameObject());
    // The y axis points up while rows run down from the content's top, hence the minus sign; yMax
    // moves from the cell's pivot to its top edge.
    EXPECT_FLOAT_EQ(-(lastRect.transform().localPosition().y + lastRect.rect().yMax()), 999 * 60.0f);
}

TEST_F(RecyclingListsTest, SizedCellListSnapsToARowAndLaysOutAgainAfterASizeChange) {
    GameObject* view = Viewport();
    auto* list = view->AddComponent<SizedCellList>();
    int32_t made = 0;
    list->SetCellFactory(Factory<RowCell>(&made));
    for (int32_t i = 0; i < 1000; ++i) list->AddRow(0, 50, i);
    engine.step(kDt);

    list->SnapTo(500, 0.5f);
    // Half a second is 30 frames at 1/60; the spare ten make sure that the snap has ended.
    for (int i = 0; i < 40; ++i) engine.step(kDt);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 500 * 50.0f);
    EXPECT_EQ(*BoundRows(*list).begin(), 500);
    list->SnapToLast(0);
    // Read with no frame in between: a snap of zero duration moves the position at once.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1000 * 50.0f - 200.0f);  // as far as the content goes
    // Binds the rows at the new position, 49800 / 50 = 996 up to 999, so that row 996 has a cell
    // able to resize itself in the update below.
    engine.step(kDt);

    // A row whose cell makes itself taller pushes the rows after it down.
    list->UpdateRow(996, -1);
    // The row was added with height 50, so 90 can only have come from its cell. The two checks
    // after it show the extra 40 pixels reaching the next row's place and the content's height.
    EXPECT_FLOAT_EQ(list->RowAt(996).height, 90.0f);
    EXPECT_FLOAT_EQ(list->ScrollPositionOf(997), 996 * 50.0f + 90.0f);
    EXPECT_FLOAT_EQ(list->contentHeight(), 1000 * 50.0f + 40.0f);

    // A taller view shows more rows, up to the pool.
    RectOf(*view).SetSizeDelta({200, 400});
    engine.step(kDt);
    // 400 / 50 = 8 rows fit, unless the pool is smaller.
    EXPECT_EQ(list->boundCellCount(), std::min(list->poolSize, 8));
    bool completed = false;
    // The callback has to run before Refresh returns, as no frame is stepped before the check.
    list->Refresh([&completed] { completed = true; });
    EXPECT_TRUE(completed);
    list->UpdateRow(5000, 1);  // outside the rows: nothing
    EXPECT_EQ(list->rowCount(), 1000);
}

TEST_F(RecyclingListsTest, ItemRecyclingListFollowsItemSizesInsertsAndScrollsToAnIndex) {
    GameObject* view = Viewport();
    auto* list = view->AddComponent<RecyclingListView>();
    int32_t made = 0;
    list->SetCellFactory(Factory<TallItem>(&made));
    list->poolSize = 12;
    std::vector<std::any> records;
    for (int32_t i = 0; i < 1000; ++i) records.emplace_back(i);
    list->SetItems(std::move(records));
    std::vector<float> scrolls;
    list->onScroll.AddListener([&scrolls](float y) { scrolls.push_back(y); });
    list->UpdateContentNow();

    // Rows 0, 1, 2 measure 40, 50, 60 once bound.
    EXPECT_FLOAT_EQ(list->ScrollPositionOf(1), 40.0f);
    // 40 + 50 + 60 = 150, the tops being sums of the measured heights above.
    EXPECT_FLOAT_EQ(list->ScrollPositionOf(3), 150.0f);
    list->ScrollToIndex(600);
    engine.step(kDt);
    // Compared with the list's own place for row 600, not with a fixed number, because heights
    // become known as rows are bound.
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->ScrollPositionOf(600));
    // Kept to the end of the test, where Clear has to hide this item and leave it alive for the
    // pointer to be read.
    auto* top = list->CellObjectAt(600)->GetComponent<TallItem>();
    EXPECT_EQ(top->shown, 600);
    EXPECT_LE(list->boundCellCount(), 12);
    EXPECT_LE(made, 12);
    EXPECT_FALSE(scrolls.empty());

    // No other record is negative, so finding -3 at 600 and the old record at 601 proves that the
    // rows shifted by one.
    list->Insert(600, std::any(int32_t{-3}));  // height 40 + 0
    list->UpdateContentNow();
    EXPECT_EQ(list->CellObjectAt(600)->GetComponent<TallItem>()->shown, -3);
    EXPECT_EQ(list->CellObjectAt(601)->GetComponent<TallItem>()->shown, 600);
    list->Remove(600);
    list->UpdateContentNow();
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(std::any_cast<int32_t>(list->Get(600)), 600);

    // An item that grows reports it and the rows below move.
    GameObject* item = list->CellObjectAt(600);
    // Taken before the resize: row 600 is 40 tall and grows to 200, so row 601 must move down by
    // 160.
    const float before = list->ScrollPositionOf(601);
    RectOf(*item).SetSizeDelta({100, 200});
    item->AddComponent<ItemSizeBinder>()->ReportSizeChanged();
    list->UpdateContentNow();
    EXPECT_FLOAT_EQ(list->ScrollPositionOf(601), before + 200.0f - 40.0f);

    list->Clear();
    list->UpdateContentNow();
    EXPECT_EQ(list->boundCellCount(), 0);
    EXPECT_TRUE(top->hidden);
}

TEST_F(RecyclingListsTest, InsertsRemovalsAndResizesNearEitherEndKeepTheRowsWhereAFullLayoutPutsThem) {
    GameObject* view = Viewport();
    auto* list = view->AddComponent<RecyclingListView>();
    int32_t made = 0;
    list->SetCellFactory(Factory<TallItem>(&made));
    list->spacing = 4.0f;
    list->paddingTop = 7.0f;
    list->paddingBottom = 3.0f;
    std::vector<std::any> records;
    for (int32_t i = 0; i < 300; ++i) records.emplace_back(i);
    list->SetItems(std::move(records));
    list->UpdateContentNow();
    // Every row's top and the content's height, against a layout of all rows from the top.
    auto expectFullLayout = [list](const char* step) {
        SCOPED_TRACE(step);
        std::vector<float> tops;
        // The tops have to be read before SetDirty, as they are the result of the edits under
        // test; afterwards the list holds the reference layout.
        for (int32_t i = 0; i < list->count(); ++i) tops.push_back(list->ScrollPositionOf(i));
        const float height = list->contentHeight();
        list->SetDirty();
        list->UpdateContentNow();
        // A fatal assertion inside a lambda leaves only the lambda, so the test goes on to its
        // next step after a mismatch.
        for (int32_t i = 0; i < list->count(); ++i) ASSERT_NEAR(tops[static_cast<size_t>(i)], list->ScrollPositionOf(i), 0.01f) << "row " << i;
        EXPECT_NEAR(height, list->contentHeight(), 0.01f);
    };
    // Both the cell's address and its bind count are kept: the address shows that the same object
    // serves the row, the count that its content was not set again.
    auto* shownFirst = list->CellObjectAt(0)->GetComponent<TallItem>();
    const int32_t bindsBefore = shownFirst->binds;
    list->Insert(0, std::any(int32_t{1000}));  // at the top, in view: 40 + 1 * 10 tall
    list->UpdateContentNow();
    expectFullLayout("insert at the top");
    // The cells in view kept their rows: the old first row was not bound again.
    EXPECT_EQ(list->CellObjectAt(1)->GetComponent<TallItem>(), shownFirst);
    // Checked after expectFullLayout, so neither the insert nor the complete layout that followed
    // may have bound the cell again.
    EXPECT_EQ(shownFirst->binds, bindsBefore);
    EXPECT_EQ(std::any_cast<int32_t>(list->Get(0)), 1000);

    // Two edits share one update, so the second index is counted with the first insert already in
    // place: the list goes from 301 to 303 rows.
    list->Insert(150, std::any(int32_t{7}));
    list->Insert(list->count(), std::any(int32_t{8}));
    list->UpdateContentNow();
    expectFullLayout("insert in the middle and at the end");
    // Each index refers to the list as the previous removal left it. The three take out the
    // inserted 1000, a row in the middle and the appended 8, which brings 303 rows back to 300.
    list->Remove(0);
    list->Remove(140);
    list->Remove(list->count() - 1);
    list->UpdateContentNow();
    expectFullLayout("remove at the top, the middle and the end");
    EXPECT_EQ(list->count(), 300);

    list->SetScrollPosition(list->ScrollPositionOf(290));
    list->UpdateContentNow();
    // Rows are at most 60 tall plus 4 of spacing, so row 292 starts no more than 128 pixels below
    // row 290 and has a cell in the 200-pixel view.
    GameObject* item = list->CellObjectAt(292);
    ASSERT_NE(item, nullptr);
    RectOf(*item).SetSizeDelta({100, 123});
    item->AddComponent<ItemSizeBinder>()->ReportSizeChanged();
    list->UpdateContentNow();
    expectFullLayout("a row near the end grows");
    // The distance between two tops is the upper row's height plus one spacing; the paddings do
    // not enter.
    EXPECT_NEAR(list->ScrollPositionOf(293) - list->ScrollPositionOf(292), 123.0f + 4.0f, 0.01f);
    // The count stays the same, but row 0 is now another record, edited far above the visible
    // rows.
    list->Remove(0);
    list->Insert(0, std::any(int32_t{5}));
    list->UpdateContentNow();
    expectFullLayout("rows at the top change while the view is at the end");
}

TEST_F(RecyclingListsTest, CellsAreCopiesOfTheListsTemplateAndTheScrollRectDragsTheContent) {
    // The factory copies a whole object, so the component types on the template are registered
    // first; RowCell belongs to this test and needs its own call.
    RegisterUIComponentTypes();
    ComponentRegistry::Instance().RegisterCopy<RowCell>();
    GameObject* view = Viewport();
    GameObject* cellTemplate = Box("template", 0, 0, 100, 50, view);
    cellTemplate->AddComponent<RowCell>();
    // The template lies inside the view as well, and being inactive keeps it from showing as an
    // extra row.
    cellTemplate->SetActive(false);
    auto* list = view->AddComponent<SizedCellList>();
    list->SetCellFactory(CopiesOf(cellTemplate));
    for (int32_t i = 0; i < 100; ++i) list->AddRow(0, 50, i);
    engine.step(kDt);
    ASSERT_EQ(list->Cells().size(), 4u);
    EXPECT_NE(list->Cells().front()->gameObject(), cellTemplate);
    // The image was put on the template by Box, so finding it on a cell shows that the template's
    // components came along.
    EXPECT_NE(list->Cells().front()->GetComponent<Image>(), nullptr);

    // Once the drag has started (15 pixels up), 120 pixels more scroll the rows by as much;
    // the scroll rect stops at the top.
    view->GetComponent<ScrollRect>()->inertia = false;
    Press(200, 100);
    MoveTo(200, 115);
    MoveTo(200, 235);
    Release(200, 235);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 120.0f);
    // Row 2 covers 100 to 150, so it is the one cut by the top edge at 120.
    EXPECT_EQ(*BoundRows(*list).begin(), 2);
    Press(200, 220);
    MoveTo(200, 120);
    // The first move only starts the drag; this one goes 120 pixels down and takes the offset of
    // 120 back to 0.
    MoveTo(200, 0);
    Release(200, 0);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);

    // The wheel towards the user scrolls down by the scroll sensitivity per notch.
    MoveTo(200, 150);
    input->wheel(-2.0f);
    engine.step(kDt);
    // Two notches move 40 pixels, 20 for each.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 40.0f);
}

// A cell of the position-driven view: records its item and its last position.
class PositionCell : public ScrollViewCell {
public:
    int32_t item = -1;
    float position = -1.0f;
    float viewportPosition = 0.0f;
    void UpdateContent(const std::any& data) override { item = std::any_cast<int32_t>(data); }
    void UpdatePosition(float p) override { position = p; }
    // This form also passes a place in pixels, which the card view's checks read; the plain form
    // gives only the position as a share of the view.
    void UpdatePosition(float p, float viewport) override {
        position = p;
        viewportPosition = viewport;
    }
};

TEST_F(RecyclingListsTest, PositionDrivenViewBindsAViewsWorthOfCellsFromOnePosition) {
    GameObject* object = Box("carousel", 200, 150, 200, 200);
    auto* view = object->AddComponent<PositionScrollView>();
    auto* scroller = object->AddComponent<Scroller>();
    int32_t made = 0;
    view->SetCellFactory([&made](GameObject& container) {
        ++made;
        GameObject* cell = GameObject::Create("cell", &container);
        cell->AddComponent<PositionCell>();
        return cell;
    });
    view->cellInterval = 0.25f;
    view->SetScroller(scroller);
    std::vector<std::any> items;
    for (int32_t i = 0; i < 1000; ++i) items.emplace_back(i * 10);
    view->UpdateContents(std::move(items));
    EXPECT_EQ(made, 5);  // ceil(1 / 0.25) + 1
    EXPECT_EQ(scroller->totalCount(), 1000);

    // The stride is far wider than the five cells and not a whole number, so items are replaced on
    // every pass and cells are seen at fractional places.
    for (float p = 0.0f; p < 999.0f; p += 37.3f) {
        view->UpdatePosition(p);
        for (const auto& ref : view->cells()) {
            const auto* cell = static_cast<PositionCell*>(ref.Get());
            // Near the ends there are fewer items in view than cells, and the spare ones have a
            // negative index.
            if (cell->Index < 0) continue;
            EXPECT_EQ(cell->item, cell->Index * 10);
            // The item at the current position sits in the middle, 0.5, and each item further on
            // adds 0.25. At 37.3, item 37 is at 0.425 and item 39 at 0.925.
            EXPECT_NEAR(cell->position, 0.5f + (static_cast<float>(cell->Index) - p) * 0.25f, 1e-4f);
            EXPECT_TRUE(cell->position >= -1e-4f && cell->position <= 1.0001f);
        }
    }
    // The scroller drives the view: scroll to item 700 centred over half a second.
    bool done = false;
    view->ScrollTo(700, 0.5f, 0.5f, [&done] { done = true; });
    for (int i = 0; i < 40; ++i) engine.step(kDt);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(view->currentPosition(), 700.0f);
}

TEST_F(RecyclingListsTest, GridAndScrollRectVariantsPlaceTheirCells) {
    GameObject* gridObject = Box("grid", 200, 150, 300, 200);
    auto* grid = gridObject->AddComponent<GridScrollView>();
    grid->columnCount = 3;
    grid->SetRowFactory([](GameObject& container) { return GameObject::Create("row", &container); });
    grid->SetColumnCellFactory([](GameObject& row) {
        GameObject* cell = GameObject::Create("head", &row);
        cell->AddComponent<PositionCell>();
        return cell;
    });
    std::vector<std::any> heads;
    for (int32_t i = 0; i < 10; ++i) heads.emplace_back(i);
    grid->UpdateContents(std::move(heads));
    // The index is that of an item, not of a row: with three columns item 9 falls in row 9 / 3 =
    // 3, the index looked for below.
    grid->JumpTo(9, 0.5f);  // the last row (9, and two empty cells) in the middle
    std::vector<int32_t> shown;
    for (const auto& row : grid->cells()) {
        if (row->Index != 3) continue;
        for (size_t c = 0; c < row->gameObject()->childCount(); ++c) {
            const auto* cell = row->gameObject()->GetChild(c)->GetComponent<PositionCell>();
            // Cells past the last item stay in the row but inactive, and are written as -1. If no
            // row had index 3 the list would stay empty and the check would fail.
            shown.push_back(cell->gameObject()->activeSelf() ? cell->item : -1);
        }
    }
    EXPECT_THAT(shown, ElementsAre(9, -1, -1));

    GameObject* rectObject = Box("cards", 200, 150, 200, 200);
    auto* cards = rectObject->AddComponent<ScrollRectView>();
    cards->cellSize = 50;
    cards->viewportSize = 200;
    cards->SetCellFactory([](GameObject& container) {
        GameObject* cell = GameObject::Create("card", &container);
        cell->AddComponent<PositionCell>();
        return cell;
    });
    std::vector<std::any> records;
    for (int32_t i = 0; i < 20; ++i) records.emplace_back(i);
    cards->UpdateContents(std::move(records));
    cards->ScrollTo(0, 0.0f, 0.0f);
    const auto* first = static_cast<PositionCell*>(cards->cells()[0].Get());
    EXPECT_EQ(first->Index, 0);
    // Measured upwards from the middle of the view: 200 / 2 - 50 / 2 = 75.
    EXPECT_FLOAT_EQ(first->viewportPosition, 75.0f);  // the first card's centre, 25 below the top
    cards->ScrollTo(19, 0.0f, 0.0f);  // clamped: the last card ends the view
    // Four cards of 50 fill the 200 pixels, so the furthest position is 20 - 4 = 16.
    EXPECT_FLOAT_EQ(cards->currentPosition(), 16.0f);
}

// The first row at least partly in view: rows of 40, 50, 60, 40, ... pixels in a 200-pixel view.
TEST_F(RecyclingListsTest, TheFirstVisibleIndexIsTheTopRowStillPartlyInView) {
    GameObject* view = Viewport();
    auto* list = view->AddComponent<RecyclingListView>();
    int32_t made = 0;
    list->SetCellFactory(Factory<TallItem>(&made));
    list->UpdateContentNow();
    // With no items there is no row to name, and the answer is -1.
    EXPECT_EQ(list->FirstVisibleIndex(), -1);
    std::vector<std::any> records;
    for (int32_t i = 0; i < 100; ++i) records.emplace_back(i);
    list->SetItems(std::move(records));
    list->UpdateContentNow();
    list->UpdateContentNow();  // the bound rows measured themselves
    // The offsets test the edges: row 0 ends at 40, so 39 still shows it and 40 does not; row 2
    // covers 90 to 150, so 100 gives 2 and 150 gives 3.
    for (const auto& [offset, first] : {std::pair{0.0f, 0}, {39.0f, 0}, {40.0f, 1}, {100.0f, 2}, {150.0f, 3}}) {
        list->SetScrollPosition(offset);
        list->UpdateContentNow();
        EXPECT_EQ(list->FirstVisibleIndex(), first) << offset;
    }
}

}  // namespace
}  // namespace platform
