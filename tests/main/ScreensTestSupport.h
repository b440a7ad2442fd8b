#pragma once
// The game's main script run in-process over the built resources, with everything the game
// registers: its screens, their templates, the key-value store in a temporary folder and the
// desktop store stand-in. Helpers read what a panel shows and click its buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameRegistration.h"
#include "ServerAddresses.h"
#include "app/lua/LuaMananger.h"
#include "app/storage/MMKV.h"
#include "battle/view/BattleTestSupport.h"
#include "platform/device/DesktopStoreBilling.h"
#include "platform/render/components/Camera.h"
#include "platform/storage/Paths.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventSystem.h"

namespace screenstest {

class ScreensFixture : public battletest::BattleFixture {
protected:
    ScreensFixture() {
        RegisterGame();
        platform::Paths::setCurrent(platform::Paths(dir_.path(), dir_.path(), dir_.path()));
        MMKV::Reset();
        engine_.addService<platform::StoreBilling>(std::make_shared<platform::DesktopStoreBilling>(dir_.path()));
        // The start scene's kept camera, canvas (with its logo and title) and event system.
        platform::GameObject* canvas = platform::GameObject::Create("Canvas");
        platform::GameObject::DontDestroyOnLoad(canvas);
        platform::GameObject::Create("Logo", canvas);
        platform::GameObject::Create("Title", canvas);
        platform::GameObject* eye = platform::GameObject::Create("UICamera");
        eye->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* camera = eye->AddComponent<platform::Camera>();
        camera->SetOrthographicSize(3.6f);
        camera->SetMain(true);
        platform::GameObject::DontDestroyOnLoad(eye);
        platform::GameObject* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        platform::GameObject::DontDestroyOnLoad(events);
    }
    ~ScreensFixture() override {
        if (LuaMananger* host = GameApp::App().LuaMgr(); host && host->LuaEnv()) host->LuaEnv()->tryRun("require('lua/screens').LeaveAll()");
        MMKV::Close();
        MMKV::Reset();
        ServerAddresses::Set("", "");
        BattleManager::SetPlayedAtTheWindow(false);
    }

    void StartGame() {
        LuaMananger* host = GameApp::App().LuaMgr();
        host->RunLaunchHelper();
        host->ReleaseLaunchHelper();
        GameApp::App().StartGame();
    }
    bool Logged(const std::string& part) const {
        const auto& lines = log_.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.second.find(part) != std::string::npos; });
    }
    // Steps of dt seconds (a 60th by default) until the log holds the part, at most maxFrames.
    bool StepUntilLogged(const std::string& part, int maxFrames, float dt = 1.0f / 60.0f) {
        for (int frame = 0; frame < maxFrames && !Logged(part); ++frame) engine_.step(dt);
        return Logged(part);
    }
    // The text shown at a path below the canvas ("StartMenu/Level"), or "(none)".
    static std::string Shown(const std::string& path) {
        const platform::GameObject* object = platform::GameObject::Find("Canvas/" + path);
        const auto* text = object ? object->GetComponent<platform::Text>() : nullptr;
        return text ? text->text() : std::string("(none)");
    }
    // A mouse click on the middle of the button at a path below the canvas.
    void Click(const std::string& path) {
        platform::GameObject* object = platform::GameObject::Find("Canvas/" + path);
        ASSERT_NE(object, nullptr) << path;
        const platform::Vector2 at = platform::RectOf(*object).anchoredPosition();
        input_->mouseDown(platform::MouseButton::Left, at);
        Step();
        input_->mouseUp(platform::MouseButton::Left, at);
        Step(2);
    }
    void Back() {
        GameApp::App().LuaMgr()->ProcessBackPressed();
        Step(2);
    }
    static int32_t Cleared() { return MMKV::GetInt(std::string("highest_level_cleared"), -1); }

    apptest::TempDir dir_;
};

}  // namespace screenstest
