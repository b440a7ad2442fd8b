#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/AppTestSupport.h"
#include "app/lua/LuaMananger.h"
#include "app/resources/AssetBundleManager.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/AppConst.h"
#include "app/root/GameApp.h"
#include "platform/core/Engine.h"

namespace {

// The build's launch helper, signed by the build, run by the app's Lua host over the built resources.
// The main script needs the whole game; its test runs with the battle.
class BuiltScriptsTest : public ::testing::Test {
protected:
    BuiltScriptsTest() {
        GameApp::App().Init();  // the app's file system over the engine's resource folder
        GameApp::App().InitGameResource();
        host_ = GameApp::App().LuaMgr();
        log_.clear();  // the start-scene objects and higher-layer managers this engine lacks
    }

    apptest::LogCapture log_{Log::LogLevel::LL_Info};
    platform::Engine engine_{platform::EngineOptions{M3_BUILT_RES_DIR}};
    LuaMananger* host_ = nullptr;
};

TEST_F(BuiltScriptsTest, TheLaunchHelperLocalises) {
    host_->RunLaunchHelper();
    EXPECT_EQ(host_->getLocalizeText("progress_loading"), "Loading");
    EXPECT_EQ(host_->getLocalizeText("no_such_text"), "no_such_text");
    host_->ReleaseLaunchHelper();
    for (const auto& [channel, line] : log_.lines()) EXPECT_NE(channel, Log::Channel::Error) << line;
}

}  // namespace
