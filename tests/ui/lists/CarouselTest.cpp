/*
 * Tests the looping carousel, its page dots and a paged scroll view by moving cells, sending
 * pointer input and stepping frames. Make builds a row of equal cells, and the tests follow the
 * head cell's x position, from which the carousel works out its index. Index changes arrive
 * through a callback and are gathered in reported. The frame counts matter: a snap moves for ten
 * frames and ends on the eleventh, so checks made earlier would still see it under way.
 */
#include "platform/ui/UITestSupport.h"

#include "platform/tween/EngineTweens.h"
#include "ui/lists/carousel/Carousel.h"
#include "ui/lists/carousel/CreateIndex.h"
#include "ui/lists/carousel/RebornScrollview.h"

namespace {

using platform::GameObject;
using platform::RectOf;
using Reborn::Carousel;

class CarouselTest : public platform::UITest {
protected:
    // Five cells of 400 with spacing 20 (a step of 420) in a 600-wide view at the canvas centre.
    Carousel* Make(int32_t cells = 5) {
        GameObject* view = Box("carousel", 200, 150, 600, 300);
        // The size given here is a placeholder: resizeChildren gives the cells their CellSize once
        // cell size and spacing are set.
        for (int32_t i = 0; i < cells; ++i) Box("page" + std::to_string(i), 0, 0, 10, 10, view);
        auto* carousel = view->AddComponent<Carousel>();
        carousel->CellSize = {400, 280};
        carousel->Spacing = {20, 0};
        carousel->resizeChildren();
        // Set before the first frame, so index changes from the frames on are recorded.
        carousel->OnIndexChange = [this](int32_t index) { reported.push_back(index); };
        engine.step(kDt);
        return carousel;
    }
    static float HeadX(const Carousel& c) { return c.headCell()->anchoredPosition().x; }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) engine.step(kDt);
    }
    std::vector<int32_t> reported;
};

TEST_F(CarouselTest, TheIndexFollowsTheHeadCellsPositionInWholeSteps) {
    Carousel* carousel = Make();
    // Five cells of 400 and four gaps of 20 make 2080.
    EXPECT_TRUE(carousel->ContentIsLongerThanRect());  // 2080 > 600
    struct Case {
        float head;
        int32_t index;
    };
    // The index is the head position divided by -420, rounded and wrapped: -840 gives 2, while 420
    // gives -1 and so 4. The pair -209 and -211 lies on either side of half a step, 210.
    for (const Case c : {Case{-840, 2}, Case{420, 4}, Case{-209, 0}, Case{-211, 1}, Case{0, 0}}) {
        // TweenToCorrect takes a distance, not a position, so the head cell's current place is
        // subtracted first.
        carousel->TweenToCorrect({c.head - HeadX(*carousel), 0});
        EXPECT_EQ(carousel->CurrentIndex(), c.index) << c.head;
    }
}

TEST_F(CarouselTest, MoveToIndexSnapsOverTheStepCountAndMarksTheWrappedDot) {
    Carousel* carousel = Make();
    GameObject* dotTemplate = Box("dot", 0, 0, 10, 10);
    Box("curPage", 0, 0, 5, 5, dotTemplate);
    Box("notPage", 0, 0, 5, 5, dotTemplate);
    auto* dots = carousel->gameObject()->AddComponent<Reborn::CreateIndex>();
    dots->dotTemplate = dotTemplate;
    dots->dotsContainer = Box("dots", 200, 20, 200, 20);
    dots->carousel = carousel;
    dots->CreatDians();
    ASSERT_EQ(dots->dots().size(), 5u);
    // A dot marks the current page by showing its curPage child.
    const auto current = [&dots](size_t i) { return dots->dots()[i]->FindChild("curPage")->activeSelf(); };
    EXPECT_TRUE(current(0));
    Frames(1);  // Start takes the page dots of the object

    ASSERT_FALSE(carousel->snapping()) << HeadX(*carousel) << " " << carousel->CurrentIndex();
    // A move to the index already shown must not start a snap.
    carousel->MoveToIndex(carousel->CurrentIndex());
    EXPECT_FALSE(carousel->snapping());
    const float start = HeadX(*carousel);
    carousel->MoveToIndex(-1);  // one step backwards: the cells move right by 420
    // The dots change as soon as the move is asked for, while the cells have yet to travel. Index
    // -1 wraps to the last of five.
    EXPECT_TRUE(current(4));
    EXPECT_FALSE(current(0));
    Frames(5);
    // Half the frames cover half the distance: the snap moves evenly, 42 per frame.
    EXPECT_NEAR(HeadX(*carousel) - start, 210.0f, 0.01f);
    Frames(5);
    EXPECT_NEAR(HeadX(*carousel) - start, 420.0f, 0.01f);
    EXPECT_TRUE(carousel->snapping());
    Frames(1);  // ends on the eleventh frame
    EXPECT_FALSE(carousel->snapping());
    EXPECT_EQ(carousel->CurrentIndex(), 4);
    EXPECT_EQ(reported.back(), 4);
}

TEST_F(CarouselTest, AQuickSwipeTurnsAPageAndASlowDragSnapsBack) {
    struct Case {
        int32_t dragFrames;  // frames of dragging at 1/60 s
        int32_t page;
    };
    // The drags cover 60 and 120, both short of half a step, so distance alone would return to
    // page 0 each time. The quick one lasts 0.1 s and turns the page; the slow one lasts 0.2 s and
    // does not.
    for (const Case c : {Case{6, 1}, Case{12, 0}}) {
        Carousel* carousel = Make();
        Press(200, 150);
        for (int32_t i = 1; i <= c.dragFrames; ++i) MoveTo(200.0f - 10.0f * static_cast<float>(i), 150);
        Release(200.0f - 10.0f * static_cast<float>(c.dragFrames), 150);
        Frames(20);
        EXPECT_EQ(carousel->CurrentIndex(), c.page) << c.dragFrames;
        // Nothing left over after dividing by 420 means the row rests on a whole step.
        EXPECT_NEAR(std::fmod(std::abs(HeadX(*carousel)), 420.0f), 0.0f, 0.01f);
        // The next case builds its carousel at the same place, so the old one must be gone before
        // the pointer is pressed again.
        GameObject::Destroy(carousel->gameObject());
        Frames(1);
    }
}

TEST_F(CarouselTest, ShortRowsNeitherWrapNorReportAndOneCellMakesNoDots) {
    // A single cell of 400 fits into the view of 600, so there is nothing to wrap.
    Carousel* carousel = Make(1);
    EXPECT_FALSE(carousel->ContentIsLongerThanRect());
    carousel->AutoLoop = true;
    // Two seconds of frames with the auto loop on must not produce an index change.
    Frames(120);
    EXPECT_TRUE(reported.empty());
    auto* dots = carousel->gameObject()->AddComponent<Reborn::CreateIndex>();
    dots->dotTemplate = Box("dot", 0, 0, 10, 10);
    dots->dotsContainer = Box("dots", 0, 0, 10, 10);
    dots->carousel = carousel;
    dots->CreatDians();
    EXPECT_TRUE(dots->dots().empty());
}

TEST_F(CarouselTest, TheAutoLoopTurnsAPageEveryInterval) {
    Carousel* carousel = Make();
    carousel->AutoLoop = true;
    carousel->LoopSpace = 0.5f;
    Frames(31);  // the timer passes 0.5 s on the 31st frame
    // The snap begun by the timer needs its ten moving frames and the one that ends it.
    Frames(11);
    EXPECT_EQ(carousel->CurrentIndex(), 1);
}

TEST_F(CarouselTest, PagedScrollViewSettlesOnTheNearestPageAndTellsTheScript) {
    GameObject* object = Box("pages", 200, 150, 400, 200);
    GameObject* content = Box("content", 0, 0, 1000, 200, object);
    auto* pages = object->AddComponent<Reborn::RebornScrollview>();
    pages->content = &RectOf(*content);
    std::vector<std::pair<int32_t, bool>> told;
    pages->MoveDian = [&told](int32_t page, bool reached) { told.emplace_back(page, reached); };
    engine.step(kDt);
    ASSERT_FLOAT_EQ(pages->pageWidth(), 1000.0f);
    platform::PointerEventData data;
    struct Case {
        float x;
        int32_t page;
        float settled;
    };
    // Pages count from 1 and page n rests at -(n - 1) x 1000. At -600 the nearer rest is -1000,
    // page 2; at -400 it is 0, page 1.
    for (const Case c : {Case{-600, 2, -1000}, Case{-400, 1, 0}}) {
        RectOf(*content).SetAnchoredPosition({0, 0});
        pages->OnBeginDrag(data);
        RectOf(*content).SetAnchoredPosition({c.x, 0});
        EXPECT_EQ(pages->GetCurIndex(), c.page);
        // Cleared after the query, so the comparison below covers just the drag end and the glide.
        told.clear();
        pages->OnEndDrag(data);
        for (int i = 0; i < 12; ++i) engine.step(kDt);  // 0.15 s
        EXPECT_FLOAT_EQ(RectOf(*content).anchoredPosition().x, c.settled);
        // Both drags begin on page 1, which is told first with false. The page reached follows
        // with true once the content has settled.
        EXPECT_EQ(told, (std::vector<std::pair<int32_t, bool>>{{1, false}, {c.page, true}}));
    }
}

}  // namespace
