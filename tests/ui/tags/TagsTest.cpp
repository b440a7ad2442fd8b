/*
 * Checks how a pass user is marked and shown, and how bands of light sweep over star images. The
 * first test covers the tag bit alone and needs no engine; the rest build objects in the UITest
 * engine and advance it in steps of kDt. PassUserTagEffect dresses a label in a shine, a shadow
 * and an outline, and has to give the label back as it was. StarSetFlowLightMaterial runs a single
 * sweep and StarFlowLightSequence starts a chain of them, so those tests read state and draw
 * commands after a counted number of frames.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/ui/FlowLight.h"
#include "platform/ui/ShadowEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestSupport.h"
#include "ui/decorations/Gradient_font.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/StarFlowLightSequence.h"
#include "ui/tags/StarSetFlowLightMaterial.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

namespace {

using platform::GameObject;

TEST(UserTagTest, PassBitOfTheTag) {
    // The pass mark is the bit of value 2, and the other bits must survive: 1 gains it and becomes
    // 3, 3 loses it and becomes 1. In two's complement -1 has its bits all set, so adding changes
    // nothing and removing leaves -3.
    const struct {
        int32_t tag;
        bool pass;
        int32_t added;
        int32_t removed;
    } cases[] = {{0, false, 2, 0}, {1, false, 3, 1}, {2, true, 2, 0}, {3, true, 3, 1}, {-1, true, -1, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(UserTag::IsPassUser(c.tag), c.pass);
        EXPECT_EQ(UserTag::AddPassUserTag(c.tag), c.added);
        EXPECT_EQ(UserTag::RemovePassUserTag(c.tag), c.removed);
    }
    EXPECT_EQ(UserTag::GetPassUserTag(), 2);
}

class TagsTest : public platform::UITest {
protected:
    // A name label that already carries a mesh effect of its own, and its pass look.
    PassUserTagEffect* NameWithLook(platform::Text** labelOut, Gradient_font** ownOut) {
        GameObject* cell = Box("cell", 200.0f, 150.0f, 200.0f, 40.0f);
        GameObject* name = GameObject::Create("Name", cell);
        auto* label = name->AddComponent<platform::Text>();
        label->SetText("player");
        label->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        auto* own = name->AddComponent<Gradient_font>();
        // The cell is inactive while the effect is added, so nameText is already set when the cell
        // becomes active again.
        cell->SetActive(false);
        auto* effect = cell->AddComponent<PassUserTagEffect>();
        effect->nameText = label;
        cell->SetActive(true);
        *labelOut = label;
        *ownOut = own;
        return effect;
    }
};

TEST_F(TagsTest, PassLookSwitchesOnceAndRestoresTheLabel) {
    platform::Text* label = nullptr;
    Gradient_font* own = nullptr;
    PassUserTagEffect* effect = NameWithLook(&label, &own);
    effect->SetVisible(false);
    EXPECT_FLOAT_EQ(label->color().r, 0.2f) << "switching off a label that never had the look changes nothing";
    effect->SetVisible(true);
    UIShiny* shiny = effect->effectShiny();
    platform::ShadowEffect* shadow = effect->effectShadow();
    platform::ShadowEffect* outline = effect->effectOutline();
    ASSERT_TRUE(shiny && shadow && outline);
    EXPECT_EQ(outline->style, platform::ShadowEffect::Style::Outline);
    EXPECT_FLOAT_EQ(label->color().g, PassUserTagEffect::s_namePassColor.g);
    EXPECT_FALSE(own->enabled()) << "the label's own effects are off while the look is on";
    EXPECT_TRUE(shiny->playing());
    EXPECT_EQ(shadow->effectDistance, (platform::Vector2{0.0f, -3.0f}));
    effect->SetVisible(true);
    // The outline is a ShadowEffect too, so one application leaves two of them on the label. A
    // larger count would mean that the second SetVisible(true) had added them again.
    EXPECT_EQ(label->gameObject()->GetComponents<platform::ShadowEffect>().size(), 2u) << "applied once";
    effect->SetVisible(false);
    EXPECT_FLOAT_EQ(label->color().r, 0.2f);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(shadow->enabled());
    effect->SetVisible(true);
    EXPECT_EQ(effect->effectShiny(), shiny) << "the same components come back";
    EXPECT_EQ(effect->effectShadow(), shadow);
    effect->DestroyEffect();
    // The step lets the destruction go through before the components are counted; the shadow and
    // outline pointers must not be used after it.
    engine.step(kDt);
    EXPECT_FALSE(effect->isEffectOn());
    EXPECT_TRUE(label->gameObject()->GetComponents<platform::ShadowEffect>().empty());
    EXPECT_TRUE(own->enabled());
}

TEST_F(TagsTest, AChainOfFlowLightsSweepsInTurn) {
    std::vector<StarSetFlowLightMaterial*> lights;
    for (int i = 0; i < 3; ++i) {
        GameObject* star = Box("star" + std::to_string(i), 100.0f + 60.0f * static_cast<float>(i), 150.0f, 50.0f, 50.0f);
        lights.push_back(star->AddComponent<StarSetFlowLightMaterial>());
    }
    lights[0]->NextFlow = lights[1];
    lights[1]->NextFlow = lights[2];
    auto* sequence = GameObject::Create("sequence")->AddComponent<StarFlowLightSequence>();
    sequence->FlowLights = {lights[0], lights[1], lights[2]};
    // Each sweeps once after its creation; wait until all have ended.
    for (int i = 0; i < 60; ++i) engine.step(kDt);
    for (auto* light : lights) EXPECT_FALSE(light->IsStarted());
    // From 1 s on, the sequence starts the first at 2 s; the others follow about 0.05 s apart.
    std::vector<int> startFrame(3, -1);
    // Frames 60 to 139 cover about 1 s to 2.3 s, which includes the start at 2 s near frame 120.
    // An entry keeps the first frame in which its light was seen running, and -1 means not seen
    // yet.
    for (int frame = 60; frame < 140; ++frame) {
        engine.step(kDt);
        for (int i = 0; i < 3; ++i)
            if (startFrame[i] < 0 && lights[i]->IsStarted()) startFrame[i] = frame;
    }
    ASSERT_GE(startFrame[0], 0);
    // At 60 frames a second 0.05 s is 3 frames; the tolerance accepts gaps of 3 to 5.
    EXPECT_NEAR(startFrame[1] - startFrame[0], 4, 1);
    EXPECT_NEAR(startFrame[2] - startFrame[1], 4, 1);
    EXPECT_FLOAT_EQ(lights[0]->material()->GetFloat("_Work"), 1.0f);
    EXPECT_GE(lights[0]->material()->GetFloat("_StartTime"), 0.0f);
}

TEST_F(TagsTest, AFlowLightDrawsASweepingBandOverItsImage) {
    GameObject* star = Box("star", 200.0f, 150.0f, 100.0f, 100.0f);
    auto* light = star->AddComponent<StarSetFlowLightMaterial>();
    // Gives the centre x of the first additive mesh in the last frame, or -1 if there is none.
    // Since -1 is below 150, the check on the early position also fails when no band was drawn.
    const auto bandX = [&] {
        for (const auto& command : render->renderer().lastFrame().commands)
            if (command.kind == platform::DrawCommand::Kind::Mesh && command.blend == platform::BlendMode::Additive)
                return command.worldRect.x + command.worldRect.width / 2.0f;
        return -1.0f;
    };
    engine.step(kDt);
    const float early = bandX();
    for (int i = 0; i < 20; ++i) engine.step(kDt);
    const float later = bandX();
    EXPECT_GE(early, 150.0f);
    EXPECT_GT(later, early) << "the band moves left to right";
    // These 40 frames bring the total to 61, just over a second, by which time the sweep must have
    // ended.
    for (int i = 0; i < 40; ++i) engine.step(kDt);
    EXPECT_FALSE(light->IsStarted());
    EXPECT_FLOAT_EQ(bandX(), -1.0f) << "no band while idle";
    EXPECT_FLOAT_EQ(light->material()->GetFloat("_StartTime"), -1.0f);
}

// The running state must not depend on an image: the light starts on creation and ends within 60
// frames, while material() stays null, so a caller has to check it before reading values from it.
TEST_F(TagsTest, AFlowLightWithoutAnImageStillRuns) {
    auto* light = GameObject::Create("plain")->AddComponent<StarSetFlowLightMaterial>();
    EXPECT_TRUE(light->IsStarted());
    for (int i = 0; i < 60; ++i) engine.step(kDt);
    EXPECT_FALSE(light->IsStarted());
    EXPECT_EQ(light->material(), nullptr);
}

}  // namespace
