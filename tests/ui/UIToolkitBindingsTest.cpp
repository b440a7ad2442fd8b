/*
 * Drives a panel's fade from Lua and checks the result from C++. The script requests the opening
 * with a completion function, the engine is stepped, and the Lua counter and the canvas group's
 * alpha are read back.
 */
#include "ui/UIToolkit.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/UITransitionController.h"

#include <gtest/gtest.h>

namespace {

// A script fades a panel in and hears the completion once.
TEST(UIToolkitBindingsTest, ScriptsRequestTransitionsWithACompletion) {
    platform::Engine engine;
    platform::LuaState lua;
    platform::ClassBinder<platform::Component>(lua, "Component");
    RegisterUIToolkitBindings(lua);
    platform::GameObject* panel = platform::GameObject::Create("panel");
    // The panel stays inactive until its style is set, so the controller wakes up as a fade.
    panel->SetActive(false);
    auto* group = panel->AddComponent<platform::CanvasGroup>();
    auto* controller = panel->AddComponent<UITransitionController>();
    controller->curAnimType = UITransitionController::AnimType::Fade;
    panel->SetActive(true);
    lua.setGlobal("panel", controller);
    lua.run(R"(
        done = 0
        assert(panel.curAnimType == UITransitionController.AnimType.Fade)
        panel:OpenCurrent(function() done = done + 1 end)
        function count() return done end
    )");
    // Thirty frames make 0.5 s, enough for the 0.3 s fade and the later frame in which it
    // completes.
    for (int frame = 0; frame < 30; ++frame) engine.step(1.0f / 60.0f);
    EXPECT_EQ(lua.call<int32_t>("count"), 1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // No step follows: the alpha must change within the call.
    lua.run("panel:FadeImmediately(0.25)");
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
}

}  // namespace
