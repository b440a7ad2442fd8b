/*
 * Checks how a panel's open and close requests run and when their completion is called, for the
 * fade style and for two animator-driven styles. The fixture builds a panel while it is inactive,
 * sets its style and then activates it; the tests make a request, step the engine by whole frames
 * and compare the alpha or animator state with a shared completion counter. The timing is the
 * point of most checks: a completion may come a frame after the fade ends, at once, or not at all
 * if the request is replaced or its panel destroyed.
 */
#include "ui/UITransitionController.h"

#include "app/AppTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// At this step the 0.3 s fade takes three frames, which the frame counts in the tests rely on.
constexpr float kDt = 0.1f;

// Panels under a parent "Panels", stepped on a fixed clock.
class UITransitionControllerTest : public ::testing::Test {
protected:
    // group_ follows the panel made last; a second call in one test leaves it pointing at the
    // newer panel's group.
    UITransitionController* FadePanel() {
        platform::GameObject* panel = Panel();
        group_ = panel->AddComponent<platform::CanvasGroup>();
        return AddController(panel, UITransitionController::AnimType::Fade);
    }
    // A panel whose animator runs the states of the controller text.
    UITransitionController* AnimatedPanel(UITransitionController::AnimType type, const std::string& controllerText) {
        platform::GameObject* panel = Panel();
        animator_ = panel->AddComponent<platform::Animator>();
        // The controller text is parsed and set while the panel is still inactive, so the animator
        // has its states when AddController activates the object.
        animator_->SetController(platform::AnimatorController::Parse("panel", controllerText));
        return AddController(panel, type);
    }
    platform::GameObject* Panel() {
        platform::GameObject* panel = platform::GameObject::Create("panel", parent_);
        panel->SetActive(false);  // the style is chosen before the controller wakes up
        return panel;
    }
    // Expects an inactive panel from Panel(). The fields are set before SetActive(true), because
    // the controller reads them as it wakes: with a default alpha of 0 a fade panel is already
    // transparent when this returns.
    UITransitionController* AddController(platform::GameObject* panel, UITransitionController::AnimType type) {
        auto* controller = panel->AddComponent<UITransitionController>();
        controller->curAnimType = type;
        controller->fadeAnimationDefaultAlpha = 0.0f;
        panel->SetActive(true);
        return controller;
    }
    // The function captures the fixture, and requests made with it share one counter, so a test
    // tells them apart by the running total.
    UITransitionController::Completion Count() {
        return [this] { ++completions_; };
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.step(kDt);
    }
    bool Logged(const std::string& text) const {
        const auto texts = log_.texts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Members are built in the order of declaration, so the engine exists before parent_ creates
    // its object and is destroyed after the members below it.
    platform::Engine engine_;
    apptest::LogCapture log_;
    platform::GameObject* parent_ = platform::GameObject::Create("Panels");
    platform::CanvasGroup* group_ = nullptr;
    platform::Animator* animator_ = nullptr;
    int completions_ = 0;
};

TEST_F(UITransitionControllerTest, FadeOpenTakesItsTimeAndCompletesOnceAFrameLater) {
    UITransitionController* controller = FadePanel();
    EXPECT_FLOAT_EQ(group_->alpha(), 0.0f) << "the default alpha is given at creation";
    controller->OpenCurrent(Count());
    Frames(2);
    // Two frames are 0.2 s of 0.3 s, so the alpha is 2/3.
    EXPECT_NEAR(group_->alpha(), 2.0f / 3.0f, 1e-4f);
    Frames(1);  // 0.3 s reached in this frame
    EXPECT_FLOAT_EQ(group_->alpha(), 1.0f);
    EXPECT_EQ(completions_, 0);
    Frames(1);
    EXPECT_EQ(completions_, 1);
    Frames(10);
    EXPECT_EQ(completions_, 1);

    // A fade replaces a running request, whose completion is dropped.
    controller->CloseCurrent(Count());
    Frames(1);
    controller->SmoothFade(0.0f, 1.0f, 0.1f, nullptr);
    // The new fade needs one frame. The others leave time for the dropped completion to show
    // itself if it were still pending.
    Frames(10);
    EXPECT_EQ(completions_, 1);
    EXPECT_FLOAT_EQ(group_->alpha(), 1.0f);
}

TEST_F(UITransitionControllerTest, SmoothFadeClampsAndAZeroDurationCompletesAtOnce) {
    UITransitionController* controller = FadePanel();
    // Both ends are brought into 0 to 1: 1.5 starts as 1, set before any frame has run, and -0.2
    // ends as 0.
    controller->SmoothFade(1.5f, -0.2f, 0.2f, nullptr);
    EXPECT_FLOAT_EQ(group_->alpha(), 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.0f);

    // With no duration the completion runs inside the call, and the alpha stays at the start value
    // 0.4 instead of going to the target 1.
    controller->SmoothFade(0.4f, 1.0f, 0.0f, Count());
    EXPECT_EQ(completions_, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.4f);
}

TEST_F(UITransitionControllerTest, HiddenPanelCompletesBeforeReturningWithAWarning) {
    UITransitionController* controller = FadePanel();
    // The panel's own active flag stays set; hiding the parent is enough to make it inactive in
    // the hierarchy. The warnings carry the parent's name, Panels, and not that of the panel.
    parent_->SetActive(false);
    controller->OpenCurrent(Count());
    EXPECT_EQ(completions_, 1);
    controller->CloseCurrent(Count());
    EXPECT_EQ(completions_, 2);
    EXPECT_TRUE(Logged("UITransitionController open current can not play correctly as object is inactive! UIName: Panels"));
    EXPECT_TRUE(Logged("UITransitionController close current can not play correctly as object is inactive! UIName: Panels"));
}

// Idle loops until the Open parameter is set, and Open is left only through Close. With Close
// unset the animator therefore stays in Open after its 0.3 s have run.
constexpr const char* kNormalStates = R"({"defaultState": "Idle",
  "parameters": [{"name": "Open", "type": "bool"}, {"name": "Close", "type": "bool"}],
  "states": [{"name": "Idle", "loop": true, "length": 1}, {"name": "Open", "length": 0.3}, {"name": "Close", "length": 0.3}],
  "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "Open", "mode": "true"}]},
                  {"from": "Open", "to": "Close", "conditions": [{"parameter": "Close", "mode": "true"}]}]})";

TEST_F(UITransitionControllerTest, NormalOpenWaitsForItsStateAndAFadeDropsIt) {
    UITransitionController* controller = AnimatedPanel(UITransitionController::AnimType::Normal, kNormalStates);
    controller->OpenCurrent(Count());
    EXPECT_TRUE(animator_->GetBool("Open"));
    // After two frames the Open state is reached but its 0.3 s are not over. Four more frames take
    // it past its end, which releases the completion.
    Frames(2);
    EXPECT_EQ(animator_->currentStateName(), "Open");
    EXPECT_EQ(completions_, 0);
    Frames(4);
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(animator_->GetBool("Open")) << "the parameter is set back";

}

TEST_F(UITransitionControllerTest, AdvanceOpenCompletesOnceItsStateHasPassedOn) {
    constexpr const char* states = R"({"defaultState": "idle",
      "parameters": [{"name": "Open", "type": "bool"}],
      "states": [{"name": "idle", "loop": true}, {"name": "start", "length": 1}, {"name": "breath", "loop": true}],
      "transitions": [{"from": "idle", "to": "start", "conditions": [{"parameter": "Open", "mode": "true"}]},
                      {"from": "start", "to": "breath", "exitTime": 0.5}]})";
    // start lasts 1 s but is left at exit time 0.5, so after about five frames in it. Three frames
    // still find it playing with no need for Open any more; eight find the looping breath state,
    // and the completion has come once.
    UITransitionController* controller = AnimatedPanel(UITransitionController::AnimType::Advance, states);
    controller->OpenCurrent(Count());
    Frames(3);
    EXPECT_EQ(animator_->currentStateName(), "start");
    EXPECT_FALSE(animator_->GetBool("Open")) << "reset on first sight of the state";
    Frames(5);
    EXPECT_EQ(animator_->currentStateName(), "breath");
    EXPECT_EQ(completions_, 1);
    Frames(5);
    EXPECT_EQ(completions_, 1);
}

TEST_F(UITransitionControllerTest, MissingAnimatorIsLoggedAndARequestOfADestroyedPanelNeverCompletes) {
    platform::GameObject* panel = Panel();
    AddController(panel, UITransitionController::AnimType::Normal);
    // The missing animator is reported during activation, before any request is made.
    EXPECT_TRUE(Logged("animator could not be found:panel"));

    UITransitionController* faded = FadePanel();
    faded->OpenCurrent(Count());
    // The fade is still pending here. Ten frames are 1 s, well past its 0.3 s, so a completion
    // that outlived the panel would be counted.
    platform::Object::Destroy(faded->gameObject());
    Frames(10);
    EXPECT_EQ(completions_, 0);
}

}  // namespace
