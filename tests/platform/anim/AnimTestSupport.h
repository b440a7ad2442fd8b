#pragma once
// An engine with the headless renderer and the animation types, stepped at 60 frames a second,
// its warnings kept for the tests to read.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"

namespace platform::testing {

class AnimFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    AnimFixture() {
        RegisterAnimComponentTypes();
        engine.log().SetSink([this](EngineLogLevel, const std::string& line) { warnings.push_back(line); });
        engine.random().Seed(7);
        render = RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(320, 240));
    }

    GameObject* Build(const std::string& json) { return engine.scenes().Instantiate(nlohmann::json::parse(json)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(kFrame);
    }

    std::vector<std::string> warnings;
    Engine engine;
    RenderSystem* render = nullptr;
};

}  // namespace platform::testing
