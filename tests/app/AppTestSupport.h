#pragma once
// Shared fixtures of the app tests: a temporary folder, a captured log, and an engine with the
// headless back ends and the desktop device stand-in, whose scenes are written by the test.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/RenderTestSupport.h"

namespace apptest {

using TempDir = platform::testing::TempDir;

// Captures every log line from construction on, at the given level; stderr again afterwards.
class LogCapture {
public:
    explicit LogCapture(Log::LogLevel level = Log::LogLevel::LL_Debug) {
        Log::SetOutput([this](Log::Channel channel, const std::string& line) { lines_.emplace_back(channel, line); });
        Log::SetLogLevel(level);
        lines_.clear();
    }
    ~LogCapture() {
        Log::SetOutput({});
        Log::SetLogLevel(Log::LogLevel::LL_Debug);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<Log::Channel, std::string>>& lines() const { return lines_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> texts;
        for (const auto& [channel, line] : lines_) texts.push_back(line);
        return texts;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::pair<Log::Channel, std::string>> lines_;
};

// An engine over a temporary resource folder, with headless render and input on a 1280 x 720
// screen and the desktop device stand-in as its device service.
// Engine options for tests that step long frames on purpose (seconds of script time at once):
// no cap on one frame.
inline platform::EngineOptions UncappedOptions(const std::filesystem::path& root = "res") {
    platform::EngineOptions options(root);
    options.maxDeltaTime = 3600.0f;
    return options;
}

class AppEngine {
public:
    AppEngine() : engine_(UncappedOptions(dir_.path())) {
        device_ = std::make_shared<platform::DesktopDeviceUtilities>(dir_.path() / "data");
        engine_.addService<platform::DeviceUtilities>(device_);
        platform::RenderSystem::Install(engine_, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        input_ = platform::Input::Install(engine_, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
    }

    // Writes res/scenes/<name>.json with one plain object per name, then loads it.
    void LoadSceneOf(const std::string& name, const std::vector<std::string>& objectNames) {
        std::string objects;
        for (const auto& object : objectNames) objects += (objects.empty() ? "" : ",") + ("{\"name\":\"" + object + "\"}");
        std::filesystem::create_directories(dir_.path() / "scenes");
        std::ofstream(dir_.path() / "scenes" / (name + ".json")) << "{\"objects\":[" + objects + "]}";
        engine_.scenes().LoadScene(name);
    }

    platform::Engine& engine() { return engine_; }
    platform::DesktopDeviceUtilities& device() { return *device_; }
    platform::Input& input() { return *input_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine_.step(dt);
    }

private:
    TempDir dir_;
    platform::Engine engine_;
    std::shared_ptr<platform::DesktopDeviceUtilities> device_;
    platform::Input* input_ = nullptr;
};

}  // namespace apptest
