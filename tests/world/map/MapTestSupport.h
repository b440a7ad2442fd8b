/*
 * Gives the map tests a fixture that sets up the engine in its constructor and then leaves the
 * clock to the test. Component types are registered there, before a test loads a scene or
 * template, and time moves on through Frames.
 */
#pragma once
// An engine over the game's own content (scenes and templates from res/) with a headless screen,
// input and event system, the map's component types registered, and the log lines it wrote.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"
#include "world/map/MapComponentTypes.h"

namespace map_test {

// Sixty frames make one second.
constexpr float kDt = 1.0f / 60.0f;

class MapFixture : public ::testing::Test {
protected:
    // Input and renderer get the same size, so screen points mean the same to both.
    explicit MapFixture(int32_t width = 1280, int32_t height = 720) : engine_(platform::EngineOptions(M3_RES_DIR)) {
        platform::RegisterUIComponentTypes();
        RegisterMapComponentTypes();
        auto backend = std::make_unique<platform::HeadlessInputBackend>(width, height);
        // Taken before the move below, which leaves backend empty; the fixture does not own it.
        input_ = backend.get();
        platform::Input::Install(engine_, std::move(backend));
        platform::RenderSystem::Install(engine_, std::make_unique<platform::HeadlessRenderBackend>(width, height));
        // Kept across scene loads, since tests load "map" later.
        platform::GameObject::DontDestroyOnLoad(platform::GameObject::Create("EventSystem"));
        platform::GameObject::Find("EventSystem")->AddComponent<platform::EventSystem>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.step(kDt);
    }
    // Matches part of a line, among those captured so far.
    bool Logged(const std::string& part) const {
        for (const auto& line : log_.texts())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    platform::Engine engine_;
    apptest::LogCapture log_;
    platform::HeadlessInputBackend* input_ = nullptr;
};

}  // namespace map_test
