// The tournament ranking list on a headless engine: filling it with 100 or 100,000 rows, and one
// frame of scrolling it (the rows move by a third of a row a frame, with zones staged). The list
// keeps about a screenful of items whatever the row count.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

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
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/ScrollRect.h"
#include "ui/UIToolkit.h"
#include "ui/lists/rank/MedalScrollRect.h"

namespace {

// Both benchmarks build the same small screen, hand rows to the medal view and read how many cells
// its list created. The fill benchmark times only the handover and the forced content update,
// without an engine step. The scroll benchmark fills the list and stages the zones untimed, then
// times moving the scroll position together with a whole frame, since the step is what lets the
// rest of the screen follow the new position.
constexpr float kDt = 1.0f / 60.0f;

using TournamentScroll::MedalRankingCardItem;
using TournamentScroll::MedalScrollRect;
using TournamentScroll::RankingItemData;

// Places start at 1 and scores fall as places rise, so the rows are already in ranking order: row
// 1 has 999,999 points and row 100,000 has 900,000. The count has to fit an int32_t, the type of
// the loop variable and of the place; a count of 0 gives an empty vector.
std::vector<std::shared_ptr<RankingItemData>> Rows(int64_t count) {
    std::vector<std::shared_ptr<RankingItemData>> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        auto row = std::make_shared<RankingItemData>();
        row->ranking = i;
        row->nickName = "player " + std::to_string(i);
        row->score = 1000000 - i;
        rows.push_back(std::move(row));
    }
    return rows;
}

// A 560 x 550 ranking of 44-pixel rows with a name, a place and a score, on a 1280 x 720 screen.
struct Ranking {
    Ranking() {
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        platform::GameObject* root = platform::GameObject::Create("Canvas");
        root->AddComponent<platform::Canvas>();
        platform::GameObject* view = platform::GameObject::Create("ranking", root);
        // The view stays inactive while it is put together, so that its components come to life
        // only when the content, the item template and the fields are all in place.
        view->SetActive(false);
        platform::RectOf(*view).SetSizeDelta({560.0f, 550.0f});
        view->AddComponent<platform::Image>();
        auto* scroll = view->AddComponent<platform::ScrollRect>();
        platform::GameObject* content = platform::GameObject::Create("Content", view);
        scroll->SetContent(&platform::RectOf(*content));
        platform::GameObject* item = platform::GameObject::Create("Item", view);
        // This object is only the pattern named by itemTemplate below, so it is kept inactive and
        // does not show as a row of its own.
        item->SetActive(false);
        platform::RectOf(*item).SetSizeDelta({560.0f, 44.0f});
        item->AddComponent<platform::Image>();
        // These object names are the ones ReadFields below looks for, so a label renamed here has
        // to be renamed there too.
        for (const char* label : {"Rank", "Name", "Score"}) {
            platform::GameObject* text = platform::GameObject::Create(label, item);
            platform::RectOf(*text).SetSizeDelta({150.0f, 30.0f});
            text->AddComponent<platform::Text>();
        }
        item->AddComponent<MedalRankingCardItem>()->ReadFields(
            nlohmann::json{{"rankNumText", "Rank"}, {"playerNameText", "Name"}, {"scoreText", "Score"}});
        view->AddComponent<platform::RecyclingListView>();
        medals = view->AddComponent<MedalScrollRect>();
        medals->ReadFields(nlohmann::json{{"itemTemplate", "Item"}});
        view->SetActive(true);
        engine.step(kDt);
    }
    platform::Engine engine;
    MedalScrollRect* medals = nullptr;
};

void FillRanking(benchmark::State& state) {
    Ranking ranking;
    // The rows are built once, outside the loop, so making their strings is not timed. From the
    // second iteration on, the same rows go into a list that is already filled, so the mean is
    // mostly that of a refill.
    const auto rows = Rows(state.range(0));
    for (auto _ : state) {
        ranking.medals->UpdateRankingItems(rows);
        // Forcing the update here keeps the layout and binding inside the timed part, as no engine
        // step follows that could do it.
        ranking.medals->list()->UpdateContentNow();
    }
    state.counters["items"] = static_cast<double>(ranking.medals->list()->createdCellCount());
}
BENCHMARK(FillRanking)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void ScrollRankingFrame(benchmark::State& state) {
    Ranking ranking;
    const int64_t count = state.range(0);
    ranking.medals->UpdateRankingItems(Rows(count));
    ranking.engine.step(kDt);
    ranking.medals->SetStagePromoteZone(10);
    ranking.medals->SetStageDemoteZone(static_cast<int32_t>(count) - 10, true);
    platform::RecyclingListView& list = *ranking.medals->list();
    // This is the furthest useful offset. With no gaps between rows, 100 rows give 4,400 - 550 =
    // 3,850 pixels, which the scroll passes on its 263rd frame.
    const float end = list.contentHeight() - list.viewportHeight();
    float offset = 0.0f;
    for (auto _ : state) {
        offset += 44.0f / 3.0f;
        // The jump back to the top replaces the whole screenful in one frame, while an ordinary
        // frame moves a third of a row and so brings in a new one about every third time.
        if (offset > end) offset = 0.0f;
        list.SetScrollPosition(offset);
        ranking.engine.step(kDt);
    }
    state.counters["items"] = static_cast<double>(list.createdCellCount());
}
BENCHMARK(ScrollRankingFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
