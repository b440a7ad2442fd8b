/*
 * Runs one Lua script over the UI toolkit to check that its classes can be created and called from
 * scripts. The bindings are registered first, then a single labelled object is made, and the
 * script adds component after component to it and asserts on what their methods and fields return.
 * Callbacks handed to the components raise Lua counters, which is how the script sees that they
 * ran. The engine is not stepped here, so the checks rest on direct calls, such as LateUpdate
 * called by hand.
 */
#include <gtest/gtest.h>

#include "app/lua/bindings/AppBindings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/Text.h"
#include "ui/UIToolkit.h"

namespace {

// Every toolkit class that scripts create or call, reached from Lua by its scene type name.
TEST(ToolkitScriptBindingsTest, ScriptsReachEveryToolkitClass) {
    platform::Engine engine;
    platform::LuaState lua;
    // The registrations have to come before lua.run, since the script names component types as
    // strings in AddComponent and reads tables such as EaseControl, UserTag and GameObject as
    // globals.
    RegisterUIToolkit();
    RegisterAppBindings(lua);
    platform::RegisterUIBindings(lua);
    RegisterUIToolkitBindings(lua);
    // The name matters: the script finds its holder with GameObject.Find("label"). The text
    // carries a colour tag, so the typewriter components added later start on rich text and not
    // only on plain letters.
    platform::GameObject* label = platform::GameObject::Create("label");
    label->AddComponent<platform::Text>()->SetText("ab<color=#ff0000>c</color>");
    lua.setGlobal("label", label);
    // The easing checks fix the argument order as time, start, change, duration: QuadEaseIn(1, 10,
    // 20, 2) is 10 + 20 * 0.5 * 0.5 = 15, and Linear(1, 10, 20, 4) is 10 + 20 * 0.25 = 15; were 20
    // the end value, Linear would give 12.5. The UserTag checks treat the pass tag as the bit of
    // value 2: adding it to 1 gives 3, and removing it from 3 leaves 1. The globals typed, told,
    // clicked and paged are set from callbacks, so they need to stay global or be captured by the
    // closures.
    lua.run(R"(
        local function near(a, b) return math.abs(a - b) < 1e-5 end
        assert(near(EaseControl.GetEaseProgress(EaseControl.Method.QuadEaseOut, 0.5), 0.75))
        assert(near(EaseControl.QuadEaseIn(1, 10, 20, 2), 15))
        assert(near(EaseControl.BackEaseOutIn(0, 0, 1, 1), 0))
        assert(near(EaseControl.Linear(1, 10, 20, 4), 15))

        local holder = GameObject.Find("label")
        local target = holder:FindChild("missing")
        local follower = holder:AddComponent("PositionFollower")
        follower.followYPosition = false
        follower:SetTarget(holder)
        follower:SetPosition(1, 2, 3)
        follower:LateUpdate()
        local tracker = holder:AddComponent("PositionDeltaTracker")
        tracker.trackZ = false
        tracker:TrackTarget(holder)
        tracker:LateUpdate()
        assert(holder:AddComponent("Floating").radius > 0)
        assert(holder:AddComponent("UVAnim").xspeed == 0)
        assert(holder:AddComponent("Rotate") ~= nil)
        assert(holder:AddComponent("BoneWorldScaleFollower"):SetBone("none") == false)
        assert(holder:AddComponent("Delay").isPlayed == false)

        typed = 0
        local effect = holder:AddComponent("TypewriterEffect")
        effect.charsPerSecond = 0
        effect:OnEffectFinish(function() typed = typed + 1 end)
        effect:StartEffect()
        effect:OnFinish()
        assert(typed == 1)
        local writer = holder:AddComponent("Typewriter")
        writer:OnEffectFinish(function() typed = typed + 1 end)
        writer:StartEffect()
        writer:FinishEffect()
        assert(typed == 2)
        assert(TypewriterText.DisplyaType.SmoothFade ~= nil)

        told = 0
        local camera = holder:AddComponent("ScreenAdapterCamera")
        local listener = function() told = told + 1 end
        camera:RegisterCameraAdaptCompleteListener(listener)
        camera:RegisterCameraAdaptCompleteListener(listener)
        camera:RemoveCameraAdaptCompleteListener(listener)
        assert(camera.designScaleMultiper == 1)
        holder:AddComponent("ScreenAdapterCanvas"):Adapt()
        assert(holder:AddComponent("UIScaler").fitParentHeight == false)
        assert(holder:AddComponent("ButtonAdapter").LimitToChangeTo1 == 331)
        assert(holder:AddComponent("TitleAdapter").LimitToChange == 354)
        assert(holder:AddComponent("DoubleChildContentFilterAdapter").refreshCounter == 4)

        clicked = 0
        local dummy = holder:AddComponent("DummyPointerEvent")
        dummy.onClick = function() clicked = clicked + 1 end
        dummy.targetObject = holder
        dummy:ExecuteClick()
        local press = holder:AddComponent("AnySinglePressListener")
        press.OnSinglePress = function() end
        holder:AddComponent("PointerPressListener"):AddPressListener(function() end)
        local field = holder:AddComponent("CustomInputField")
        field.text = "x"
        assert(field.text == "")
        assert(field.touchScreenKeyboard == false)
        local pages = holder:AddComponent("PageView")
        pages.OnPageChanged = function(page) paged = page end
        pages:pageTo(1)
        assert(paged == 1)

        assert(UserTag.IsPassUser(3) and not UserTag.IsPassUser(1))
        assert(UserTag.AddPassUserTag(1) == 3 and UserTag.RemovePassUserTag(3) == 1 and UserTag.GetPassUserTag() == 2)
        assert(UserTag.TagValue.Pass ~= nil)
        local pass = holder:AddComponent("PassUserTagEffect")
        pass:SetVisible(true)
        assert(pass.isEffectOn)
        pass:DestroyEffect()
        local flow = holder:AddComponent("StarSetFlowLightMaterial")
        assert(flow:IsStarted())
        flow:Flow()
        assert(holder:AddComponent("StarFlowLightSequence").TurnInterval == 2)

        function count() return clicked end
        holder:AddComponent("TimeClock"):SetFinish()
        assert(holder:AddComponent("RichTextAlphaAdapter") ~= nil)
        assert(holder:AddComponent("Gradient_font") ~= nil)
        assert(holder:AddComponent("EmptySpriteImage") ~= nil)
    )");
    // The script defines count near its end, after most of the asserts. A failed assert before
    // that point ends the chunk, and the function would not exist for this call.
    EXPECT_EQ(lua.call<int32_t>("count"), 1) << "the dummy click";
}

}  // namespace
