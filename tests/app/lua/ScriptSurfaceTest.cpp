// What scripts reach of the app root and the resource system, run in the app's own script
// environment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LuaHostTestSupport.h"
#include "app/root/EventManager.h"
#include "platform/storage/Paths.h"

namespace luahost_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests here put their script code into Start of a generated main script and leave results in
// globals for C++ to read. A variable declared local in that code cannot be checked afterwards.
class ScriptSurfaceTest : public LuaHostFixture {
protected:
    platform::LuaState& Lua() { return *host_->LuaEnv(); }
    template <typename V>
    V Eval(const std::string& expression) {
        // Only globals can be read by name from C++, so the expression is first stored in one.
        // That makes fields such as "got.level" or "request.isDone" readable too. Each call
        // overwrites the value of the last.
        Lua().run("__value = " + expression);
        return Global<V>("__value");
    }
    // Mounts the scripts and runs a main script with the given body in Start.
    void RunMain(const std::string& start, std::vector<std::pair<std::string, platform::Bytes>> more = {},
                 std::vector<m3sign::ResourceBuilder::BundleContents> bundles = {}) {
        // The body runs inside Start, so it has finished by the time RunLua returns. The line
        // break before "end" matters: without it, a body whose last line is a comment would
        // swallow the keyword.
        more.push_back(SignedScript("lua/main", "function Awake() end\nfunction Start()\n" + start + "\nend\n"));
        MountScripts({more.begin(), more.end()}, std::move(bundles));
        host_->RunLua();
    }
};

// A script may build the app root again; the managers of the first build keep the file system
// they share, so a module required afterwards still loads.
TEST_F(ScriptSurfaceTest, ASecondInitFromAScriptLeavesTheFirstFileSystemUsable) {
    RunMain("GameApp.App:Init()\nlater = require('lua/later')", {SignedScript("lua/later", "return 'loaded later'")});
    EXPECT_EQ(Global<std::string>("later"), "loaded later");
}

TEST_F(ScriptSurfaceTest, ScriptsSetTheFileSystemAndKeepTheOneTheyHold) {
    // The script keeps "old" in a global, so the replaced file system still has a holder and can
    // answer GetFilePath after the swap. Assigning nil must leave "fresh" in place.
    RunMain(R"(
        old = GameApp.Fs
        fresh = FileSystem()
        fresh:Init()
        GameApp.Fs = fresh
        swapped = GameApp.Fs == fresh and GameApp.Fs ~= old
        -- the old one still answers for whoever holds it
        oldPath = old:GetFilePath('luascript.bundle')
        GameApp.Fs = nil  -- ignored
        kept = GameApp.Fs == fresh
    )");
    EXPECT_TRUE(Global<bool>("swapped"));
    EXPECT_TRUE(Global<bool>("kept"));
    EXPECT_THAT(Global<std::string>("oldPath"), HasSubstr("luascript.bundle"));
    // The resource manager has to follow the swap; if it kept the earlier file system, it would
    // look up files in a different one from the rest of the app.
    EXPECT_EQ(GameApp::App().ResMgr()->GetFileSystem(), &GameApp::Fs());
}

TEST_F(ScriptSurfaceTest, QueuedLoadsCallTheScriptBackOnce) {
    // "mine nil" is heard first because OnComplete is called directly within Start, while the two
    // loads wait for later frames. The second OnComplete adds nothing, so three entries are
    // expected and not four.
    RunMain(R"(
        heard = {}
        local res = GameApp.App.ResMgr
        request = res:AsyncLoad('popup', 'Popup', false, function(asset) heard[#heard + 1] = asset.name end)
        bundleRequest = res:AsyncLoadAssetBundle('popup', function(bundle) heard[#heard + 1] = 'bundle ' .. bundle.name end)
        local abm = GameApp.App.AssetBundleMgr
        realPath = abm:GetRealAssetPath('popup')
        mine = AsyncAssetLoadRequest.new('mine', AssetKind.Text, function(asset) heard[#heard + 1] = 'mine ' .. tostring(asset) end)
        mine:OnComplete(nil)
        mine:OnComplete(nil)  -- the callback is gone after the first
    )", {}, {{"popup.bundle", {}, {resources_test::TemplateEntry("Popup")}}});
    // The queued loads move forward with the frames; the checks below do not depend on which of
    // these four steps finishes them.
    engine_.step(0.02f);
    engine_.step(0.02f);
    engine_.step(0.02f);
    engine_.step(0.02f);
    EXPECT_EQ(Global<std::string>("realPath"), "popup.bundle");
    EXPECT_TRUE(Eval<bool>("request.isDone"));
    EXPECT_THAT(Global<std::vector<std::string>>("heard"), ElementsAre("mine nil", "Popup", "bundle popup.bundle"));
    // The asset handed to the script is a template, so an object named "Popup" can be found only
    // after Instantiate.
    Lua().run("template = request.asset ; made = template:Instantiate(nil)");
    EXPECT_NE(platform::GameObject::Find("Popup"), nullptr);
}

TEST_F(ScriptSurfaceTest, FileOperationsStayInsideTheGameFolders) {
    // The process-wide paths must point at the fixture's folders before the script runs, because
    // FileUtils builds its persistent path from them.
    platform::Paths::setCurrent(platform::Paths(PersistentDir(), PackageDir(), root_ / "tmp"));
    // The script writes two lines that each end in a line break, and reading them back gives two
    // entries, with no empty third one. A refused write returns false, and a refused read returns
    // nil, which C++ sees as an empty optional.
    RunMain(R"(
        local data = FileUtils.GetPersistentDataPath('notes/a.txt')
        wrote = FileSystem.WriteFile(data, 'one\ntwo\n')
        lines = FileSystem.ReadAllLines(data)
        listed = #FileSystem.GetFiles(FileUtils.GetPersistentDataPath('notes'), '.txt')
        refused = FileSystem.WriteFile('/tmp/outside.txt', 'x')
        refusedRead = FileSystem.ReadFileBytes('/etc/hostname')
        www = FileSystem.GetWWWPath('/x')
    )");
    EXPECT_TRUE(Global<bool>("wrote"));
    EXPECT_EQ(Global<std::vector<std::string>>("lines"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Global<int>("listed"), 1);
    EXPECT_FALSE(Global<bool>("refused"));
    EXPECT_TRUE(Lua().getGlobal<std::optional<std::string>>("refusedRead") == std::nullopt);
    EXPECT_EQ(Global<std::string>("www"), "file:///x");
}

TEST_F(ScriptSurfaceTest, LogTakesAnyValue) {
    // The table's __tostring raises an error when called. The log must still write a line for it,
    // in Lua's plain "table: " form, and must not let the error reach the script.
    RunMain(R"(
        Log.LogInfo(nil) Log.LogInfo(true) Log.LogInfo(42) Log.LogInfo(1.5) Log.LogWarning(setmetatable({}, { __tostring = error }))
        Log.LogError(GameApp.App.GameRoot)
    )");
    const auto lines = log_.texts();
    EXPECT_THAT(lines, Contains("[I] nil"));
    EXPECT_THAT(lines, Contains("[I] true"));
    EXPECT_THAT(lines, Contains("[I] 42"));
    EXPECT_THAT(lines, Contains("[I] 1.5"));
    // The rest of this line differs between runs, so only its start is compared; the other lines
    // have to match whole.
    EXPECT_THAT(lines, Contains(HasSubstr("[W] table: ")));
    EXPECT_THAT(lines, Contains("[E] GameObject"));
}

TEST_F(ScriptSurfaceTest, TablePayloadsTravelThroughTheEventHub) {
    // A table that contains itself has no end when its entries are followed, so sending it must
    // raise an error; pcall turns that into refused = true. The payload sent before it must still
    // arrive.
    RunMain(R"(
        local hub = GameApp.App.Emg
        local Ui = ProtocolConst.EventTpye.Ui
        hub:RegisterEventControl(Ui, 7, function(id, payload) got = payload end)
        hub:SendMessage(Ui, 7, { level = 12, stars = { 1, 2, 3 }, name = 'forest' })
        local loop = {} loop.self = loop
        refused = not pcall(function() hub:SendMessage(Ui, 7, loop) end)
    )");
    // SendMessage gets a frame to deliver before "got" is read, whereas the SendMessageImmediately
    // call further down is checked without a step.
    engine_.step(0.02f);
    EXPECT_TRUE(Global<bool>("refused"));
    EXPECT_EQ(Eval<int>("got.level"), 12);
    Lua().run("starSum = got.stars[1] + got.stars[2] + got.stars[3] ; name = got.name");
    EXPECT_EQ(Global<int>("starSum"), 6);
    EXPECT_EQ(Global<std::string>("name"), "forest");

    // A C++ handler sees the table's entries.
    std::size_t entries = 0;
    GameApp::App().Emg()->RegisterEventControl(EventManager::EventTpye::Net, 1,
                                                MakeDelegate<void(int32_t, const std::any&)>([&](int32_t, const std::any& p) {
                                                    // The pointer form of any_cast gives null for
                                                    // another payload type instead of throwing, so a
                                                    // wrong type would leave the count at 0.
                                                    if (const auto* table = std::any_cast<EventTable>(&p)) entries = table->entries.size();
                                                }));
    Lua().run("GameApp.App.Emg:SendMessageImmediately(ProtocolConst.EventTpye.Net, 1, { 'a', 'b', x = 1 })");
    // Two array items and the key x make three: array part and named keys are counted together.
    EXPECT_EQ(entries, 3u);
}

TEST_F(ScriptSurfaceTest, SmallHelpersAreReachable) {
    // The screen size must be installed before the script converts points: x 1280 / 1280 gives 1
    // and y 360 / 720 gives 0.5. The distance across the whole screen is then the square root of 1
    // + 1, about 1.41421.
    platform::Input::Install(engine_, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
    RunMain(R"(
        corner = ScreenPointHelper.GetGenScreenPos(Vector2(1280, 360))
        distance = ScreenPointHelper.GetGenScreenDis(Vector2(0, 0), Vector2(1280, 720))
        level = Tool.Enum2Int(Log.LogLevel.LL_Info)
        root = GameApp.App.GameRoot
        nullBefore = ObjectExtention.IsNull(root) or root:IsNull()
        nullOfNil = ObjectExtention.IsNull(nil)
        ticks = 0
        function tick() ticks = ticks + 1 end
        local timer = Framework.Tools.TimeManager.Instance
        timer:AddTask(0, true, tick)
        removedUnknown = timer:RemoveTask(function() end)
        scale = GameApp.App:GetCanvasScaleFactor()
    )");
    EXPECT_FLOAT_EQ(Eval<float>("corner.x"), 1.0f);
    EXPECT_FLOAT_EQ(Eval<float>("corner.y"), 0.5f);
    EXPECT_NEAR(Global<float>("distance"), 1.41421356f, 1e-5f);
    EXPECT_EQ(Global<int>("level"), 4);
    EXPECT_FALSE(Global<bool>("nullBefore"));
    EXPECT_TRUE(Global<bool>("nullOfNil"));
    // A task is found by its function, and a newly written function was never added, even if its
    // body were the same as that of a task.
    EXPECT_FALSE(Global<bool>("removedUnknown"));
    EXPECT_FLOAT_EQ(Global<float>("scale"), 1.0f);
    // With a delay of 0 and repeating on, the task runs once a frame, so two steps give two ticks.
    engine_.step(0.02f);
    engine_.step(0.02f);
    EXPECT_EQ(Global<int>("ticks"), 2);
    // The same global function is passed in again from a separate chunk and must still be
    // recognised as the task added in Start.
    EXPECT_TRUE(Eval<bool>("Framework.Tools.TimeManager.Instance:RemoveTask(tick)"));
    engine_.step(0.02f);
    EXPECT_EQ(Global<int>("ticks"), 2);
}

TEST_F(ScriptSurfaceTest, ResourcesMountOverFramesForScripts) {
    RunMain(R"(
        mounted = false
        GameApp.App:InitGameResourceAsync(function() mounted = true end)
    )");
    // Mounting takes several frames, so the loop stops as soon as the callback has run. The limit
    // of 20 frames turns a mount that never ends into a failed check rather than a hang.
    for (int frame = 0; frame < 20 && !Global<bool>("mounted"); ++frame) engine_.step(0.02f);
    EXPECT_TRUE(Global<bool>("mounted"));
    EXPECT_TRUE(GameApp::App().AssetBundleMgr()->IsInitialized());
}

}  // namespace
}  // namespace luahost_test
