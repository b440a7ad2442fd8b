// The tower map on the game's scene at 1280 x 720 with 5,000 levels: one frame of a drag that
// scrolls from level 1 to level 5,000 and back (the tile objects alive stay those the scene
// made), and entering the map scrolled to level 5,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapComponentTypes.h"
#include "world/map/ScrollScript.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int32_t kLevels = 5000;
constexpr float kDragPixels = 400.0f;  // a fast flick: 3 world units a frame

struct MapEngine {
    MapEngine() : engine(platform::EngineOptions(M3_RES_DIR)) {
        platform::RegisterUIComponentTypes();
        RegisterMapComponentTypes();
        auto backend = std::make_unique<platform::HeadlessInputBackend>(1280, 720);
        input = backend.get();
        platform::Input::Install(engine, std::move(backend));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        platform::GameObject::DontDestroyOnLoad(platform::GameObject::Create("EventSystem"));
        platform::GameObject::Find("EventSystem")->AddComponent<platform::EventSystem>();
    }
    InfinityLevel::ScrollScript* Enter() {
        engine.scenes().LoadScene("map");
        engine.step(kDt);
        engine.step(kDt);
        auto* script = platform::GameObject::Find("Map")->GetComponent<InfinityLevel::ScrollScript>();
        script->InitLevelData(kLevels);
        return script;
    }
    // Tiles and level buttons alive in the scene.
    int64_t LiveTiles() {
        int64_t count = 0;
        engine.scenes().ForEachObject([&count](platform::GameObject& object) {
            count += object.GetComponent<InfinityLevel::ScrollingWidget>() || object.GetComponent<InfinityLevel::LevelEntry>() ? 1 : 0;
        });
        return count;
    }

    platform::Engine engine;
    platform::HeadlessInputBackend* input = nullptr;
};

// Each iteration is one frame of the drag; the finger turns at the top level and at the bottom.
void ScrollFrameOneToFiveThousandAndBack(benchmark::State& state) {
    MapEngine map;
    InfinityLevel::ScrollScript* script = map.Enter();
    script->StartScrolling();
    InfinityLevel::RenderCamera* camera = script->scrollCamera.Get();
    platform::Vector2 finger{640.0f, 360.0f};
    map.input->mouseDown(platform::MouseButton::Left, finger);
    map.engine.step(kDt);
    float step = -kDragPixels;  // the finger goes down: the map scrolls up
    int64_t liveMax = 0, trips = 0, over = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        if (step < 0 && camera->IsReachTopBound()) step = kDragPixels, ++trips;
        if (step > 0 && camera->IsReachBottomBound()) step = -kDragPixels, ++trips;
        finger.y += step;
        map.input->mouseMove(finger);
        const auto start = std::chrono::steady_clock::now();
        map.engine.step(kDt);
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, took);
        over += took > 500.0 ? 1 : 0;
        if ((state.iterations() & 63) == 0) liveMax = std::max(liveMax, map.LiveTiles());
    }
    state.counters["live_tiles_max"] = static_cast<double>(std::max(liveMax, map.LiveTiles()));
    state.counters["slowest_frame_us"] = slowest;
    state.counters["frames_over_500us"] = static_cast<double>(over);
    state.counters["turns"] = static_cast<double>(trips);
    state.counters["camera_y"] = camera->transform().position().y;
}
// Level 5,000 is about 6,000 units up: some 2,000 frames each way.
BENCHMARK(ScrollFrameOneToFiveThousandAndBack)->Iterations(8000)->Unit(benchmark::kMicrosecond);

void EnterScrolledToLevelFiveThousand(benchmark::State& state) {
    MapEngine map;
    for (auto _ : state) {
        InfinityLevel::ScrollScript* script = map.Enter();
        script->SetScrollPositionToLevel(kLevels);
        map.engine.step(kDt);
        benchmark::DoNotOptimize(script->scrollCamera->transform().position());
    }
}
BENCHMARK(EnterScrolledToLevelFiveThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
