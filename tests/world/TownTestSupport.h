#pragma once
// A headless engine for the town: a 1000 x 500 screen, the input and render back ends, an event
// system and the touch manager, the town's component types, and the game's content folder as the
// source of templates, and the plain map items' sprites in the sprite cache. Log lines are kept
// for the tests to read.

#include "app/resources/SpriteMgr.h"
#include "app/root/Log.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/Raycasters.h"
#include "world/PlaceholderAtlas.h"
#include "world/WorldComponentTypes.h"
#include "world/camera/CameraController.h"
#include "world/touch/TouchManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class TownTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int32_t kWidth = 1000;
    static constexpr int32_t kHeight = 500;

    TownTest() {
        platform::RegisterAnimComponentTypes();
        platform::RegisterUIComponentTypes();
        RegisterWorldComponentTypes();
        Log::SetOutput([this](Log::Channel, const std::string& line) { logLines.push_back(line); });
        auto backend = std::make_unique<platform::HeadlessInputBackend>(kWidth, kHeight);
        input = backend.get();
        platform::Input::Install(engine, std::move(backend));
        render = platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(kWidth, kHeight));
        events = platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
        touch = platform::GameObject::Create("GameApp")->AddComponent<TouchManager>();
        CacheTownSprites();
        engine.step(kDt);
    }
    ~TownTest() override {
        SpriteMgr::FreeInstance();
        Log::SetOutput({});
    }

    // The looks of the plain map items, cached as the game has them once the atlas is loaded.
    void CacheTownSprites() {
        CachePlaceholderAtlas("town", {"town_flower", "town_lamp", "town_rock", "town_coin", "town_tree"},
                              render->renderer().placeholders());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    // Steps until the seconds of game time have passed.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    // A town camera at (x, y) of orthographic size 5 (a 20 x 10 view on this screen) over a
    // background box of the half size given, centred at the origin.
    CameraController* MakeCamera(platform::Vector2 at = {}, platform::Vector2 backgroundHalf = {50.0f, 25.0f},
                                 nlohmann::json fields = nlohmann::json::object()) {
        platform::GameObject* object = platform::GameObject::Create("TownCamera");
        object->SetActive(false);
        object->transform().SetPosition({at.x, at.y, -10.0f});
        auto* camera = object->AddComponent<platform::Camera>();
        camera->SetOrthographicSize(5.0f);
        object->AddComponent<platform::WorldRaycaster>();
        auto* controller = object->AddComponent<CameraController>();
        if (!fields.contains("minCameraSize")) fields["minCameraSize"] = 2.5f;
        if (!fields.contains("maxCameraSize")) fields["maxCameraSize"] = 10.0f;
        if (!fields.contains("defaultCameraSize")) fields["defaultCameraSize"] = 5.0f;
        controller->ReadFields(fields);
        object->SetActive(true);
        controller->SetBackgroundBounds({{0.0f, 0.0f, 0.0f}, {backgroundHalf.x, backgroundHalf.y, 0.0f}});
        return controller;
    }

    bool Logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    platform::Engine engine{platform::EngineOptions(M3_RES_DIR)};
    platform::HeadlessInputBackend* input = nullptr;
    platform::RenderSystem* render = nullptr;
    platform::EventSystem* events = nullptr;
    TouchManager* touch = nullptr;
    std::vector<std::string> logLines;
};
