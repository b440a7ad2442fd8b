// Materials by name, stencil masks and visibility messages, through the real render phase.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SpriteRenderer.h"

#include "platform/render/RenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using ::testing::ElementsAre;

// Gives each test its own engine with a 200 by 200 headless screen and a main camera at the
// origin. Half height 1 makes the view span -1 to 1 on both axes, at 100 pixels per unit.
class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        // Set before the renderer is installed, so lines logged during setup are collected too.
        // The level is ignored: a message of any level counts in the tests that expect exactly
        // one.
        engine.log().SetSink([this](EngineLogLevel, const std::string& line) { warnings.push_back(line); });
        render = RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(200, 200));
        engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "cam", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {"main": true, "orthographicSize": 1}}]})"));
    }

    // The reference points into the last frame's own command list, so the tests fetch it again
    // after each step instead of keeping it across one.
    const DrawCommand& only() const {
        const auto& commands = render->renderer().lastFrame().commands;
        EXPECT_EQ(commands.size(), 1u);
        return commands.front();
    }

    // Declared before the engine: members are destroyed in reverse order, so the list outlives the
    // engine whose log sink writes to it.
    std::vector<std::string> warnings;
    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(MaterialTest, NamedMaterialTintsAndBlendsItsDraws) {
    render->renderer().materials().Load(nlohmann::json::parse(R"({"materials": [
        {"name": "glow", "style": "Sprites/Additive", "floats": {"_Speed": 2}, "colors": {"_Color": [1, 0.5, 1, 0.5]}},
        {"name": "broken", "floats": "no"}]})"));
    EXPECT_EQ(warnings.size(), 1u);  // the bad entry, skipped
    engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "fx",
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "spark", "material": "glow", "color": [0.5, 1, 1, 1]}}]})"));
    engine.step(0.016f);
    const DrawCommand& draw = only();
    EXPECT_EQ(draw.material, "glow");
    EXPECT_EQ(draw.blend, BlendMode::Additive);
    // The drawn colour is the sprite's colour times the material's, channel by channel: red 0.5 *
    // 1, green 1 * 0.5, alpha 1 * 0.5.
    EXPECT_FLOAT_EQ(draw.color.r, 0.5f);
    EXPECT_FLOAT_EQ(draw.color.g, 0.5f);
    EXPECT_FLOAT_EQ(draw.color.a, 0.5f);
}

TEST_F(MaterialTest, OwnCopyLeavesTheSharedMaterialAloneAndAMissingNameWarnsOnce) {
    auto shared = std::make_shared<Material>("piece");
    render->renderer().materials().Register(shared);
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Calling material() gives this renderer a copy of its own, and the colour goes into that
    // copy. The other renderer still reads the shared material with its default tint.
    a->material()->SetColor("_Color", {0, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->tint(), Color{});
    EXPECT_EQ(a->material()->name(), "piece");

    MaterialLibrary& library = render->renderer().materials();
    // A missing name still yields a usable material in the default style, so callers get no null
    // to handle.
    EXPECT_EQ(library.Find("Custom/Nowhere")->style(), Material::kDefaultStyle);
    library.Find("Custom/Nowhere");
    EXPECT_EQ(warnings.size(), 1u);
}

// The draws carry the material's tint and blend, kept at hand as they are set: a change after
// a frame drew with them shows in the next frame, only "_Color" tints, and a copy keeps them.
TEST_F(MaterialTest, ATintOrStyleChangedAfterAFrameShowsInTheNextOne) {
    auto glow = std::make_shared<Material>("glow");
    auto* sprite = GameObject::Create("fx")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(render->FindSprite("spark"));
    sprite->SetSharedMaterial(glow);
    engine.step(0.016f);
    EXPECT_EQ(only().color, Color{});
    EXPECT_EQ(only().blend, BlendMode::Alpha);

    const Color half{0.5f, 1.0f, 0.25f, 0.5f};
    glow->SetColor("_Color", half);
    // Zero in every channel and set after the tint, so it would blank the draw if it replaced or
    // multiplied the "_Color" value.
    glow->SetColor("_FlashColor", {0.0f, 0.0f, 0.0f, 0.0f});
    glow->SetStyle("Sprites/Additive");
    engine.step(0.016f);
    // The sprite's own colour is still the default, which leaves a product unchanged, so the draw
    // shows exactly the material's tint.
    EXPECT_EQ(only().color, half);
    EXPECT_EQ(only().blend, BlendMode::Additive);

    // Taken while the material is still tinted and additive. Resetting the original afterwards
    // shows that the copy holds its own tint and blend.
    const auto copy = glow->Copy();
    glow->SetColor("_Color", Color{});
    glow->SetStyle(Material::kDefaultStyle);
    engine.step(0.016f);
    EXPECT_EQ(only().color, Color{});
    EXPECT_EQ(only().blend, BlendMode::Alpha);
    EXPECT_EQ(copy->tint(), half);
    EXPECT_EQ(copy->blend(), BlendMode::Additive);
}

TEST_F(MaterialTest, MaskClipsOnlyRenderersThatAskForIt) {
    render->SetSpriteResolver([](const std::string& name) { return testing::solidSprite(name, 50, 50, Color{}); });
    engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "board",
        "transform": {"position": [0.25, 0, 0]},
        "components": [{"type": "SpriteMask", "fields": {"sprite": "window"}}],
        "children": [
          {"name": "inside", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "p", "maskInteraction": "VisibleInsideMask"}}]},
          {"name": "free", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "q"}}]}]})"));
    engine.step(0.016f);
    const auto& commands = render->renderer().lastFrame().commands;
    // The mask itself produces no command: three sprites in the scene, two draws. Those two tie in
    // sorting and so keep the order of the children.
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_TRUE(commands[0].mask().has_value());
    // 50 pixels at 100 per unit make a 0.5 unit square, centred on the board's x of 0.25: x from 0
    // to 0.5, y from -0.25 to 0.25.
    EXPECT_EQ(*commands[0].mask(), (Rect{0.0f, -0.25f, 0.5f, 0.5f}));
    EXPECT_FALSE(commands[1].mask().has_value());
}

// Sits on the same object as the renderer and records the messages in the order they arrive.
struct VisibilityLog : Component {
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

TEST_F(MaterialTest, VisibilityMessagesFollowTheCameras) {
    GameObject* object = GameObject::Create("mesh");
    auto* mesh = object->AddComponent<MeshRenderer>();
    auto* log = object->AddComponent<VisibilityLog>();
    mesh->quads().push_back({render->FindSprite("a"), {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, Color{}, "a"});
    engine.step(0.016f);
    engine.step(0.016f);  // still seen: no second message
    // Far beyond the view's right edge at x 1, so the mesh leaves the view although it stays
    // active.
    object->transform().SetPosition({5.0f, 0.0f, 0.0f});
    engine.step(0.016f);
    object->transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine.step(0.016f);
    // Switching the object off counts as leaving the view though it has not moved, and the message
    // still reaches the log on that same object.
    object->SetActive(false);
    engine.step(0.016f);
    EXPECT_THAT(log->events, ElementsAre("visible", "invisible", "visible", "invisible"));
}

TEST_F(MaterialTest, MeshQuadsDrawInOrderWithTheirLabelsOnTop) {
    GameObject* object = GameObject::Create("skeleton");
    object->transform().SetPosition({0.5f, 0.0f, 0.0f});
    object->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* mesh = object->AddComponent<MeshRenderer>();
    mesh->SetSortingOrder(-120);
    mesh->quads().push_back({render->FindSprite("body"), {0.0f, 0.1f}, {1.0f, 1.0f}, 0.0f, Color{}, "idle"});
    mesh->quads().push_back({render->FindSprite("head"), {0.0f, 0.3f}, {0.5f, 0.5f}, 0.0f, Color{}, ""});
    engine.step(0.016f);
    std::vector<std::string> names;
    for (const auto& c : render->renderer().lastFrame().commands) {
        names.emplace_back(c.name);
        // Labels take the renderer's order just as the quads do, so a renderer of another order
        // cannot sort in between them.
        EXPECT_EQ(c.sorting().orderInLayer, -120);
    }
    // "idle" labels the first quad yet comes after the second: all the quads go first, then the
    // labels. The empty label adds no draw.
    EXPECT_THAT(names, ElementsAre("body", "head", "idle"));
    // The quad's offset is scaled with its object: 0.3 * 2 above an object at y 0.
    EXPECT_FLOAT_EQ(render->renderer().lastFrame().commands[1].position.y, 0.6f);
}

}  // namespace
}  // namespace platform
