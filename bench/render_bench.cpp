// The render walk's cost on the headless back end: a frame of 5,000 sprites at the root or under
// a 12-deep chain of parents, and a frame of 100 skeletons of 256 bones playing an animation.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

// Each benchmark fills a fresh Scene with drawable objects, runs one untimed step so that
// first-frame work stays out of the figure, and then times engine steps alone. The sprites are not
// touched between frames, so their figure is the cost of a scene at rest, while the skeletons have
// a new pose to work out as their animation advances.
constexpr float kDt = 1.0f / 60.0f;

struct Scene {
    platform::Engine engine;
    Scene() {
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        platform::GameObject::Create("Camera")->AddComponent<platform::Camera>()->SetOrthographicSize(50.0f);
    }
};

void SpriteFrame(benchmark::State& state, int depth) {
    Scene scene;
    auto texture = std::make_shared<platform::Texture>("dot", 4, 4);
    const auto sprite = platform::Sprite::wholeTexture("dot", texture, 100.0f);
    platform::GameObject* parent = nullptr;
    // With a depth of 0 the loop is skipped and the parent stays null, which puts the sprites at
    // the root. Otherwise each level adds a small offset and turn, so every parent in the chain
    // has a real transform to combine.
    for (int level = 0; level < depth; ++level) {
        parent = platform::GameObject::Create("level" + std::to_string(level), parent);
        parent->transform().SetLocalPosition({0.1f, 0.0f, 0.0f});
        parent->transform().SetLocalRotation(1.0f);
    }
    for (int i = 0; i < 5000; ++i) {
        auto* object = platform::GameObject::Create("sprite", parent);
        object->transform().SetLocalPosition({static_cast<float>(i % 100) * 0.5f - 25.0f, static_cast<float>(i / 100) * 0.5f - 12.0f, 0.0f});
        object->AddComponent<platform::SpriteRenderer>()->SetSprite(sprite);
    }
    scene.engine.step(kDt);
    for (auto _ : state) scene.engine.step(kDt);
}
BENCHMARK_CAPTURE(SpriteFrame, flat, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpriteFrame, chain_12_deep, 12)->Unit(benchmark::kMillisecond);

// A chain of 256 bones with one looping animation that turns every bone.
std::string skeletonText() {
    // The root b0 has no parent and no timeline, and its array is closed only in the return
    // statement. For i = 1 the loop adds bone b1 with parent b0, and a rotate timeline from 0 at
    // time 0 to 20 at time 1. Bones always need a leading comma because b0 comes first; timelines
    // need one only from i = 2.
    std::string bones = R"([{"name": "b0"})";
    std::string timelines;
    for (int i = 1; i < 256; ++i) {
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "y": 0.05})";
        timelines += std::string(i > 1 ? ", " : "") + R"("b)" + std::to_string(i) + R"(": {"rotate": [[0, 0], [1, 20]]})";
    }
    return R"({"bones": )" + bones + R"(], "skins": ["default"], "animations": [{"name": "idle", "duration": 1,
             "events": [{"time": 0.5, "name": "half"}], "bones": {)" + timelines + "}}]}";
}

void SkeletonFrame(benchmark::State& state) {
    Scene scene;
    // The text is parsed once and all 100 players are given the same data, so parsing is not in
    // the figure.
    const auto data = platform::SkeletonData::Parse("bench", skeletonText());
    for (int i = 0; i < 100; ++i) {
        auto* object = platform::GameObject::Create("skeleton");
        object->transform().SetLocalPosition({static_cast<float>(i % 10) * 4.0f - 20.0f, static_cast<float>(i / 10) * 4.0f - 20.0f, 0.0f});
        auto* player = object->AddComponent<platform::SkeletonAnimation>();
        player->SetSkeletonData(data);
        // Looping keeps the skeletons moving however many iterations are run.
        player->state().SetAnimation(0, "idle", true);
    }
    scene.engine.step(kDt);
    for (auto _ : state) scene.engine.step(kDt);
}
BENCHMARK(SkeletonFrame)->Unit(benchmark::kMillisecond);

}  // namespace
