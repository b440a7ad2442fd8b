// Frame time of the UI toolkit on a headless engine with a 1080x1920 screen: 1,000 labels whose
// typewriters reveal their text (soft edge, mesh rebuilt every frame), and a canvas of 2,000
// widgets under the screen adapters (a label-fitted background, a parent-fitted scale). Each
// runs with the toolkit's components (argument 1) and without them (argument 0): the difference
// is what the toolkit adds to the frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/adapters/ButtonAdapter.h"
#include "ui/adapters/ScreenAdapterCamera.h"
#include "ui/adapters/ScreenAdapterCanvas.h"
#include "ui/adapters/UIScaler.h"
#include "ui/text/Typewriter.h"
#include "ui/text/TypewriterText.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A headless engine with a screen canvas fitted by the adapters.
struct Screen {
    // The engine member is built before this body runs, so input and rendering are installed on it
    // before the camera and canvas objects are created.
    Screen() {
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1080, 1920));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1080, 1920));
        platform::GameObject* camera = platform::GameObject::Create("camera");
        camera->AddComponent<platform::Camera>()->SetMain(true);
        // Both screen adapters are attached whatever the benchmark argument is, so their cost is
        // in both timings and drops out of the difference.
        camera->AddComponent<ScreenAdapterCamera>();
        platform::GameObject* root = platform::GameObject::Create("Canvas");
        canvas = root->AddComponent<platform::Canvas>();
        root->AddComponent<platform::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
        root->AddComponent<ScreenAdapterCanvas>();
    }
    // Places widgets row by row in a grid under the canvas. Index 25 with 10 columns and a size of
    // 108x19 gives column 5 and row 2, so the position is (540, 38). The column count must not be
    // zero, as it divides the index.
    platform::GameObject* Widget(const std::string& name, int index, int columns, platform::Vector2 size) {
        platform::GameObject* object = platform::GameObject::Create(name, canvas->gameObject());
        platform::RectTransform& rect = platform::RectOf(*object);
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition({size.x * static_cast<float>(index % columns), size.y * static_cast<float>(index / columns)});
        return object;
    }
    platform::Engine engine;
    platform::Canvas* canvas = nullptr;
};

// The 1,000 labels form 10 columns of 108 and 100 rows of 19, a grid of 1080x1900 that fits the
// 1080x1920 reference area.
void TypewriterLabels(benchmark::State& state) {
    Screen screen;
    for (int i = 0; i < 1000; ++i) {
        platform::GameObject* object = screen.Widget("label" + std::to_string(i), i, 10, {108.0f, 19.0f});
        // The object stays inactive while its components are added and configured, so it is first
        // activated with its text, font size and fade settings in place.
        object->SetActive(false);
        const bool typed = state.range(0) != 0;
        // Both branches yield a Text pointer, so the two variants get the same string and font
        // size through the same calls.
        platform::Text* label = typed ? object->AddComponent<TypewriterText>() : object->AddComponent<platform::Text>();
        label->SetText("Level " + std::to_string(i) + " <color=#ffcc00>complete</color>");
        label->SetFontSize(12);
        Typewriter* writer = typed ? object->AddComponent<Typewriter>() : nullptr;
        if (writer) {
            writer->displayType = TypewriterText::DisplyaType::SmoothFade;
            writer->smoothFadeSpeed = 0.01f;  // still revealing when the measurement ends
        }
        object->SetActive(true);
        // The effect starts after the text is set and the object is active; argument 0 has no
        // writer and shows plain text.
        if (writer) writer->StartEffect();
    }
    // One untimed frame takes the first-frame work, so the loop measures the steady cost.
    screen.engine.step(kDt);
    for (auto _ : state) screen.engine.step(kDt);
}
BENCHMARK(TypewriterLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// With 20 columns of 54x38 the cells span 1080 by 3800 units, about twice the reference height.
void AdaptedWidgets(benchmark::State& state) {
    Screen screen;
    for (int i = 0; i < 2000; ++i) {
        platform::GameObject* parent = screen.Widget("cell" + std::to_string(i), i, 20, {54.0f, 38.0f});
        parent->AddComponent<platform::Image>();
        platform::GameObject* button = platform::GameObject::Create("button", parent);
        platform::RectOf(*button).SetSizeDelta({40.0f, 30.0f});
        // As with the labels, the button is activated only once its image, label and adapters are
        // attached and the adapter's text is set.
        button->SetActive(false);
        button->AddComponent<platform::Image>();
        auto* label = platform::GameObject::Create("label", button)->AddComponent<platform::Text>();
        label->SetText("Play");
        // Cells, images and labels are the same for both arguments; only these two components
        // differ.
        if (state.range(0) != 0) {
            button->AddComponent<ButtonAdapter>()->text = label;
            button->AddComponent<UIScaler>()->fitParentHeight = true;
        }
        button->SetActive(true);
    }
    screen.engine.step(kDt);
    for (auto _ : state) screen.engine.step(kDt);
}
BENCHMARK(AdaptedWidgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
