/*
 * Checks that showing a window reveals its content child and that the two end calls run the
 * functions given beforehand. Show and Close change the animator state at once, with no engine
 * step between.
 */
#include "ui/WindowAnimationStatue.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowAnimationStatueTest, ShowRevealsTheContentAndTheEndsRelayToTheScript) {
    platform::Engine engine;
    platform::GameObject* window = platform::GameObject::Create("window");
    // The child exists before the component is added, which switches it off during AddComponent.
    platform::GameObject* all = platform::GameObject::Create("all", window);
    auto* animator = window->AddComponent<platform::Animator>();
    auto* statue = window->AddComponent<WindowAnimationStatue>();
    EXPECT_FALSE(all->activeSelf()) << "the content waits for Show";

    int shown = 0;
    int hidden = 0;
    statue->InitLuaFunction([&] { ++shown; }, [&] { ++hidden; });
    statue->Show();
    EXPECT_TRUE(all->activeSelf());
    EXPECT_EQ(animator->currentStateName(), "start");
    statue->Close();
    EXPECT_EQ(animator->currentStateName(), "over");
    // The functions run from these end calls and not from Show or Close, so the counts match the
    // calls made here.
    statue->ShowOver();
    statue->HideOver();
    statue->HideOver();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 2) << "the functions stay for later calls";
}

}  // namespace
