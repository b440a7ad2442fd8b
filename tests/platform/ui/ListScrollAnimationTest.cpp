/*
 * Steps the engine by hand to check how lists and a scroller animate their position, what ends
 * such a move, and how cells are made and brought into view. List builds a view with its scroll
 * rect, content and rows and binds the visible cells; Steps then advances time in fixed frames, so
 * positions can be compared with values worked out from the ease. The tween manager finds a
 * running scroll by its target, the list or scroller itself, and the tests end and count scrolls
 * through it.
 */
#include "UITestSupport.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/PositionScrollView.h"
#include "platform/ui/lists/SizedCellList.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

class ListScrollAnimationTest : public UITest {
protected:
    // A 200-high view over 1000 rows of 50 pixels (offset of row i: 50 i).
    SizedCellList* List(CellFactory factory = {}, std::string appear = {}) {
        GameObject* view = Box("view", 200, 150, 200, 200);
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(&RectOf(*GameObject::Create("content", view)));
        auto* list = view->AddComponent<SizedCellList>();
        // Set before the first content update, so the rows bound by that update already play their
        // entry.
        list->cellAppearAnimation = std::move(appear);
        // An empty factory falls back to a bare cell: one child of the content with a SizedCell on
        // it.
        list->SetCellFactory(factory ? std::move(factory) : [](GameObject& content) {
            GameObject* cell = GameObject::Create("cell", &content);
            cell->AddComponent<SizedCell>();
            return cell;
        });
        for (int32_t i = 0; i < 1000; ++i) list->AddRow(0, 50, i);
        // Binds the visible rows now, without a frame passing, so a test can ask for a cell as
        // soon as List returns.
        list->UpdateContentNow();
        return list;
    }
    void Steps(int32_t n) {
        for (int32_t i = 0; i < n; ++i) engine.step(kDt);
    }
};

// In-out quintic: 16 t^5 for the first half; the default ease out cubic: 1 - (1 - t)^3.
TEST_F(ListScrollAnimationTest, SnapsFollowTheirEaseOverTheDuration) {
    struct Case {
        Ease ease;
        // Share of the whole distance covered after a quarter of the duration.
        float atQuarter;
    };
    for (const Case& c : {Case{Ease::InOutQuint, 16.0f / 1024.0f}, Case{Ease::Linear, 0.25f}, Case{kScrollEase, 1.0f - 27.0f / 64.0f}}) {
        SizedCellList* list = List();
        list->SnapTo(100, 1.0f, c.ease);  // 5000 pixels in 60 frames
        // A quarter of the 60 frames: about 78 pixels for the quintic, 1250 for linear and about
        // 2891 for the default ease.
        Steps(15);
        EXPECT_NEAR(list->scrollPosition(), 5000.0f * c.atQuarter, 1.0f) << static_cast<int>(c.ease);
        Steps(45);
        EXPECT_FLOAT_EQ(list->scrollPosition(), 5000.0f);
        EXPECT_FALSE(list->scrolling());
        GameObject::Destroy(list->gameObject());
    }
}

TEST_F(ListScrollAnimationTest, ScrollAnimationsAreTweensThatOneKillEnds) {
    SizedCellList* list = List();
    bool done = false;
    list->AnimateScrollTo(3000.0f, 1.0f, [&done] { done = true; });
    Steps(10);
    ASSERT_TRUE(list->scrolling());
    EXPECT_EQ(tweenManagerOf(engine).killTarget(list), 1);
    const float stopped = list->scrollPosition();
    // With the 10 frames before, this outlasts the one-second scroll: a tween that survived the
    // kill would have reached 3000 and called done.
    Steps(60);
    EXPECT_FLOAT_EQ(list->scrollPosition(), stopped);
    EXPECT_FALSE(done);
    EXPECT_FALSE(list->scrolling());

    // The scroller's snap is a tween of the same kind; a drag of its view would end it too.
    GameObject* object = Box("carousel", 200, 150, 200, 200);
    auto* scroller = object->AddComponent<Scroller>();
    scroller->SetTotalCount(50);
    scroller->ScrollTo(40.0f, 1.0f, {}, Ease::InOutQuint);
    Steps(30);
    EXPECT_NEAR(scroller->position(), 20.0f, 0.01f);  // in-out curves pass the middle at half time
    EXPECT_EQ(tweenManagerOf(engine).killTarget(scroller), 1);

    // A destroyed list leaves nothing running behind it.
    list->AnimateScrollTo(0.0f, 1.0f);
    // From here on the pointer serves just as a key for the tween count; the list's members must
    // not be read again.
    GameObject::Destroy(list->gameObject());
    Steps(2);
    EXPECT_EQ(tweenManagerOf(engine).countByTarget(list), 0);
}

TEST_F(ListScrollAnimationTest, ADragTakesOverFromASnap) {
    SizedCellList* list = List();
    // Without inertia the drag adds no motion of its own, so a change in position after the last
    // move would come from the snap.
    list->scrollRect()->inertia = false;
    list->AnimateScrollTo(3000.0f, 1.0f);
    Steps(5);
    Press(200, 100);
    MoveTo(200, 115);
    MoveTo(200, 135);
    const float held = list->scrollPosition();
    // The pointer is still down, 35 pixels from where it was pressed, and the snap would have had
    // most of its second left to run.
    Steps(30);
    EXPECT_FLOAT_EQ(list->scrollPosition(), held);
    Release(200, 135);
}

TEST_F(ListScrollAnimationTest, CellsAreCopiesOfTheTemplateWhoseHeightIsRead) {
    RegisterUIComponentTypes();
    ComponentRegistry::Instance().RegisterCopy<SizedCell>();
    GameObject* view = Box("view", 200, 150, 200, 200);
    view->AddComponent<ScrollRect>()->SetContent(&RectOf(*GameObject::Create("content", view)));
    GameObject* cellTemplate = Box("row", 0, 0, 180, 64, view);
    cellTemplate->AddComponent<SizedCell>();
    // The template sits under the view itself, so it is switched off to keep it from showing
    // beside its copies.
    cellTemplate->SetActive(false);
    auto* list = view->AddComponent<SizedCellList>();
    EXPECT_FLOAT_EQ(list->cellTemplateHeight(), 0.0f);
    list->SetCellTemplate(cellTemplate);
    EXPECT_EQ(list->cellTemplate(), cellTemplate);
    EXPECT_FLOAT_EQ(list->cellTemplateHeight(), 64.0f);
    for (int32_t i = 0; i < 10; ++i) list->AddRow(0, list->cellTemplateHeight(), i);
    list->UpdateContentNow();
    EXPECT_EQ(list->boundCellCount(), 4);  // 200 / 64, rounded up
    // Row 0 shows a copy; the template object is never used as a cell itself.
    EXPECT_NE(list->CellObjectAt(0), cellTemplate);

    GameObject* cards = Box("cards", 200, 150, 200, 200);
    auto* cardView = cards->AddComponent<PositionScrollView>();
    // The same template serves a second view of another class, although it remains a child of the
    // first.
    cardView->SetCellTemplate(cellTemplate);
    EXPECT_EQ(cardView->CellTemplate(), cellTemplate);
    EXPECT_FLOAT_EQ(cardView->cellTemplateHeight(), 64.0f);
}

TEST_F(ListScrollAnimationTest, ACellThatComesIntoViewPlaysItsSkeletonsEntry) {
    const auto data = SkeletonData::Parse("card", R"({"bones": [{"name": "root"}],
        "animations": [{"name": "in", "duration": 0.3}, {"name": "idle", "duration": 1}]})");
    SizedCellList* list = List([data](GameObject& content) {
        GameObject* cell = GameObject::Create("cell", &content);
        cell->AddComponent<SizedCell>();
        auto* skeleton = GameObject::Create("fx", cell)->AddComponent<SkeletonGraphic>();
        skeleton->SetSkeletonData(data);
        // Each new cell starts in idle, so finding "in" later proves that the list replaced it on
        // entry.
        skeleton->state().SetAnimation(0, "idle", true);
        return cell;
    }, "in");
    // Gives the name of the animation on track 0 of the row's skeleton, or an empty string if the
    // row has no cell or the track is empty.
    const auto playing = [list](int32_t row) {
        GameObject* cell = list->CellObjectAt(row);
        auto entry = cell ? cell->GetComponentsInChildren<SkeletonGraphic>().at(0)->state().GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : std::string();
    };
    EXPECT_EQ(playing(0), "in");
    // Back to idle; a rebind of a row in view is no entry, a row scrolled into view is.
    list->CellObjectAt(0)->GetComponentsInChildren<SkeletonGraphic>().at(0)->state().SetAnimation(0, "idle", true);
    list->UpdateRow(0, 7);
    EXPECT_EQ(playing(0), "idle");
    // Row 20 starts at 20 x 50 = 1000, so it becomes the top row, well outside the rows 0 to 3
    // first in view.
    list->SetScrollPosition(1000.0f);
    list->UpdateContentNow();
    EXPECT_EQ(playing(20), "in");
}

}  // namespace
}  // namespace platform
