#include "UITestSupport.h"

#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/controls/Button.h"

namespace platform {
namespace {

class UIBindingsTest : public UITest {};

TEST_F(UIBindingsTest, ScriptsListenToButtonsAndSetImages) {
    LuaState lua;
    ClassBinder<Component>(lua, "Component");
    RegisterUIBindings(lua);
    GameObject* object = Box("button", 100, 100, 80, 40);
    lua.setGlobal("button", object->AddComponent<Button>());
    lua.setGlobal("image", object->GetComponent<Image>());
    lua.setGlobal("rect", &RectOf(*object));
    lua.run(R"(
        clicks = 0
        button:AddClickListener(function() clicks = clicks + 1 end)
        image.fillAmount = 0.25
        rect.sizeDelta = Vector2(120, 40)
        function count() return clicks end
    )");
    Click(100, 100);
    EXPECT_EQ(lua.call<int32_t>("count"), 1);
    EXPECT_FLOAT_EQ(object->GetComponent<Image>()->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(RectOf(*object).sizeDelta().x, 120.0f);
    lua.run("button.interactable = false");
    Click(100, 100);
    EXPECT_EQ(lua.call<int32_t>("count"), 1);
}

}  // namespace
}  // namespace platform
