// Scripts reach game posts, the codec, the util helpers and the server clock under their own
// names; a script callback answers once on the main thread.

#include <string>

#include <gtest/gtest.h>

#include "app/lua/bindings/AppBindings.h"
#include "app/net/NetTestSupport.h"
#include "platform/lua/LuaState.h"

namespace {

// Runs Lua snippets against the app bindings and reads the results back through Lua globals. The
// network fixture is set up first, then the bindings are registered on a Lua state that belongs to
// the single test. Replies arrive while frames are stepped, so script callbacks store into globals
// that the tests poll. The state is destroyed only after the base TearDown has aborted open
// requests.
class NetBindingsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        RegisterAppBindings(lua_);
    }
    platform::LuaState lua_;
};

TEST_F(NetBindingsTest, AScriptPostsAndHearsTheDecodedReply) {
    lua_.setGlobal("url", Url("/echo"));
    lua_.run(R"(
        calls = 0
        Http.GamePost(url, '{"hello":"wörld"}', 5, function(code, text)
            calls = calls + 1
            answerCode = code
            answer = text
        end)
        Http.GamePost(url, nil, 5, function(code, text) immediate = code end)
    )");
    // A nil body is answered inside the call, before any frame is stepped.
    EXPECT_EQ(lua_.getGlobal<int>("immediate"), static_cast<int>(Http::HttpResultCode::InternalError));
    ASSERT_TRUE(PumpUntil([&] { return lua_.getGlobal<int>("calls") > 0; }));
    app_.Step(2);
    EXPECT_EQ(lua_.getGlobal<int>("calls"), 1);
    EXPECT_EQ(lua_.getGlobal<int>("answerCode"), static_cast<int>(Http::HttpResultCode::Success));
    EXPECT_EQ(lua_.getGlobal<std::string>("answer"), "{\"hello\":\"wörld\"}");
}

TEST_F(NetBindingsTest, TheHelpersScriptsCall) {
    lua_.run(R"(
        roundTrip = Util.GZipDecompressString(Util.GZipCompressString('ünïcode'))
        short = Util.SetNameLength('abcdef', 8)
        width = Util.GetUTF8CodingCharacterCount('a中')
        md5 = Util.GetMD5HashString('abc')
        size = HTTPHelper.HumanReadableFilesize(1572864, true)
        success = Http.HttpResultCode.Success
        stamp = ServerTimeManager.Instance.CurrrentTimeStamp
    )");
    EXPECT_EQ(lua_.getGlobal<std::string>("roundTrip"), "ünïcode");
    // Six letters are cut although 8 was passed, so the limit is not a plain character count.
    EXPECT_EQ(lua_.getGlobal<std::string>("short"), "abcd...");
    // The Latin letter counts 1 and the Chinese one 2, which is neither the 2 characters nor the 4
    // UTF-8 bytes.
    EXPECT_EQ(lua_.getGlobal<int>("width"), 3);
    EXPECT_EQ(lua_.getGlobal<std::string>("md5"), "900150983cd24fb0d6963f7d28e17f72");
    // 1572864 is 1.5 times 1024 * 1024, so the units are steps of 1024.
    EXPECT_EQ(lua_.getGlobal<std::string>("size"), "1.5M");
    EXPECT_EQ(lua_.getGlobal<int>("success"), 0);
    EXPECT_GT(lua_.getGlobal<int64_t>("stamp"), 1700000000);
}

TEST_F(NetBindingsTest, AScriptDownloadsAFileThroughTheManager) {
    nettest::WriteAll(Served("pack.bin"), "pack bytes");
    lua_.setGlobal("url", Url("/res/pack.bin"));
    lua_.setGlobal("target", Local("pack.bin").string());
    lua_.run(R"(
        local task = DownloadMgr.Instance:AddDownload(url, target)
        task.MaxRetryCount = 1
        task:OnComplete(function(ok) done = ok end)
        task:Start()
        same = DownloadMgr.Instance:GetDownload(url) == task
    )");
    EXPECT_TRUE(lua_.getGlobal<bool>("same"));
    // The script leaves done unset until completion, so an empty optional means still running and
    // false would mean failed.
    ASSERT_TRUE(PumpUntil([&] { return lua_.getGlobal<std::optional<bool>>("done").has_value(); }));
    EXPECT_TRUE(lua_.getGlobal<bool>("done"));
    // The fixture does not create the local folder, so the download has to.
    EXPECT_EQ(nettest::ReadAll(Local("pack.bin")), "pack bytes");
}

}  // namespace
