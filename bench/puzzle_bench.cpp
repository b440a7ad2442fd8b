// The 2D physics and the pull puzzle: a physics step with 2,000 bodies of which 200 are awake,
// and one frame of a sample puzzle (physics, hero, pieces, event system and the headless draw).
// Run from the release build: build/release/bin/m3_puzzle_bench.

#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"
#include "world/puzzle/PuzzleBindings.h"
#include "world/puzzle/PuzzleGameProxy.h"
#include "world/puzzle/pull/PullMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::GameObject;

// The physics benchmark fills one world with bodies made by Body and times bare Simulate calls,
// with no engine frame around them. The puzzle benchmark builds a scene with camera, input and
// event system and times engine.step, so its figure takes in whatever the frame runs. In both, the
// engine is a local that has to exist before the first object is created.
GameObject* Body(const char* name, platform::Vector2 at, bool asleep) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition({at.x, at.y, 0.0f});
    auto* body = object->AddComponent<platform::Rigidbody2D>();
    if (asleep) {
        // The flag can be set only once AddComponent has returned, so the body is switched off and
        // on to go through enabling again with the flag in place.
        body->startAsleep = true;
        body->SetEnabled(false);
        body->SetEnabled(true);
    }
    auto* circle = object->AddComponent<platform::CircleCollider2D>();
    circle->SetRadius(0.4f);
    circle->bounciness = 1.0f;
    circle->friction = 0.0f;
    return object;
}

void PhysicsStepOf2000BodiesWith200Awake(benchmark::State& state) {
    platform::Engine engine;
    platform::Physics2D& world = platform::Physics2D::Of(engine);
    world.SetGravity({0.0f, 0.0f});
    // 1,800 sleepers on a far grid, 200 bouncing balls in a walled arena (bounciness 1 keeps them awake).
    for (int i = 0; i < 1800; ++i) Body("sleeper", {100.0f + 2.0f * static_cast<float>(i % 60), 2.0f * static_cast<float>(i / 60)}, true);
    // The balls start 2 apart in x and 4 apart in y, more than their 0.8 diameter, so none
    // overlap. Ball 27 starts at (-5, -15) with velocity (3 + 6, 2 - 2) = (9, 0). The x speed
    // starts at 3 or more, so no ball begins at rest.
    for (int i = 0; i < 200; ++i) {
        GameObject* ball = Body("ball", {-19.0f + 2.0f * static_cast<float>(i % 20), -19.0f + 4.0f * static_cast<float>(i / 20)}, false);
        ball->GetComponent<platform::Rigidbody2D>()->SetVelocity({3.0f + static_cast<float>(i % 7), 2.0f - static_cast<float>(i % 5)});
    }
    const auto wall = [](platform::Vector2 at, platform::Vector2 size) {
        GameObject* object = GameObject::Create("wall");
        object->transform().SetPosition({at.x, at.y, 0.0f});
        auto* box = object->AddComponent<platform::BoxCollider2D>();
        box->SetSize(size);
        box->bounciness = 1.0f;
    };
    // Each wall is 2 thick and centred 21 out, which puts its inner face at 20. The length of 44
    // runs from -22 to 22, so the corners are closed.
    wall({0.0f, -21.0f}, {44.0f, 2.0f});
    wall({0.0f, 21.0f}, {44.0f, 2.0f});
    wall({-21.0f, 0.0f}, {2.0f, 44.0f});
    wall({21.0f, 0.0f}, {2.0f, 44.0f});
    // Fifty untimed steps of 0.02 simulate one second, which keeps the start of the motion out of
    // the figure.
    for (int i = 0; i < 50; ++i) world.Simulate(0.02f);
    for (auto _ : state) world.Simulate(0.02f);
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["awake"] = static_cast<double>(world.awakeBodyCount());
}
BENCHMARK(PhysicsStepOf2000BodiesWith200Awake)->Unit(benchmark::kMicrosecond);

void SamplePuzzleFrame(benchmark::State& state) {
    // PullMain comes out of the template, not from an AddComponent call here, so the component
    // types are registered before the template is instantiated.
    RegisterPuzzleComponentTypes();
    platform::RegisterAnimComponentTypes();
    platform::RegisterUIComponentTypes();
    platform::Engine engine(platform::EngineOptions(M3_RES_DIR));
    platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
    platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(3.6f);
    GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    GameObject* root = platform::Template::Load(engine, "puzzle_pins")->Instantiate(engine);
    root->GetComponent<Puzzle::Pull::PullMain>()->GameStart(std::make_shared<Puzzle::PuzzleGameProxy>());
    for (auto _ : state) engine.step(1.0f / 60.0f);  // the hero walks to the first pin and waits there
}
BENCHMARK(SamplePuzzleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
