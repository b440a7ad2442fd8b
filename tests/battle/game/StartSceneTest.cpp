/*
 * Boots the app from its start scene on headless render and input back ends, then judges the boot
 * by the captured log and the app root. The back ends and component types go in before the scene
 * is loaded, and one frame is stepped before anything is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppTestSupport.h"
#include "app/root/AppComponentTypes.h"
#include "app/root/GameApp.h"
#include "battle/view/lua/BattleBindings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "ui/UIToolkit.h"

namespace {

// The shipped start scene boots the app root through its launcher, which runs the game's scripts.
TEST(StartSceneTest, TheLauncherBuildsTheAppRootWhenTheStartSceneHasLoaded) {
    // Capture starts before the engine exists, because the log's very first line is checked below.
    apptest::LogCapture log;
    platform::Engine engine(platform::EngineOptions{M3_BUILT_RES_DIR});
    platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
    platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
    RegisterAppComponentTypes();
    RegisterBattle();
    RegisterUIToolkit();  // the scene's adapters and flow lights

    engine.scenes().LoadScene("start");
    engine.step(1.0f / 60.0f);

    EXPECT_EQ(Log::GetLogLevel(), Log::LogLevel::LL_Info);
    const auto lines = log.texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[I] Enable log level:LL_Info");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("[I] App Env=release Country=unkown SafeArea=");
    }));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("[E]"); }));
    // The root the app holds must be the object found in the scene, and it must belong to the
    // engine made here.
    EXPECT_EQ(GameApp::App().GameRoot(), platform::GameObject::Find("GameApp"));
    EXPECT_EQ(&GameApp::App().GameRoot()->engine(), &engine);
}

}  // namespace
