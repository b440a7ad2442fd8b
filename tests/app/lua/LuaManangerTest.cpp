/*
 * Runs LuaMananger against scripts packed and mounted for each test: life cycle, frame calls,
 * ticks, localisation and the rules of the module loader. Scripts must be mounted before RunLua,
 * RunLaunchHelper or LoadModule looks for them; engine_.step then drives the frames. The scripts
 * record what happened to them in globals, which Global reads back from the host's Lua state.
 * Failures show up in the log's error channel, as an empty module result or through pcall.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LuaHostTestSupport.h"

namespace luahost_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every callback appends its name to "calls", so one comparison checks both the order and the
// number of calls. GetLocalizeText is left out on purpose of the localisation test, which relies
// on the helper's global staying in place.
const char* kRecordingMain = R"(
    calls = {}
    local function note(text) calls[#calls + 1] = text end
    function Awake() note("Awake") end
    function Start() note("Start") end
    function Update(dt) note("Update " .. dt) end
    function LateUpdate(dt) note("LateUpdate " .. dt) end
    function OnDestroy() note("OnDestroy") end
    function GetPlayerName() return "Ann" end
)";

// The two flags show that the load and unload functions ran. The angle brackets tell a text that
// went through the script from an id handed back unchanged.
const char* kHelper = R"(
    function loadhelper() helperLoaded = true end
    function unloadhelper() helperUnloaded = true end
    function GetLocalizeText(id) return "<" .. id .. ">" end
    function GetLocalizeLanguageCode() return "de" end
)";

class LuaManangerTest : public LuaHostFixture {};

TEST_F(LuaManangerTest, MainScriptWakesStartsOnceAndRunsEveryFrame) {
    MountScripts({SignedScript("lua/main", kRecordingMain)});
    host_->RunLua();
    // Awake and Start have already run when RunLua returns, before any frame; the steps below add
    // only Update and LateUpdate.
    EXPECT_EQ(Global<std::vector<std::string>>("calls"), (std::vector<std::string>{"Awake", "Start"}));
    // 0.25 and 0.5 are exact in binary, so Lua prints them without rounding digits and the strings
    // can be compared whole.
    engine_.step(0.25f);
    engine_.step(0.5f);
    EXPECT_EQ(Global<std::vector<std::string>>("calls"),
              (std::vector<std::string>{"Awake", "Start", "Update 0.25", "LateUpdate 0.25", "Update 0.5", "LateUpdate 0.5"}));
    EXPECT_EQ(host_->GetPlayerName(), "Ann");
    EXPECT_EQ(host_->GetGameLocation(), "");  // not defined by this script
}

TEST_F(LuaManangerTest, TicksOnceTheFrameTimeSumPassesFiveSeconds) {
    MountScripts({SignedScript("lua/main", kRecordingMain)});
    host_->RunLua();
    // The sum must go past 5, not just reach it: 2.5 + 2.5 gives no tick, and 0.01 more gives the
    // first. Counting then begins again, so 4.99 is not enough and the next 0.02 brings the second
    // tick.
    struct Step {
        float dt;
        uint64_t ticks;
    } steps[] = {{2.5f, 0}, {2.5f, 0} /* exactly 5: no tick */, {0.01f, 1}, {4.99f, 1}, {0.02f, 2}, {1.0f, 2}};
    for (const Step& step : steps) {
        engine_.step(step.dt);
        EXPECT_EQ(host_->LuaEnv()->tickCount(), step.ticks) << "after a frame of " << step.dt;
    }
}

TEST_F(LuaManangerTest, ScriptErrorsAreLoggedWithTracebackAndTheNextFrameRuns) {
    MountScripts({SignedScript("lua/main", R"(
        frames = 0
        function Awake() end
        function Start() end
        local function explode() error("frame two broke") end
        function Update(dt)
            frames = frames + 1
            if frames == 2 then explode() end
        end
    )")});
    host_->RunLua();
    for (int i = 0; i < 3; ++i) engine_.step(0.1f);
    // The counter goes up before the error is raised, so 3 proves that the frame after the failing
    // one still called Update.
    EXPECT_EQ(Global<int>("frames"), 3);
    const auto errors = ErrorLines();
    // Message and traceback must arrive as one log entry; a separate entry for the traceback would
    // make this 2.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("frame two broke"));
    EXPECT_THAT(errors[0], HasSubstr("stack traceback"));
    EXPECT_THAT(errors[0], HasSubstr("lua/main.lua.bytes"));
}

TEST_F(LuaManangerTest, LocalisationFollowsTheHelperAndTheMainScript) {
    MountScripts({SignedScript("lua/launchhelper", kHelper), SignedScript("lua/main", kRecordingMain)});
    EXPECT_EQ(host_->getLocalizeText("progress_loading"), "progress_loading");  // nothing bound yet
    EXPECT_EQ(host_->GetLanguageCode(), "");

    host_->RunLaunchHelper();
    EXPECT_TRUE(Global<bool>("helperLoaded"));
    EXPECT_EQ(host_->getLocalizeText("progress_loading"), "<progress_loading>");
    EXPECT_EQ(host_->GetLanguageCode(), "de");
    EXPECT_EQ(host_->GetPlayerName(), "");  // the helper binds only the two localisation slots

    host_->ReleaseLaunchHelper();
    EXPECT_TRUE(Global<bool>("helperUnloaded"));
    // The helper's Lua function still exists here, but the host has let go of it, so the id comes
    // back unchanged.
    EXPECT_EQ(host_->getLocalizeText("progress_loading"), "progress_loading");

    host_->RunLua();  // the main script does not define GetLocalizeText: the helper's global remains
    EXPECT_EQ(host_->getLocalizeText("progress_loading"), "<progress_loading>");
}

TEST_F(LuaManangerTest, ReleaseAndDestructionRunOnDestroyAndTheStoreDisposal) {
    MountScripts({SignedScript("lua/main", kRecordingMain)});
    std::vector<std::string> order;
    // The hook is set on the class, not on one host, and captures a local vector by reference. It
    // has to be cleared before the test ends, or a later disposal would write into a dead vector.
    LuaMananger::SetStoreDispose([&] { order.push_back("Store.Dispose"); });
    host_->RunLua();
    host_->ReleaseLua();
    EXPECT_EQ(Global<std::vector<std::string>>("calls").back(), "OnDestroy");
    engine_.step(0.1f);
    EXPECT_EQ(Global<std::vector<std::string>>("calls").back(), "OnDestroy");  // slots cleared: no Update

    host_->RunLua();
    // The host goes away with its game object, so the check after the step reads the local vector
    // and not the Lua state. Release and destruction together must have run the hook exactly once.
    platform::Object::Destroy(host_->gameObject());
    engine_.step(0.1f);
    EXPECT_THAT(order, ElementsAre("Store.Dispose"));
    LuaMananger::SetStoreDispose({});
}

// Modules load only through the signature check; plain ".lua" text only from the built-in resources.
TEST_F(LuaManangerTest, LoaderNameRules) {
    WriteFile(PackageDir() / FileSystem::BuiltinResDirName / "lua" / "builtin.lua", "return 'builtin'");
    WriteFile(PackageDir() / FileSystem::BuiltinResDirName / "lua" / "Shout.LUA", "return 'shout'");
    platform::Bytes tampered = Signed("return 'tampered'");
    // Flipping a single bit of the last byte is enough to make the signature check fail.
    tampered.back() ^= 0x01;
    MountScripts({
        SignedScript("lua/signed", "return 'signed'"),
        {"lua/plain.lua", resources_test::BytesOf("return 'plain in a bundle'")},
        {"lua/unsigned.lua.bytes", resources_test::BytesOf("return 'unsigned'")},
        {"lua/tampered.lua.bytes", tampered},
    });
    struct Case {
        const char* module;
        const char* loaded;  // null: refused
    } cases[] = {
        {"lua/signed", "signed"},
        {"lua/builtin.lua", "builtin"},
        {"lua/Shout.LUA", "shout"},  // read under that very name, not "lua/Shout.LUA.lua.bytes"
        {"lua/plain.lua", nullptr},  // plain text from a bundle has no signature
        {"lua/unsigned", nullptr},
        {"lua/tampered", nullptr},
        {"lua/missing", nullptr},
    };
    // LoadModule reports a refusal as an empty result, so the cases need no pcall; c.module in the
    // messages names the failing row.
    for (const Case& c : cases) {
        const auto text = host_->LoadModule(c.module);
        if (c.loaded) {
            ASSERT_TRUE(text) << c.module;
            EXPECT_THAT(text->code, HasSubstr(c.loaded)) << c.module;
        } else {
            EXPECT_FALSE(text) << c.module;
        }
    }
    // The chunk name carries the full entry name with its suffix, which is why tracebacks show
    // "lua/main.lua.bytes".
    EXPECT_EQ(host_->LoadModule("lua/signed")->chunkName, "lua/signed.lua.bytes");
}

TEST_F(LuaManangerTest, RequireThroughTheHostRefusesWhatTheLoaderRefuses) {
    // The pcall keeps the failed require inside Awake, so the script can store the message. To the
    // script, a module without a signature looks the same as one that does not exist.
    MountScripts({SignedScript("lua/main", R"(
        function Awake()
            ok, message = pcall(require, "lua/unsigned")
        end
        function Start() end
    )"),
                  {"lua/unsigned.lua.bytes", resources_test::BytesOf("return 1")}});
    host_->RunLua();
    EXPECT_FALSE(Global<bool>("ok"));
    EXPECT_THAT(Global<std::string>("message"), HasSubstr("module 'lua/unsigned' not found"));
}

TEST_F(LuaManangerTest, MissingAwakeIsReportedAndTheRestStillBinds) {
    MountScripts({SignedScript("lua/main", "function Start() started = true end function Update() updated = true end")});
    host_->RunLua();
    EXPECT_TRUE(Global<bool>("started"));
    EXPECT_THAT(ErrorLines(), Contains(HasSubstr("defines no Awake")));
    engine_.step(0.1f);
    EXPECT_TRUE(Global<bool>("updated"));
}

}  // namespace
}  // namespace luahost_test
