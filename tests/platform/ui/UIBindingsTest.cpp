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

// A cross-fade moves the tint linearly over its duration, on unscaled time when asked, keeps the
// alpha without useAlpha, gives way to a newer fade and is at once for no duration; scripts reach it.
TEST_F(UIBindingsTest, GraphicsCrossFadeTheirTintAndScriptsAskForIt) {
    Image* image = Box("image", 100, 100, 40, 40)->GetComponent<Image>();
    engine.time().SetTimeScale(0.0f);
    image->CrossFadeColor({0.0f, 0.0f, 0.0f, 0.0f}, 4 * kDt, true, false);
    engine.step(kDt);
    EXPECT_NEAR(image->tint().r, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(image->tint().a, 1.0f);  // without useAlpha
    image->CrossFadeColor({0.0f, 0.0f, 0.0f, 0.0f}, 4 * kDt, false, true);  // scaled time stands still
    for (int i = 0; i < 8; ++i) engine.step(kDt);
    EXPECT_NEAR(image->tint().r, 0.75f, 1e-4f);
    engine.time().SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i) engine.step(kDt);
    EXPECT_EQ(image->tint(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));

    LuaState lua;
    ClassBinder<Component>(lua, "Component");
    RegisterUIBindings(lua);
    lua.setGlobal("image", image);
    lua.run("image:CrossFadeColor(0.5, 0.5, 0.5, 1, 0, true, true)");
    EXPECT_EQ(image->tint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

}  // namespace
}  // namespace platform
