/*
 * Checks that Lua scripts can reach what the engine and the app offer them. Some tests read the
 * engine's own headers, pull out names with regular expressions and look each one up in Lua, so a
 * setting, enumerator or operation added in C++ without a binding makes them fail. The others run
 * short scripts and compare the results with the C++ side. Settings, board bounds, the director
 * and the log are shared by the whole program, so a test that changes them has to put them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "app/root/EventManager.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/TextRenderer.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/GameDirector.h"
#include "platform/lua/Lua.h"

namespace {

using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string and no error. The lower bounds on the counts
// in the tests catch that case, as no names would be found.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BindingSurfaceTest : public ::testing::Test {
protected:
    // The bindings must be in place before any script runs; each test gets a fresh Lua state with
    // its own globals.
    BindingSurfaceTest() { RegisterAppBindings(lua); }

    // Assigns the expression to the global __value and converts that to V. Each call overwrites
    // the last result, and a table constructor such as "{ column, row }" works as an expression
    // too.
    template <typename V>
    V Eval(const std::string& expression) {
        lua.run("__value = " + expression);
        return lua.getGlobal<V>("__value");
    }

    platform::LuaState lua;
};

TEST_F(BindingSurfaceTest, EveryTuningSettingIsAReadableStaticField) {
    const std::string header = ReadSource("src/engine/foundation/MatchConfig.h");
    // Captures the name in a declaration such as "static inline thread_local int32_t Cof_X = 1;".
    // The type may hold neither ";" nor "=", so a match cannot run on into the next declaration.
    const std::regex setting(R"(static inline thread_local [^;=]*?\b(Cof_\w+)\s*[=;])");
    int count = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), setting), end; it != end; ++it, ++count)
        EXPECT_TRUE(Eval<bool>("MatchConfig." + (*it)[1].str() + " ~= nil")) << (*it)[1];
    // Guards against a pattern or path that no longer finds anything, which would let the loop
    // pass without checking a thing.
    EXPECT_GT(count, 200);
}

TEST_F(BindingSurfaceTest, TuningSettingsOfEveryKindAreWritable) {
    // Copies of the current values, since these settings are static and the script's changes would
    // otherwise carry over into later tests on this thread.
    const auto saved = std::make_tuple(MatchConfig::Cof_DropModel, MatchConfig::Cof_TileWidth, MatchConfig::Cof_FenceMatchEnable,
                                       MatchConfig::Cof_ExcludePiecesType, MatchConfig::Cof_StepToEffectWeight);
    // The settings cover an integer, a float, a boolean, a list and a list of pairs.
    // Cof_SetEffectCreateRatio runs after the pairs are replaced, so it adds (2, 7) as a third
    // entry behind (4, 10) and (1, 2).
    lua.run(R"(
        MatchConfig.Cof_DropModel = 1
        MatchConfig.Cof_TileWidth = 0.5
        MatchConfig.Cof_FenceMatchEnable = false
        MatchConfig.Cof_ExcludePiecesType = { 3, 5 }
        MatchConfig.Cof_StepToEffectWeight = { { 4, 10 }, { 1, 2 } }
        MatchConfig.Cof_SetEffectCreateRatio(2, 7)
        weights = MatchConfig.Cof_StepToEffectWeight
        parsed = { MatchConfig.intParse(" -12 "), MatchConfig.floatParse("1.5"), MatchConfig.boolParse(" TRUE ") }
    )");
    EXPECT_EQ(MatchConfig::Cof_DropModel, 1);
    EXPECT_FLOAT_EQ(MatchConfig::Cof_TileWidth, 0.5f);
    EXPECT_FALSE(MatchConfig::Cof_FenceMatchEnable);
    EXPECT_EQ(MatchConfig::Cof_ExcludePiecesType, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(Eval<std::vector<int>>("{ weights[1][1], weights[2][1], weights[3][1], weights[3][2] }"),
              (std::vector<int>{4, 1, 2, 7}));  // in the table's order, the appended entry last
    EXPECT_EQ(Eval<int>("parsed[1]"), -12);
    EXPECT_FLOAT_EQ(Eval<float>("parsed[2]"), 1.5f);
    EXPECT_TRUE(Eval<bool>("parsed[3]"));
    std::tie(MatchConfig::Cof_DropModel, MatchConfig::Cof_TileWidth, MatchConfig::Cof_FenceMatchEnable,
             MatchConfig::Cof_ExcludePiecesType, MatchConfig::Cof_StepToEffectWeight) = saved;
}

// Every enumeration of every engine header reaches scripts with its numbers, except the few the
// engine keeps to itself.
TEST_F(BindingSurfaceTest, EveryEngineEnumeratorHasItsNumber) {
    // These are not looked up in Lua, but their names are still collected, so the check after the
    // walk can ask for them.
    const std::vector<std::string> internal = {"EffectRoundRule"};
    // Takes the name and everything up to the first closing brace, for plain and scoped
    // enumerations, with or without an underlying type.
    const std::regex enumeration(R"(enum (?:class )?(\w+)(?: : \w+)? \{([^}]*)\})");
    // Matches only enumerators with a number written out, such as "A = -1"; one that takes its
    // value from its position is not compared.
    const std::regex value(R"((\w+) = (-?\d+))");
    int count = 0;
    std::vector<std::string> enums;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(M3_SOURCE_DIR) + "/src/engine")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string header = text.str();
        for (std::sregex_iterator e(header.begin(), header.end(), enumeration), end; e != end; ++e) {
            // The body is copied into a string of its own because the inner iterator keeps
            // pointing into it while the loop runs.
            const std::string name = (*e)[1], body = (*e)[2];
            enums.push_back(name);
            if (std::find(internal.begin(), internal.end(), name) != internal.end()) continue;
            // A default-constructed regex iterator marks the end for any sequence, so the outer
            // loop's end serves here as well.
            for (std::sregex_iterator v(body.begin(), body.end(), value); v != end; ++v, ++count)
                EXPECT_EQ(Eval<int>("MatchThree." + name + "." + (*v)[1].str()), std::stoi((*v)[2])) << name << "." << (*v)[1];
        }
    }
    // These names must turn up wherever the walk finds them, which shows that it got into the
    // headers that hold them.
    for (const char* named : {"MsgDispatchType", "CustomMarkCollectTypeEnum", "ChainType", "EffectRoundRule"})
        EXPECT_NE(std::find(enums.begin(), enums.end(), named), enums.end()) << named << " was not found: the walk misses headers";
    EXPECT_GT(count, 450);
}

TEST_F(BindingSurfaceTest, EveryPublicDirectorOperationIsReachable) {
    const std::string header = ReadSource("src/engine/turn/GameDirector.h");
    // The surface runs from the first "public:" to the next "private:" after it; a private section
    // further up is not taken as the end.
    const std::size_t open = header.find("public:");
    const std::string surface = header.substr(open, header.find("private:", open) - open);
    // Accessors the engine keeps to itself: its own controls and the battle state behind them,
    // and the batch tools' load from a level read once (scripts load from the level's text).
    const std::vector<std::string> internal = {"getControlerList",          "getLevel",
                                               "getOverSizeChessboardControl", "getBearInHoneyControl",
                                               "getPiecesOperateControl",   "getStepClearControl",
                                               "getCollectPiecesControl",   "GameDirector",
                                               "operator",                  "MatchState",
                                               "loadParsedLevelData"};
    // Captures a name followed by a parameter list, an optional const, and then a body, ";" or
    // "=". One level of nested parentheses is allowed, so "void f(std::function<void(int)> g);"
    // still gives f.
    const std::regex operation(R"((\w+)\((?:[^()]|\([^()]*\))*\)\s*(?:const\s*)?(?:\{|;|=))");
    lua.run("director = MatchThree.GameDirector.getInstance()");
    int count = 0;
    for (std::sregex_iterator it(surface.begin(), surface.end(), operation), end; it != end; ++it) {
        const std::string name = (*it)[1];
        if (std::find(internal.begin(), internal.end(), name) != internal.end()) continue;
        ++count;
        // These two are looked up on the class, since they are called without an instance; the
        // rest are looked up on the live director. Nothing is called, only its presence is tested.
        const bool isStatic = name == "getInstance" || name == "getInstanceIfExists";
        EXPECT_TRUE(Eval<bool>((isStatic ? "MatchThree.GameDirector." : "director.") + name + " ~= nil")) << name;
    }
    EXPECT_GT(count, 120);
    // Drops the shared director, so the next test that calls getInstance starts with a new one.
    lua.run("director:exitGame()");
}

TEST_F(BindingSurfaceTest, SkillsProfitItemsAndRebornWorkFromScripts) {
    lua.run(R"(
        local text = '{"eVersion":3,"column":5,"row":5,"colorEnable":[1,1,1,1,1,0,0],' ..
            '"element":[[],[],[],[],[[1,1],[1,1],[1,1],[1,1],[1,1]]],"mission":[1,50],"missionLimit":[0,10,100,200,300]}'
        director = MatchThree.GameDirector.getInstance()
        director:loadLevelData(text, MatchThree.MatchVec2(0, 0))
        director:increaseSkill(MatchThree.SkillTypeEnum.SkillType_Create_BombEffect, MatchThree.PiecesType.PiecesType_B, 6, {})
        skill = { director:getSkillID(), director:getSkillCollectPiecesType(), director:getSkillCollectPiecesCount() }
        local before = director:getRemainStep()
        director:useProfitItem({ { MatchThree.ProfitItemEnum.ProfitItem_AddStep2, 3 } }, true, 0)
        added = director:getRemainStep() - before
        director:reborn({ { MatchThree.ProfitItemEnum.ProfitItem_AddStep1, 1 } })
        afterReborn = { director:getRemainStep() - before, director.MatchState }
        hammered = director:checkHammerItemMatchPieces(2, 2) ~= nil
        offBoard = director:checkHammerItemMatchPieces(20, 2) == nil
        director:exitGame()
    )");
    EXPECT_EQ(Eval<std::vector<int>>("skill"),
              (std::vector<int>{MatchThree::SkillType_Create_BombEffect, MatchThree::PiecesType_B, 6}));
    // Three AddStep2 items are worth two steps each: 3 * 2 = 6.
    EXPECT_EQ(Eval<int>("added"), 6);
    // Counted from the same starting point as before, so the one AddStep1 item makes it 6 + 1 = 7.
    // After the reborn the director must be waiting for a swap again.
    EXPECT_EQ(Eval<std::vector<int>>("afterReborn"), (std::vector<int>{7, MatchThree::GameState_WaitSwap}));
    EXPECT_TRUE(Eval<bool>("hammered"));
    // Column 20 lies outside the five-column board, and the answer is nil, not an error.
    EXPECT_TRUE(Eval<bool>("offBoard"));
}

TEST_F(BindingSurfaceTest, BoardValuesAndClassWideOperations) {
    const int32_t rows = MatchThree::MatchDataPool::TotalNumRows;
    // The encoded position depends on the number of rows, so the test fixes it at 7 and restores
    // the old value at the end. Scripts can only read this bound, which is why it is set from C++.
    MatchThree::MatchDataPool::TotalNumRows = 7;
    lua.run(R"(
        local V, C, Pool = MatchThree.MatchVec2, MatchThree.CoordinateInt, MatchThree.MatchDataPool
        local v = V(1, 2)
        v:add(V(0.5, 0.5))
        vec = { v.x, v.y, v:distance(V(1.5, 2.5)) }
        local a, b = C(1, 2), C(3, 4)
        Pool.performSwap(a, b)
        swapped = { a.column, a.row, b.column, b.row }
        code = Pool.getEncodeColumnRow(2, 3)
        column, row = Pool.getDecodeColumnRow(code)
        adjacent = Pool.checkTwoPosAdjacent(0, 0, 0, 1)
    )");
    // (1, 2) plus (0.5, 0.5) is (1.5, 2.5), at distance 0 from the same point. Binary floats hold
    // these values exactly, so comparing with == works.
    EXPECT_EQ(Eval<std::vector<float>>("vec"), (std::vector<float>{1.5f, 2.5f, 0.0f}));
    // The swap changes the script's own two objects in place: a ends with (3, 4) and b with (1,
    // 2).
    EXPECT_EQ(Eval<std::vector<int>>("swapped"), (std::vector<int>{3, 4, 1, 2}));
    // 2 * 7 + 3 = 17; decoding gives back 17 / 7 = 2 as the column and the remainder 3 as the row,
    // as two Lua results.
    EXPECT_EQ(Eval<int>("code"), 2 * 7 + 3);
    EXPECT_EQ(Eval<std::vector<int>>("{ column, row }"), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Eval<bool>("adjacent"));
    MatchThree::MatchDataPool::TotalNumRows = rows;
}

TEST_F(BindingSurfaceTest, TheResourceRootAndTheBoardBoundsAreReadOnly) {
    for (const std::string member : {"MatchConfig.ResourceRoot", "MatchThree.MatchDataPool.TotalNumColumns",
                                     "MatchThree.MatchDataPool.TotalNumRows", "MatchThree.MatchDataPool.S_EndColumn",
                                     "MatchThree.MatchDataPool.S_StartRow", "MatchThree.MatchDataPool.MZ_StartColumn",
                                     "MatchThree.MatchDataPool.MZ_EndRow"}) {
        SCOPED_TRACE(member);
        // Taken as text so that the string member and the numeric ones go through the same
        // comparison.
        const std::string before = Eval<std::string>("tostring(" + member + ")");
        // The assignment has to raise an error. Reading the value again then shows that the failed
        // write left nothing behind.
        EXPECT_FALSE(lua.tryRun(member + " = 1000"));
        EXPECT_EQ(Eval<std::string>("tostring(" + member + ")"), before);
    }
    EXPECT_EQ(Eval<std::string>("MatchConfig.ResourceRoot"), MatchConfig::ResourceRoot);
    EXPECT_EQ(Eval<int>("MatchThree.MatchDataPool.TotalNumColumns"), MatchThree::MatchDataPool::TotalNumColumns);
}

TEST_F(BindingSurfaceTest, ADroppedDirectorAnswersNil) {
    // The script's variable outlives the director it refers to. After exitGame both a property and
    // a method call on it give nil, so a script that holds on to it is not stopped by an error.
    lua.run(R"(
        director = MatchThree.GameDirector.getInstance()
        before = director.MatchState
        director:exitGame()
        after = director.MatchState
        afterCall = director:getRemainStep()
    )");
    EXPECT_EQ(Eval<int>("before"), MatchThree::GameState_None);
    EXPECT_TRUE(Eval<bool>("after == nil and afterCall == nil"));
    EXPECT_EQ(MatchThree::GameDirector::getInstanceIfExists(), nullptr);
}

TEST_F(BindingSurfaceTest, LogAndItsLevelsAreReachable) {
    std::vector<std::string> lines;
    // The output hook refers to the local list, so it has to be taken out again before the test
    // ends; the log level is shared as well and is reset with it.
    Log::SetOutput([&](Log::Channel, const std::string& line) { lines.push_back(line); });
    lua.run("Log.SetLogLevel(Log.LogLevel.LL_Warning) Log.LogInfo('hidden') Log.LogWarning('[test] shown')");
    Log::SetOutput({});
    Log::SetLogLevel(Log::LogLevel::LL_Debug);
    EXPECT_EQ(lines, (std::vector<std::string>{"[W] [test] shown"}));
}

TEST_F(BindingSurfaceTest, AWorldTextsCharacterSizeIsReadAndWritten) {
    platform::Engine engine;
    auto* text = platform::GameObject::Create("score")->AddComponent<platform::TextRenderer>();
    lua.setGlobal("text", text);
    lua.run("text.characterSize = 0.07");
    // The write is checked on the component itself, and the read back through Lua is checked
    // separately below.
    EXPECT_FLOAT_EQ(text->characterSize(), 0.07f);
    EXPECT_NEAR(Eval<float>("text.characterSize"), 0.07f, 1e-6f);
}

TEST_F(BindingSurfaceTest, ScriptEventHandlersArePairedByFunctionAndGetPayloads) {
    platform::Engine engine;
    auto* hub = platform::GameObject::Create("hub")->AddComponent<EventManager>();
    lua.setGlobal("hub", hub);
    // The first message reaches both handlers in the order they were registered. Removal goes by
    // the function itself, so taking out onEvent leaves other in place under the same event and
    // id, and 42 reaches only that one.
    lua.run(R"(
        got = {}
        local Ui = ProtocolConst.EventTpye.Ui
        function onEvent(id, payload) got[#got + 1] = tostring(id) .. ":" .. tostring(payload) end
        function other(id, payload) got[#got + 1] = "other:" .. tostring(payload) end
        hub:RegisterEventControl(Ui, 5, onEvent)
        hub:RegisterEventControl(Ui, 5, other)
        hub:SendMessageImmediately(Ui, 5, "text")
        hub:RemoveEventControl(Ui, 5, onEvent)
        hub:SendMessageImmediately(Ui, 5, 42)
    )");
    // The payload is wrapped as a std::string explicitly, because a bare literal would put a const
    // char* into the std::any.
    hub->SendMessageImmediately(EventManager::EventTpye::Ui, 5, std::any(std::string("from C++")));
    EXPECT_EQ(Eval<std::vector<std::string>>("got"), (std::vector<std::string>{"5:text", "other:text", "other:42", "other:from C++"}));
}

}  // namespace
