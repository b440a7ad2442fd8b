/*
 * Checks the paging of a scroll view and the listeners for presses and dummy events on live UI
 * objects. The paging tests build a view with Pages, move its scroll rect by hand through DragTo
 * and compare the page numbers that the callback gathers in reported. The pointer tests place
 * boxes on the canvas and press at their coordinates instead. Several components read their
 * settings when they wake, so those settings are given while the object is still inactive.
 */
#include <gtest/gtest.h>

#include "platform/ui/UITestSupport.h"
#include "platform/ui/controls/ScrollRect.h"
#include "ui/LogCapture.h"
#include "ui/input/AnySinglePressListener.h"
#include "ui/input/DummyPointerEvent.h"
#include "ui/input/PageView.h"
#include "ui/input/PointerPressListener.h"

namespace {

using platform::GameObject;

class InputHelpersTest : public platform::UITest {
protected:
    // A view 100 wide over a content of five pages, each as wide as the view.
    PageView* Pages(int count = 5, float pageWidth = 100.0f) {
        // Each call builds another view and points scroll at it, so DragTo has to be given the
        // page view of the latest call. The reported list is shared and not cleared.
        GameObject* view = Box("view", 200.0f, 150.0f, 100.0f, 100.0f);
        GameObject* content = GameObject::Create("content", view);
        auto& rect = platform::RectOf(*content);
        // Both horizontal anchors sit on the left edge, so the size delta below is the full width:
        // 5 pages x 100 = 500. Vertically the content stretches with the view.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 0.5f});
        rect.SetSizeDelta({pageWidth * static_cast<float>(count), 0.0f});
        for (int i = 0; i < count; ++i) GameObject::Create("page" + std::to_string(i), content);
        // The view is off while components are added, so the page view first wakes with its scroll
        // rect and content in place.
        view->SetActive(false);
        scroll = view->AddComponent<platform::ScrollRect>();
        scroll->horizontal = true;
        scroll->vertical = false;
        scroll->SetContent(&rect);
        auto* pages = view->AddComponent<PageView>();
        view->SetActive(true);
        pages->OnPageChanged = [this](int32_t page) { reported.push_back(page); };
        engine.step(kDt);
        return pages;
    }
    // Sets the scroll position directly between the two drag calls, so the page view sees a drag
    // from one normalized position to the other without any pointer movement.
    void DragTo(PageView* pages, float from, float to) {
        platform::PointerEventData data;
        scroll->SetNormalizedPosition({from, 0.0f});
        pages->OnBeginDrag(data);
        scroll->SetNormalizedPosition({to, 0.0f});
        pages->OnEndDrag(data);
    }
    platform::ScrollRect* scroll = nullptr;
    std::vector<int32_t> reported;
};

TEST_F(InputHelpersTest, PagePositionsSpanTheContent) {
    PageView* pages = Pages();
    // The scroll range is 500 - 100 = 400, so page i starts at i x 100 / 400, a quarter apart.
    EXPECT_EQ(pages->pagePositions(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    PageView* single = Pages(1);
    EXPECT_EQ(single->pagePositions(), (std::vector<float>{0.0f, 1.0f}));
}

// A content no wider than its view has nothing to scroll: dividing by the difference gave
// infinite page positions.
TEST_F(InputHelpersTest, PagesOfAContentThatCannotScrollStayInRange) {
    // Four pages of 25 make a content of exactly 100, the view's width, which leaves a scroll
    // range of zero.
    PageView* pages = Pages(4, 25.0f);
    for (float position : pages->pagePositions()) {
        EXPECT_GE(position, 0.0f);
        EXPECT_LE(position, 1.0f);
    }
    DragTo(pages, 0.0f, 0.0f);
    EXPECT_EQ(reported, (std::vector<int32_t>{0}));
}

TEST_F(InputHelpersTest, ADragEndGlidesToTheNearestPageAndReportsItOnce) {
    PageView* pages = Pages();
    // 0.6 lies 0.1 from page 2 at 0.5 and 0.15 from page 3 at 0.75. The report is expected before
    // any frame of the glide has run.
    DragTo(pages, 0.6f, 0.6f);
    EXPECT_EQ(reported, (std::vector<int32_t>{2}));
    for (int i = 0; i < 20; ++i) engine.step(kDt);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.5f) << "the glide ends exactly on the page";
    DragTo(pages, 0.5f, 0.55f);
    EXPECT_EQ(reported, (std::vector<int32_t>{2})) << "the same page is not reported again";
    // 0.125 is halfway between page 0 at 0 and page 1 at 0.25.
    EXPECT_EQ(pages->NearestPage(0.125f), 0) << "a tie takes the lower page";
    pages->sensitivity = 2.0f;
    // The drag covers 0.1, so the projected position is 0.8, only 0.05 from page 3. The plain end
    // position 0.6 would have picked page 2.
    DragTo(pages, 0.5f, 0.6f);
    EXPECT_EQ(reported.back(), 3) << "0.6 + 0.1 x 2 is nearest page 3";
}

TEST_F(InputHelpersTest, PageToJumpsOrWarnsAboutAPageThatDoesNotExist) {
    PageView* pages = Pages();
    pages->pageTo(3);
    // No frame runs in between: pageTo places the content at once, where a drag end glides.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.75f);
    EXPECT_EQ(reported, (std::vector<int32_t>{3}));
    pages->pageTo(3);
    EXPECT_EQ(reported.size(), 1u) << "the current page calls no script function";
    LogCapture log;
    // Page numbers run from 0 to 4, so 5 is the first one past the end. Both bad calls must leave
    // position and current page alone.
    pages->pageTo(5);
    pages->pageTo(-1);
    EXPECT_TRUE(log.Contains("页码不存在"));
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.75f);
    EXPECT_EQ(pages->currentPage(), 3);
}

TEST_F(InputHelpersTest, DummyEventsReachTheTargetAndClicksTheCallback) {
    // Target and overlay do not overlap, so a click on the overlay can reach the target only by
    // being passed on.
    GameObject* target = Box("target", 50.0f, 50.0f, 40.0f, 40.0f);
    Listen(target);
    GameObject* overlay = Box("overlay", 300.0f, 200.0f, 40.0f, 40.0f);
    auto* dummy = overlay->AddComponent<DummyPointerEvent>();
    int clicks = 0;
    dummy->onClick = [&] { ++clicks; };
    dummy->targetObject = target;
    Click(300.0f, 200.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "target:down"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "target:up"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "target:click"), log.end()) << "a click is not forwarded";
    dummy->ExecuteClick();
    EXPECT_NE(std::find(log.begin(), log.end(), "target:click"), log.end());
    // Named apart from log, which holds the pointer events heard by the target.
    LogCapture errors;
    dummy->targetObject = nullptr;
    dummy->ExecuteClick();
    EXPECT_TRUE(errors.Contains("target object of the dummy click was not found"));
}

TEST_F(InputHelpersTest, AnyPressOutsideTheExclusionTakenAtCreation) {
    GameObject* area = Box("area", 100.0f, 100.0f, 50.0f, 50.0f);
    GameObject* object = GameObject::Create("listener");
    // The exclusion is taken when the listener wakes, so the object stays off until ExcludeRect is
    // set.
    object->SetActive(false);
    auto* listener = object->AddComponent<AnySinglePressListener>();
    listener->ExcludeRect = &platform::RectOf(*area);
    object->SetActive(true);
    int presses = 0;
    listener->OnSinglePress = [&] { ++presses; };
    // The area spans 75 to 125 on both axes, so this point is its centre.
    Press(100.0f, 100.0f);
    EXPECT_EQ(presses, 0) << "inside the exclusion";
    Release(100.0f, 100.0f);
    Press(300.0f, 250.0f);
    EXPECT_EQ(presses, 1);
    engine.step(kDt);
    EXPECT_EQ(presses, 2) << "a finger held down counts every frame";
    Release(300.0f, 250.0f);
    // An exclusion given after creation excludes nothing.
    auto* late = GameObject::Create("late")->AddComponent<AnySinglePressListener>();
    int latePresses = 0;
    late->OnSinglePress = [&] { ++latePresses; };
    // The object was active from the start, so the listener has already woken without an
    // exclusion.
    late->ExcludeRect = &platform::RectOf(*area);
    Press(100.0f, 100.0f);
    EXPECT_GE(latePresses, 1);
}

TEST_F(InputHelpersTest, PressListenerHearsPressesAndDragStarts) {
    // On a scroll view, whose drags start from it.
    GameObject* button = Box("button", 200.0f, 150.0f, 80.0f, 80.0f);
    button->AddComponent<platform::ScrollRect>();
    auto* listener = button->AddComponent<PointerPressListener>();
    int presses = 0;
    listener->OnPress.AddListener([&] { ++presses; });
    Press(200.0f, 150.0f);
    // The press counts once and the start of the drag once. The further move and the release add
    // nothing, which gives two.
    MoveTo(230.0f, 150.0f);
    MoveTo(260.0f, 150.0f);
    Release(260.0f, 150.0f);
    EXPECT_EQ(presses, 2);
}

}  // namespace
