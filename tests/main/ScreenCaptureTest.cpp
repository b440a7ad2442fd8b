// The per-screen screenshots as the scripts ask for them: the next drawn frame under the
// screen's name and its order, only names that stay inside the folder, and nothing without one.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenCapture.h"
#include "main/ScreensTestSupport.h"
#include "platform/lua/LuaState.h"
#include "platform/render/components/RenderSystem.h"

namespace {

class ScreenCaptureTest : public screenstest::ScreensFixture {
protected:
    ScreenCaptureTest() { ScreenCapture::Bind(lua_); }
    ~ScreenCaptureTest() override { ScreenCapture::Uninstall(); }
    bool Writing() {
        EXPECT_TRUE(lua_.tryRun("writing = ScreenCapture.Writing"));
        return lua_.getGlobal<bool>("writing");
    }
    bool Save(const std::string& name) {
        lua_.setGlobal("name", name);
        EXPECT_TRUE(lua_.tryRun("saved = ScreenCapture.Save(name)"));
        return lua_.getGlobal<bool>("saved");
    }
    void Draw() {
        Step();
        ScreenCapture::WriteRequested(platform::RenderSystem::Of(engine_)->renderer());
    }

    platform::LuaState lua_;
};

TEST_F(ScreenCaptureTest, AScriptNamesTheScreenAndTheNextFrameIsWrittenInOrder) {
    EXPECT_FALSE(Save("start"));  // no folder: nothing asked, nothing written
    EXPECT_FALSE(Writing());
    const auto folder = dir_.path() / "screens";
    ScreenCapture::Install(folder);
    EXPECT_TRUE(Writing());
    EXPECT_TRUE(Save("start"));
    Draw();
    EXPECT_TRUE(Save("battle"));
    Draw();
    Draw();  // one request, one file
    EXPECT_TRUE(std::filesystem::exists(folder / "01-start.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "02-battle.png"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}), 2);
    EXPECT_TRUE(Logged("[screens] screenshot written to " + (folder / "02-battle.png").string()));

    log_.clear();
    for (const char* refused : {"", "../up", "a/b", "/abs", "with space", "0123456789012345678901234567890123"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Save(refused));
    }
    Draw();
    EXPECT_EQ(ScreenCapture::Written(), 2);
    EXPECT_EQ(ErrorLines().size(), 6u);
}

}  // namespace
