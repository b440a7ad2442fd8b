/*
 * Checks the components that fit cameras, canvases, buttons and scaled elements to the screen or
 * to their parent. A headless input backend supplies the screen size; the tests change it, step
 * the engine and read the fitted values back. Camera and canvas follow one rule: a screen taller
 * than the design keeps the design width, a wider one keeps the height. Other tests cover sizes
 * that cannot be divided by, listeners that change the list while it is being told, and a layout
 * group switched off and on by a frame counter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "ui/LogCapture.h"
#include "ui/adapters/ButtonAdapter.h"
#include "ui/adapters/DoubleChildContentFilterAdapter.h"
#include "ui/adapters/ScreenAdapterCamera.h"
#include "ui/adapters/ScreenAdapterCanvas.h"
#include "ui/adapters/UIScaler.h"

namespace {

using platform::GameObject;

class ScreenAdaptersTest : public ::testing::Test {
protected:
    ScreenAdaptersTest() {
        auto backend = std::make_unique<platform::HeadlessInputBackend>(720, 1600);
        // The raw pointer is taken before the backend is moved into Input, which owns it from then
        // on. The tests need it to change the screen size later.
        input = backend.get();
        platform::Input::Install(engine, std::move(backend));
    }
    // The step is part of the change: the adapters notice a new size during a frame, not when it
    // is set.
    void Screen(int32_t width, int32_t height) {
        input->setScreenSize(width, height);
        engine.step(kDt);
    }
    // Leaves the engine unstepped, so a test can register listeners or change the screen before
    // the first frame fits the camera. The Camera is added before the adapter that works on it.
    ScreenAdapterCamera* AdaptedCamera() {
        GameObject* object = GameObject::Create("camera");
        camera = object->AddComponent<platform::Camera>();
        return object->AddComponent<ScreenAdapterCamera>();
    }

    static constexpr float kDt = 1.0f / 60.0f;
    platform::Engine engine;
    platform::HeadlessInputBackend* input = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(ScreenAdaptersTest, CameraKeepsTheDesignWidthOnATallScreenAndTheHeightOnAWideOne) {
    ScreenAdapterCamera* adapter = AdaptedCamera();
    int told = 0;
    adapter->RegisterCameraAdaptCompleteListener({nullptr, nullptr, [&] { ++told; }, {}});
    engine.step(kDt);
    EXPECT_FLOAT_EQ(adapter->designResolutionSize.x, 1080.0f);
    // The 720 x 1600 screen is narrower than the 1080 x 1920 design, so the width stays and the
    // height becomes 1080 * 1600 / 720 = 2400. The orthographic size is half of that at 100 units
    // to one: 12.
    EXPECT_FLOAT_EQ(adapter->designResolutionSize.y, 2400.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 12.0f);
    EXPECT_EQ(told, 1);
    // A resized window fits again from the design size as set, and tells the listeners again.
    Screen(1536, 2048);
    // 1536 / 2048 is 0.75, against 0.5625 for the design, so the height 1920 stays and the width
    // becomes 1920 * 0.75 = 1440. Fitting from the earlier result of 1080 x 2400 would give other
    // numbers.
    EXPECT_FLOAT_EQ(adapter->designResolutionSize.x, 1440.0f);
    EXPECT_FLOAT_EQ(adapter->designResolutionSize.y, 1920.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.6f);
    EXPECT_EQ(told, 2);
    // The maximum caps the result: the same screen asks for 9.6 and gets 8.
    adapter->maxCameraOrthographicSize = 8.0f;
    adapter->Adapt();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 8.0f);
}

TEST_F(ScreenAdaptersTest, ListenersAreCalledPerSubscriptionAndRemovedOneAtATime) {
    ScreenAdapterCamera* adapter = AdaptedCamera();
    int calls = 0;
    int receiver = 0;
    const ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate listener{&receiver, &calls, [&] { ++calls; }, {}};
    adapter->RegisterCameraAdaptCompleteListener(listener);
    adapter->RegisterCameraAdaptCompleteListener(listener);
    // An empty delegate must be harmless: it adds nothing to the count when the listeners are
    // told.
    adapter->RegisterCameraAdaptCompleteListener({});
    adapter->Adapt();
    EXPECT_EQ(calls, 2);
    adapter->RemoveCameraAdaptCompleteListener(listener);
    adapter->Adapt();
    // One of the two equal subscriptions is left, so this round adds one call to the earlier two.
    EXPECT_EQ(calls, 3);
    // A listener that removes itself while it is told.
    ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate self{&receiver, &receiver, nullptr, {}};
    int selfCalls = 0;
    // The function is assigned after self exists because it passes self to the removal. The
    // registration below must come after this, or it would hand over a delegate with nothing to
    // call.
    self.invoke = [&] {
        ++selfCalls;
        adapter->RemoveCameraAdaptCompleteListener(self);
    };
    adapter->RegisterCameraAdaptCompleteListener(self);
    // The first round calls the listener, which removes itself while the round is still running;
    // the second must no longer reach it.
    adapter->Adapt();
    adapter->Adapt();
    EXPECT_EQ(selfCalls, 1);
}

// A screen without an area (no window yet, a minimised one) has no aspect: dividing by it would
// put NaN into the camera and the canvas.
TEST(ScreenWithoutAreaTest, KeepsTheCameraAndTheCanvasWithAWarning) {
    platform::Engine engine;  // neither a window nor an input screen: a 0 x 0 screen
    GameObject* object = GameObject::Create("camera");
    auto* camera = object->AddComponent<platform::Camera>();
    // A value set by hand, so that the check after the step can tell an untouched camera from a
    // fitted one.
    camera->SetOrthographicSize(5.0f);
    object->AddComponent<ScreenAdapterCamera>();
    auto* scaler = object->AddComponent<platform::CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    object->AddComponent<ScreenAdapterCanvas>();
    // Capturing starts just before the step, so the two warnings must come from the frame itself
    // and not from adding the components.
    LogCapture log;
    engine.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 1920.0f);
    EXPECT_TRUE(log.Contains("[ScreenAdapterCamera]"));
    EXPECT_TRUE(log.Contains("[ScreenAdapterCanvas]"));
}

TEST_F(ScreenAdaptersTest, AVeryThinScreenStillGivesAFiniteCamera) {
    ScreenAdapterCamera* adapter = AdaptedCamera();
    // This is the first size the adapter sees. Keeping the width 1080 asks for a height of 1080 *
    // 100000 = 108000000, large but still finite.
    Screen(1, 100000);
    EXPECT_TRUE(std::isfinite(camera->orthographicSize()));
    EXPECT_FLOAT_EQ(adapter->designResolutionSize.x, 1080.0f);
}

TEST_F(ScreenAdaptersTest, CanvasMatchesTheWidthOfATallScreenAndTheHeightOfAWideOne) {
    GameObject* object = GameObject::Create("canvas");
    auto* scaler = object->AddComponent<platform::CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    object->AddComponent<ScreenAdapterCanvas>();
    engine.step(kDt);
    EXPECT_EQ(scaler->uiScaleMode(), platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 2400.0f);
    // A match of 0 scales by the width and 1 by the height, so the match always names the side
    // whose design length was kept.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.0f);
    Screen(1536, 2048);
    EXPECT_FLOAT_EQ(scaler->referenceResolution().x, 1440.0f);
    EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 1920.0f);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f);
}

TEST_F(ScreenAdaptersTest, ButtonBackgroundsByLabelWidth) {
    ButtonAdapter adapter;
    adapter.defaultButtonLevel = 3;
    // The limit itself belongs to neither background: at level 3 a width of 332 gives the first,
    // 300 the second, and 331 an empty name. Level 2 keeps only the first background, and level 4
    // has none even at 1000.
    EXPECT_EQ(adapter.BackgroundFor(331), "");
    EXPECT_EQ(adapter.BackgroundFor(332), "common_title_bg1");
    EXPECT_EQ(adapter.BackgroundFor(300), "common_title_bg2");
    EXPECT_EQ(adapter.BackgroundFor(214), "");
    adapter.defaultButtonLevel = 2;
    EXPECT_EQ(adapter.BackgroundFor(300), "");
    EXPECT_EQ(adapter.BackgroundFor(332), "common_title_bg1");
    adapter.defaultButtonLevel = 4;
    EXPECT_EQ(adapter.BackgroundFor(1000), "");
}

TEST_F(ScreenAdaptersTest, ScalerMatchesItsParentAndCanRefuseToShrink) {
    GameObject* parent = GameObject::Create("parent");
    platform::RectOf(*parent).SetSizeDelta({100.0f, 50.0f});
    GameObject* child = GameObject::Create("child", parent);
    platform::RectOf(*child).SetSizeDelta({200.0f, 200.0f});
    // Inactive while the flags are set, so that the first fit already sees them.
    child->SetActive(false);
    auto* scaler = child->AddComponent<UIScaler>();
    scaler->fitParentHeight = true;
    scaler->fitOnlyTheScaleIncrease = true;
    child->SetActive(true);
    engine.step(kDt);
    // The height ratio is 50 / 200 = 0.25, below 1, so fitOnlyTheScaleIncrease leaves the scale
    // alone.
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 1.0f) << "a smaller parent does not shrink it";
    scaler->fitOnlyTheScaleIncrease = false;
    scaler->fitParentWidth = true;
    scaler->Fit();
    // The two fits multiply: 0.25 for the height, then 100 / 200 = 0.5 for the width, giving 0.125
    // on the axis checked.
    EXPECT_FLOAT_EQ(child->transform().localScale().y, 0.25f * 0.5f) << "height first, then width";
    // An element without a size cannot be matched: dividing by it gave an infinite scale.
    platform::RectOf(*child).SetSizeDelta({0.0f, 0.0f});
    // Puts back the scale changed by the last fit, so that an unchanged 1 shows that nothing was
    // applied.
    child->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    scaler->Fit();
    EXPECT_EQ(child->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(ScreenAdaptersTest, LayoutRebuildTogglesTheGroupByItsCounter) {
    for (int counter : {1, 2, 4}) {
        SCOPED_TRACE(counter);
        GameObject* object = GameObject::Create("list");
        auto* layout = object->AddComponent<platform::VerticalLayoutGroup>();
        // The counter has to be in place before the component wakes up, as the frames are counted
        // from there.
        object->SetActive(false);
        object->AddComponent<DoubleChildContentFilterAdapter>()->refreshCounter = counter;
        object->SetActive(true);
        std::vector<bool> states;
        for (int frame = 0; frame < 5; ++frame) {
            engine.step(kDt);
            states.push_back(layout->enabled());
        }
        // The group goes off one frame before the counter runs out and comes on again when it
        // does: with 4 it is off in the third frame and on from the fourth. With 1 it is off from
        // the first frame and stays off for the five watched here.
        const std::vector<bool> expected = counter == 1   ? std::vector<bool>{false, false, false, false, false}
                                           : counter == 2 ? std::vector<bool>{false, true, true, true, true}
                                                          : std::vector<bool>{true, true, false, true, true};
        EXPECT_EQ(states, expected);
    }
}

}  // namespace
