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

// A typing label recolours only the glyphs whose alpha its reveal changes, in place of building
// its mesh again: every frame of a run, and of jumps of its properties back and forth, draws the
// label exactly as it is built now.
TEST_F(MeshEffectsRedrawTest, ATypingLabelIsDrawnAsBuiltNowInEveryFrame) {
    using Type = TypewriterText::DisplyaType;
    for (const Type type : {Type::OneByOne, Type::SmoothFade}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject* parent = Box("parent", 200, 150, 300, 60);
        platform::Object::Destroy(parent->GetComponent<platform::Image>());
        GameObject* object = GameObject::Create("typed", parent);
        platform::RectOf(*object).SetSizeDelta({300, 60});
        object->SetActive(false);  // the typewriter gives the label its type as it wakes
        auto* label = object->AddComponent<TypewriterText>();
        label->SetText("typed <color=#ff0000>out</color> in steps");
        label->SetTint({1.0f, 0.8f, 0.6f, 0.5f});
        auto* writer = object->AddComponent<Typewriter>();
        writer->displayType = type;
        writer->smoothFadeSpeed = 0.75f;
        object->SetActive(true);
        engine.step(kDt);
        writer->StartEffect();
        int differing = 0;
        std::vector<DrawnRun> last;
        for (int frame = 0; frame < 80; ++frame) {
            engine.step(kDt);
            ASSERT_TRUE(Same(DrawnRuns(), FreshRuns(*label))) << "frame " << frame;
            differing += Same(DrawnRuns(), last) ? 0 : 1;
            last = DrawnRuns();
        }
        EXPECT_GT(differing, 15) << "the reveal moved";
        writer->SetEnabled(false);
        // Forwards, backwards, to nothing shown and back, a longer and a shorter fade.
        const std::vector<std::pair<float, float>> jumps{{0.3f, 10.0f}, {0.9f, 10.0f}, {2.25f, 1.0f}, {7.0f, 1.0f}, {3.0f, 4.0f},
                                                         {0.0f, 4.0f},  {4.0f, 4.0f},  {4.0f, 0.0f},  {30.0f, 2.0f}, {1.5f, 2.0f}};
        for (const auto& [head, fade] : jumps) {
            SCOPED_TRACE(head);
            label->SetHeadCharSmoothIndex(head);
            label->SetFadeCharLength(fade);
            label->SetVisibleCharacterCount(static_cast<int32_t>(head));
            engine.step(kDt);
            ASSERT_TRUE(Same(DrawnRuns(), FreshRuns(*label)));
        }
        platform::Object::Destroy(parent);
    }
}

}  // namespace
