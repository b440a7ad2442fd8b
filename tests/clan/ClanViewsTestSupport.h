#pragma once
// The clan screen's panel (res/templates/clan_panel.json) under a canvas, against the loopback
// clan server: its card lists, chat list and leaderboards as the game shows them.

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "clan/ClanTestSupport.h"
#include "clan/views/CardScrollRect.h"
#include "clan/views/ClanCardCells.h"
#include "clan/views/ClanViewBindings.h"
#include "clan/views/LeaderboardScrollRect.h"
#include "clan/views/WidgetScrollController.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/Button.h"

namespace clan_testing {

class ClanViewsFixture : public ClanFixture {
protected:
    void SetUp() override {
        ClanFixture::SetUp();
        platform::RegisterUIComponentTypes();
        ClanScroll::RegisterClanViewTypes();
        std::ifstream in(std::string(M3_RES_DIR) + "/templates/clan_panel.json");
        std::stringstream text;
        text << in.rdbuf();
        canvas = platform::GameObject::Create("Canvas");
        panel = engine->scenes().Instantiate(nlohmann::json::parse(text.str()), canvas);
        ASSERT_NE(panel, nullptr);
        engine->step(FrameTime);
    }

    template <typename T>
    T* View(const std::string& path) const {
        platform::GameObject* object = panel->FindChild(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The text of a part below an object, or "(none)".
    static std::string TextOf(const platform::GameObject* root, const std::string& path) {
        const platform::GameObject* object = root ? root->FindChild(path) : nullptr;
        const auto* text = object ? object->GetComponent<platform::Text>() : nullptr;
        return text ? text->text() : std::string("(none)");
    }
    static const platform::Text* LabelOf(const platform::GameObject* root, const std::string& path) {
        const platform::GameObject* object = root ? root->FindChild(path) : nullptr;
        return object ? object->GetComponent<platform::Text>() : nullptr;
    }
    static bool Shown(const platform::GameObject* root, const std::string& path) {
        const platform::GameObject* object = root ? root->FindChild(path) : nullptr;
        return object && object->activeSelf();
    }
    // A tap on a button below the object (its click listeners, as the event system calls them).
    static void Tap(platform::GameObject* root, const std::string& path) {
        platform::GameObject* object = root ? root->FindChild(path) : nullptr;
        auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    // The shown cell objects of a position-driven view, in item order.
    static std::vector<platform::GameObject*> Cells(const platform::PositionScrollView& view) {
        std::vector<std::pair<int32_t, platform::GameObject*>> bound;
        for (const auto& cell : view.cells())
            if (cell && cell->Index >= 0 && cell->IsVisible()) bound.emplace_back(cell->Index, cell->gameObject());
        std::sort(bound.begin(), bound.end());
        std::vector<platform::GameObject*> objects;
        for (const auto& [index, object] : bound) objects.push_back(object);
        return objects;
    }
    // Logs in and waits for the clan model.
    void LogIn(const std::string& userId) {
        Start(userId);
        ASSERT_TRUE(LoggedIn());
    }

    platform::GameObject* canvas = nullptr;
    platform::GameObject* panel = nullptr;
};

}  // namespace clan_testing
