// A town frame: the town scene's 12 buildings, the airship and the totem, map items of every kind
// and walkers on paths, stepped at 1/60 s. The camera either looks at one corner, zoomed in, so
// most objects are off screen, or shows the whole town; the placed counts vary, so the figures
// show what a frame costs per visible and per placed object.

#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIComponentTypes.h"
#include "world/PlaceholderAtlas.h"
#include "world/WorldComponentTypes.h"
#include "world/camera/CameraController.h"
#include "world/mapitems/MapItemBase.h"
#include "world/mapitems/PathActor.h"
#include "world/mapitems/PathSelector.h"
#include "world/touch/TouchManager.h"
#include "world/town/Building.h"
#include "world/town/MainTown.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct TownFrame {
    // The items' and walkers' sprites, cached as the game has them once the atlas is loaded.
    void CacheSprites() {
        CachePlaceholderAtlas("town", {"town_flower", "town_walker"},
                              platform::RenderSystem::Of(engine)->renderer().placeholders());
    }

    TownFrame(int32_t items, int32_t walkers, bool wholeTown) : engine(platform::EngineOptions(M3_RES_DIR)) {
        platform::RegisterAnimComponentTypes();
        platform::RegisterUIComponentTypes();
        RegisterWorldComponentTypes();
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        platform::GameObject::Create("GameApp")->AddComponent<TouchManager>();
        CacheSprites();
        engine.scenes().LoadScene("town");
        town = platform::GameObject::Find("Town")->GetComponent<MainTown>();
        for (int32_t id = 1; id <= 12; ++id) town->FindBuildingById(id)->SetBuidlingState(id <= 3 ? 3 : (id <= 6 ? 2 : 1), true);
        town->FindBuildingById(10001)->SetBuidlingState(3, true);
        town->FindBuildingById(10002)->SetBuidlingState(3, true);
        for (int32_t id = 0; id < items; ++id) {
            const int32_t type = id % 8;
            const float x = -58.0f + static_cast<float>((id * 37) % 116);
            const float y = -30.0f + static_cast<float>((id * 53) % 60);
            if (MapItemBase* item = town->PlaceMapItemAt(id, type, x, y)) {
                item->LoadRes(type == 7 ? "town_figure" : "town_flower", false);
                item->PlayAnimation(type == 7 ? "wave" : "appear", nullptr);
            }
        }
        auto* selector = platform::GameObject::Find("Town/paths")->GetComponent<PathSelector>();
        for (int32_t i = 0; i < walkers; ++i) {
            platform::GameObject* object = platform::GameObject::Create("walker", town->gameObject());
            platform::GameObject::Create("sprite", object)->AddComponent<platform::SpriteRenderer>();
            auto* actor = object->AddComponent<PathActor>();
            actor->SetPathSelector(selector);
            actor->SetActorSprite("town_walker");
            Walk(actor, i);
        }
        town->Show();
        town->Resume();
        engine.step(kDt);
        CameraController* camera = town->cameraController();
        if (wholeTown) {
            camera->Zoom(-100.0f, {});
        } else {
            camera->Zoom(100.0f, {});
            camera->LookAt({-60.0f, -32.0f, 0.0f}, false);
        }
        for (int i = 0; i < 120; ++i) engine.step(kDt);  // looks loaded, visibility settled
    }

    // Walkers go to and fro across the town for as long as the benchmark runs.
    static void Walk(PathActor* actor, int32_t lane) {
        const float y = -28.0f + static_cast<float>(lane % 20) * 3.0f;
        platform::ObjectRef<PathActor> ref(actor);
        actor->WalkByPoints(-55.0f, y, 55.0f, y, 4.0f, [ref, lane] {
            if (auto* a = ref.Get()) Walk(a, lane + 1);
        });
    }

    platform::Engine engine;
    MainTown* town = nullptr;
};

void RunFrames(benchmark::State& state, bool wholeTown) {
    TownFrame frame(static_cast<int32_t>(state.range(0)), 20, wholeTown);
    for (auto _ : state) frame.engine.step(kDt);
    state.counters["items"] = static_cast<double>(frame.town->mapItemCount());
}

void BM_TownFrameMostlyCulled(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_TownFrameWholeTownVisible(benchmark::State& state) {
    RunFrames(state, true);
}

BENCHMARK(BM_TownFrameMostlyCulled)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFrameWholeTownVisible)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
