#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UITestSupport.h"
#include "ui/decorations/Gradient_font.h"
#include "ui/decorations/RichTextAlphaAdapter.h"
#include "ui/decorations/UnderlineText.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/text/Typewriter.h"
#include "ui/text/TypewriterText.h"

namespace {

using platform::GameObject;
using platform::Graphic;

// A canvas draws a label again as it was while nothing its mesh is made of changed. Each change
// below (a setting of the toolkit's labels and mesh effects, or an effect running on its own)
// must show in the next frame: the label is drawn as it is built now, and differently from before.
class MeshEffectsRedrawTest : public platform::UITest {};

template <typename T>
T& On(Graphic& g) {
    return *g.gameObject()->GetComponent<T>();
}

TEST_F(MeshEffectsRedrawTest, EveryChangeToTheToolkitsLabelsAndEffectsShowsInTheNextFrame) {
    struct Case {
        const char* name;
        std::function<Graphic*(GameObject&)> make;  // the drawn label on a fresh 200x60 object
        std::function<void(Graphic&)> change;       // nothing: the effect runs by itself
    };
    const auto typed = [](TypewriterText::DisplyaType type) {
        return [type](GameObject& o) {
            auto* t = o.AddComponent<TypewriterText>();
            t->SetText("typed <color=#ff0000>out</color>");
            t->SetDisplayType(type);
            t->SetVisibleCharacterCount(2);
            t->SetHeadCharSmoothIndex(6.0f);
            return t;
        };
    };
    const auto oneByOne = typed(TypewriterText::DisplyaType::OneByOne);
    const auto smooth = typed(TypewriterText::DisplyaType::SmoothFade);
    const auto plain = [](GameObject& o) {
        auto* t = o.AddComponent<platform::Text>();
        t->SetText("label");
        t->SetColor({0.3f, 0.3f, 0.3f, 1.0f});  // a shine brightens it visibly
        return t;
    };
    const auto with = [plain]<typename Effect>(Effect*) {
        return [plain](GameObject& o) {
            Graphic* g = plain(o);
            o.AddComponent<Effect>();
            return g;
        };
    };
    const auto passLook = [plain](GameObject& o) {
        Graphic* g = plain(o);
        o.AddComponent<Gradient_font>();
        GameObject* cell = o.parent();
        cell->SetActive(false);
        cell->AddComponent<PassUserTagEffect>()->nameText = static_cast<platform::Text*>(g);
        cell->SetActive(true);
        return g;
    };
    const std::vector<Case> cases{
        {"visible characters", oneByOne, [](Graphic& g) { static_cast<TypewriterText&>(g).SetVisibleCharacterCount(5); }},
        {"fade head", smooth, [](Graphic& g) { static_cast<TypewriterText&>(g).SetHeadCharSmoothIndex(3.5f); }},
        {"fade length", smooth, [](Graphic& g) { static_cast<TypewriterText&>(g).SetFadeCharLength(6.0f); }},
        {"display type", oneByOne, [](Graphic& g) { static_cast<TypewriterText&>(g).SetDisplayType(TypewriterText::DisplyaType::SmoothFade); }},
        {"typewriter running",
         [smooth](GameObject& o) {
             Graphic* g = smooth(o);
             o.AddComponent<Typewriter>()->StartEffect();
             return g;
         },
         nullptr},
        {"underline distance",
         [](GameObject& o) {
             auto* t = o.AddComponent<UnderlineText>();
             t->SetText("link");
             return t;
         },
         [](Graphic& g) { static_cast<UnderlineText&>(g).UnderLineDistance = 0.6f; }},
        {"gradient added", plain, [](Graphic& g) { g.gameObject()->AddComponent<Gradient_font>(); }},
        {"gradient colour", with(static_cast<Gradient_font*>(nullptr)), [](Graphic& g) { On<Gradient_font>(g).topColor = {255, 0, 0, 255}; }},
        {"gradient disabled", with(static_cast<Gradient_font*>(nullptr)), [](Graphic& g) { On<Gradient_font>(g).SetEnabled(false); }},
        {"shine playing",
         [with](GameObject& o) {
             Graphic* g = with(static_cast<UIShiny*>(nullptr))(o);
             On<UIShiny>(*g).Play();
             return g;
         },
         nullptr},
        {"shine width",
         [with](GameObject& o) {
             Graphic* g = with(static_cast<UIShiny*>(nullptr))(o);
             On<UIShiny>(*g).duration = 1000.0f;  // all but still
             On<UIShiny>(*g).Play();
             return g;
         },
         [](Graphic& g) { On<UIShiny>(g).width = 0.9f; }},
        {"pass look on", passLook, [](Graphic& g) { g.gameObject()->parent()->GetComponent<PassUserTagEffect>()->SetVisible(true); }},
        {"rich text alpha",
         [](GameObject& o) {
             auto* t = o.AddComponent<platform::Text>();
             t->SetText("<color=#ff0000ff>red</color>");
             o.AddComponent<RichTextAlphaAdapter>();
             return t;
         },
         [](Graphic& g) { g.SetColor({1, 1, 1, 0.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh label under a parent of its own, drawn alone on the canvas.
        GameObject* parent = Box("parent", 200, 150, 200, 60);
        platform::Object::Destroy(parent->GetComponent<platform::Image>());
        GameObject* object = GameObject::Create("drawn", parent);
        platform::RectOf(*object).SetSizeDelta({200, 60});
        Graphic* graphic = c.make(*object);
        engine.step(kDt);
        engine.step(kDt);
        const auto before = DrawnRuns();
        ASSERT_TRUE(Same(before, FreshRuns(*graphic)));
        if (c.change) c.change(*graphic);
        engine.step(kDt);
        EXPECT_FALSE(Same(DrawnRuns(), before)) << "the change shows";
        EXPECT_TRUE(Same(DrawnRuns(), FreshRuns(*graphic))) << "the label is drawn as it is built now";
        platform::Object::Destroy(parent);
    }
}

}  // namespace
