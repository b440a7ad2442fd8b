// The clan chat list of the clan screen's panel on a headless engine (1280x720, drawn): a chat
// of 10,000 text messages. Adding a message (it goes in at the top and the list binds it), and
// a scrolling frame (the view moves 40 pixels and the frame runs). The counters give the widget
// and item objects the list made: about a screenful, however long the chat.

#include <benchmark/benchmark.h>

#include <any>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "clan/proto/MsgRecords.h"
#include "clan/views/ClanViewBindings.h"
#include "clan/views/WidgetScrollController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIComponentTypes.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMessages = 10000;

std::shared_ptr<Clan::MsgBase> Line(int index) {
    auto msg = std::make_shared<Clan::MsgChatData>();
    msg->ts = 1000 + index;
    msg->from_id = "member-" + std::to_string(index % 7);
    msg->from_name = "Member " + std::to_string(index % 7);
    msg->chat_index = index + 1;
    msg->content = "Message number " + std::to_string(index) + ", who needs a life?";
    return msg;
}

struct ChatScreen {
    ChatScreen() {
        platform::RegisterUIComponentTypes();
        ClanScroll::RegisterClanViewTypes();
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        platform::GameObject::Create("camera")->AddComponent<platform::Camera>()->SetMain(true);
        std::ifstream in(std::string(M3_RES_DIR) + "/templates/clan_panel.json");
        std::stringstream text;
        text << in.rdbuf();
        platform::GameObject* panel = engine.scenes().Instantiate(nlohmann::json::parse(text.str()), platform::GameObject::Create("Canvas"));
        chat = panel->FindChild("Chat")->GetComponent<ClanScroll::WidgetScrollController>();
        engine.step(kDt);
        // The history as the chat model hands it over, newest first.
        std::vector<std::any> history;
        for (int i = kMessages - 1; i >= 0; --i) history.emplace_back(Line(i));
        chat->list()->SetItems(std::move(history));
        chat->list()->SetScrollPosition(0.0f);
        for (int i = 0; i < 3; ++i) engine.step(kDt);
    }
    void Count(benchmark::State& state) const {
        state.counters["widgets"] = static_cast<double>(chat->Pool().createdCount());
        state.counters["items"] = static_cast<double>(chat->list()->CellObjects().size());
        state.counters["messages"] = static_cast<double>(chat->list()->count());
    }
    platform::Engine engine;
    ClanScroll::WidgetScrollController* chat = nullptr;
};

void AddMessage(benchmark::State& state) {
    ChatScreen screen;
    int next = kMessages;
    for (auto _ : state) {
        screen.chat->AddChatItem(Line(next++));
        screen.chat->list()->UpdateContentNow();
    }
    screen.Count(state);
}
BENCHMARK(AddMessage)->Unit(benchmark::kMicrosecond);

void ScrollingFrame(benchmark::State& state) {
    ChatScreen screen;
    platform::RecyclingListView& list = *screen.chat->list();
    float offset = 0.0f, step = 40.0f;
    const float end = list.contentHeight() - list.viewportHeight();
    for (auto _ : state) {
        if (offset + step > end || offset + step < 0.0f) step = -step;
        offset += step;
        list.SetScrollPosition(offset);
        screen.engine.step(kDt);
    }
    screen.Count(state);
}
BENCHMARK(ScrollingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
