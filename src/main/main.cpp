// The game: opens the window (or runs headless), loads the start scene and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "CommandLine.h"
#include "FrameStats.h"
#include "GameRegistration.h"
#include "LaunchServices.h"
#include "ScreenCapture.h"
#include "ServerAddresses.h"
#include "app/launch/BuildSettings.h"
#include "app/launch/GameChannel.h"
#include "app/launch/GameOptionsSetting.h"
#include "app/lua/LuaMananger.h"
#include "app/net/Http.h"
#include "app/root/GameApp.h"
#include "app/launch/Launcher.h"
#include "app/root/Log.h"
#include "battle/view/BattleManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/device/DesktopAdMediation.h"
#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/device/DesktopNativeShare.h"
#include "platform/device/DesktopStoreBilling.h"
#include "platform/device/DesktopWeChatBridge.h"
#include "platform/device/DisplayCutout.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/sdl/SdlRenderBackend.h"
#include "platform/storage/Paths.h"

namespace {

constexpr int32_t kWindowWidth = 1280;
constexpr int32_t kWindowHeight = 720;

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Installs the render and input back ends: a window, or recorders when headless.
// The phone-side services the platform services call, as the desktop's stand-ins.
void InstallDeviceStandIns(platform::Engine& engine, const std::filesystem::path& dataDir) {
    engine.addService<platform::StoreBilling>(std::make_shared<platform::DesktopStoreBilling>(dataDir));
    engine.addService<platform::WeChatBridge>(std::make_shared<platform::DesktopWeChatBridge>());
    engine.addService<platform::AdMediation>(std::make_shared<platform::DesktopAdMediation>());
    engine.addService<platform::LocalNotifications>(std::make_shared<platform::DesktopLocalNotifications>());
    engine.addService<platform::NativeShare>(std::make_shared<platform::DesktopNativeShare>());
    engine.addService<platform::DisplayCutout>(std::make_shared<platform::DesktopDisplayCutout>());
}

platform::Input* InstallBackEnds(platform::Engine& engine, bool headless) {
    if (headless) {
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(kWindowWidth, kWindowHeight));
        return platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(kWindowWidth, kWindowHeight));
    }
    // Without a sound device the game plays on silently (the null back end).
    if (auto mixer = platform::SdlAudioBackend::open()) platform::AudioSystem::Install(engine, std::move(mixer));
    auto window = std::make_unique<platform::SdlRenderBackend>("match3", kWindowWidth, kWindowHeight);
    SDL_Window* sdlWindow = window->window();
    platform::RenderSystem::Install(engine, std::move(window));
    return platform::Input::Install(engine, std::make_unique<platform::SdlInputBackend>(sdlWindow));
}

void RunFrames(platform::Engine& engine, platform::Input& input, platform::DesktopDeviceUtilities& device,
               const CommandLine& options, FrameStats& stats) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        const auto frameStart = Clock::now();
        const float period = 1.0f / static_cast<float>(GameApp::TargetFrameRate() > 0 ? GameApp::TargetFrameRate() : 60);
        // Headless runs are deterministic: a fixed step unless --dt gives another.
        float dt = options.dt.value_or(period);
        if (!options.dt && !options.headless && frame > 0) dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;

        const double cpuBefore = FrameStats::ThreadCpuMilliseconds();
        engine.step(dt);
        stats.Frame(FrameStats::ThreadCpuMilliseconds() - cpuBefore, BattleManager::getInstance() != nullptr);
        ScreenCapture::WriteRequested(platform::RenderSystem::Of(engine)->renderer());
        // Escape is the desktop's back key: the main script's back handler takes it.
        if (input.getKeyDown(platform::Key::Escape)) {
            if (LuaMananger* scripts = GameApp::App().LuaMgr()) scripts->ProcessBackPressed();
        }
        device.setScreenSize(input.screenWidth(), input.screenHeight());
        if (engine.quitRequested() || input.quitRequested()) break;
        // A window, or a headless run with no end, keeps the frame rate; a counted headless run
        // goes as fast as it can.
        if (!options.headless || !options.frames)
            std::this_thread::sleep_until(frameStart + std::chrono::duration<float>(period));
    }
}

int Run(const CommandLine& options) {
    FrameStats stats(std::chrono::steady_clock::now());
    const platform::Paths paths = platform::Paths::resolveForProcess(options.dataDir);
    paths.ensureDataDir();
    platform::Paths::setCurrent(paths);
    // The builder's settings (server addresses, store link, SDK keys) live outside the repository.
    const BuildSettings settings = BuildSettings::Load(BuildSettings::DefaultFile().value_or(""));
    GameOptionsSetting::UseBuildSettings(settings);
    GameChannel::SetStoreLink(settings.Get("store.url_prefix"), settings.Get("store.app_id"));
    if (options.server) {
        Http::UseServer(*options.server);
        GameOptionsSetting::OverrideBaseUrl(*options.server);
    }
    ServerAddresses::Set(options.server.value_or(""), options.orderServer.value_or(""));
    ServerAddresses::SetClan(options.clanServer.value_or(""), options.clanCa.value_or(""));
    const char* clanUser = std::getenv("M3_CLAN_USER");
    const char* clanToken = std::getenv("M3_CLAN_TOKEN");
    ServerAddresses::SetClanLogin(clanUser ? clanUser : "", clanToken ? clanToken : "");
    if (options.screens) ScreenCapture::Install(*options.screens);

    // The services outlive the engine, whose objects hold their hooks.
    auto device = std::make_shared<platform::DesktopDeviceUtilities>(paths.dataDir());
    LaunchServices services(paths.dataDir(), *device, settings);
    services.Install();
    if (options.agreePrivacy) services.RecordAgreement();
    if (options.askRealName) services.AskRealName();
    platform::SkeletonPlayer::SetDebugLabels(options.debugLabels);

    platform::Engine engine(platform::EngineOptions{paths.streamingAssetsDir()});
    engine.setErrorHandler([](std::exception_ptr error) { Log::LogError("[launch] " + Describe(error)); });
    engine.addService<platform::DeviceUtilities>(device);
    InstallDeviceStandIns(engine, paths.dataDir());
    platform::Input* input = InstallBackEnds(engine, options.headless);
    device->setScreenSize(input->screenWidth(), input->screenHeight());

    RegisterGame();
    BattleManager::SetPlayedAtTheWindow(!options.headless && !options.selfPlay);
    engine.scenes().LoadScene(Launcher::StartSceneName);
    RunFrames(engine, *input, *device, options, stats);
    if (options.frameStats) Log::LogInfo(stats.Report());

    if (options.screenshot) platform::RenderSystem::Of(engine)->renderer().saveScreenshot(*options.screenshot);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    try {
        options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandLineError& error) {
        std::fprintf(stderr, "match3: %s\n%s", error.what(), CommandLine::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& error) {
        Log::LogError(fmt::format("[launch] {0}", error.what()));
        return 1;
    }
}
