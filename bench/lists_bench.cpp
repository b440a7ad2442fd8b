// The sized-cell recycling list on a headless engine: filling it with N rows (and laying it out
// with its first screenful bound), and one frame of scrolling it by 37 pixels (an engine step:
// the list follows the scroll rect, rebinds the rows that come into view, the canvas redraws).
// The rows are 50 pixels high in a 600-pixel view; cells are counted as "cells".

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/SizedCellList.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A cell with a background and a label showing its row.
class Row : public platform::SizedCell {
public:
    void OnUpdate() override { label->SetText(std::to_string(std::any_cast<int32_t>(payload()))); }
    platform::Text* label = nullptr;
};

struct ListScreen {
    ListScreen() {
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(720, 1280));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(720, 1280));
        platform::GameObject* root = platform::GameObject::Create("Canvas");
        root->AddComponent<platform::Canvas>();
        platform::GameObject* view = platform::GameObject::Create("view", root);
        platform::RectOf(*view).SetSizeDelta({600, 600});
        view->AddComponent<platform::Image>();
        auto* scroll = view->AddComponent<platform::ScrollRect>();
        scroll->SetContent(&platform::RectOf(*platform::GameObject::Create("content", view)));
        list = view->AddComponent<platform::SizedCellList>();
        list->poolSize = 20;
        list->SetCellFactory([](platform::GameObject& content) {
            platform::GameObject* cell = platform::GameObject::Create("row", &content);
            cell->AddComponent<platform::Image>();
            auto* row = cell->AddComponent<Row>();
            platform::GameObject* text = platform::GameObject::Create("label", cell);
            row->label = text->AddComponent<platform::Text>();
            return cell;
        });
    }
    void Fill(int32_t rows) {
        for (int32_t i = 0; i < rows; ++i) list->AddRow(0, 50, i);
        list->UpdateContentNow();
    }
    platform::Engine engine;
    platform::SizedCellList* list = nullptr;
};

void ListFill(benchmark::State& state) {
    const auto rows = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<ListScreen>();
        state.ResumeTiming();
        screen->Fill(rows);
        benchmark::DoNotOptimize(screen->list->contentHeight());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ListFill)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void ListScrollFrame(benchmark::State& state) {
    ListScreen screen;
    screen.Fill(static_cast<int32_t>(state.range(0)));
    screen.engine.step(kDt);
    const float end = screen.list->contentHeight() - 600.0f;
    float offset = 0.0f;
    for (auto _ : state) {
        offset += 37.0f;
        if (offset > end) offset = 0.0f;
        screen.list->SetScrollPosition(offset);
        screen.engine.step(kDt);
    }
    state.counters["cells"] = static_cast<double>(screen.list->createdCellCount());
}
BENCHMARK(ListScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
