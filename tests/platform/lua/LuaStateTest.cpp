/*
 * Checks the script host: what a script can reach, how modules are loaded, how errors cross
 * between Lua and C++, and how functions are held and called from both sides. Tests run script
 * chunks and then read globals or expressions back with typed conversions. run() and call() report
 * a failure by throwing LuaError, while tryRun() and tryCall() log it and return false or an empty
 * result. A failure must leave Lua's stack empty and the state usable. LuaFunction refers to a
 * function inside a state, so copying, releasing and outliving that state are tested as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaTestSupport.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(LuaSandbox, OffersTheSafeLibrariesOnly) {
    LoggedLuaState s;
    for (const char* gone : {"io", "debug", "dofile", "loadfile", "os.execute", "os.exit", "os.getenv", "os.remove",
                             "os.rename", "os.tmpname", "os.setlocale", "package.loadlib", "package.searchpath"})
        EXPECT_TRUE(s.eval<bool>(std::string(gone) + " == nil")) << gone;
    for (const char* kept : {"string.format", "table.concat", "math.floor", "utf8.char", "coroutine.wrap", "os.time",
                             "os.clock", "os.date", "os.difftime", "require", "load", "pcall", "setmetatable"})
        EXPECT_TRUE(s.eval<bool>(std::string("type(") + kept + ") == 'function'")) << kept;
    // Stock Lua installs four module searchers, so a count of two pins the shortened list.
    EXPECT_EQ(s.eval<int>("#package.searchers"), 2);
}

TEST(LuaSandbox, LoadsTextChunksOnly) {
    LoggedLuaState s;
    // string.dump makes a binary chunk, and it is refused even though mode "b" asks for one. With
    // a nil environment the lookup of `print` raises an error; if the nil were taken as a missing
    // argument, the normal globals would be used and pcall would succeed.
    s.lua.run(R"(
        local f, message = load(string.dump(function() return 1 end), "dumped", "b")
        binaryRefused = f == nil and message:find("binary") ~= nil
        withEnv = load("return x", "env", "t", { x = 5 })()
        nilEnvKept = not pcall(load("return print", "nilenv", "t", nil))
    )");
    EXPECT_TRUE(s.lua.getGlobal<bool>("binaryRefused"));
    EXPECT_EQ(s.lua.getGlobal<int>("withEnv"), 5);
    EXPECT_TRUE(s.lua.getGlobal<bool>("nilEnvKept"));  // an explicit nil environment is not dropped
    // These bytes open every binary chunk, so run() has to refuse them just as load() does.
    EXPECT_THROW(s.lua.run(std::string("\x1bLua", 4)), LuaError);
}

TEST(LuaSandbox, PrintWritesToTheLogSink) {
    LoggedLuaState s;
    s.lua.run("print('a', 1, nil, true)");
    ASSERT_THAT(s.lines, SizeIs(1));
    EXPECT_EQ(s.lines[0].level, LuaLogLevel::Info);
    // The arguments become one line, joined by tabs, with nil and booleans written out as words.
    EXPECT_EQ(s.lines[0].text, "a\t1\tnil\ttrue");
}

struct ModuleFixture : ::testing::Test {
    ModuleFixture() {
        // Has three outcomes: an exception for "broken", nullopt for an unknown name, and
        // otherwise the text with the chunk name used in error positions. Each request is noted in
        // `asked` first, so failed ones count too.
        s.lua.setModuleSource([this](const std::string& name) -> std::optional<LuaState::ModuleText> {
            asked.push_back(name);
            if (name == "broken") throw std::runtime_error("bad signature");
            auto it = modules.find(name);
            if (it == modules.end()) return std::nullopt;
            return LuaState::ModuleText{it->second, name + ".lua.bytes"};
        });
    }
    LoggedLuaState s;
    std::map<std::string, std::string> modules;
    std::vector<std::string> asked;
};

TEST_F(ModuleFixture, RequireAsksTheHostOnceAndKeepsTheModule) {
    // require passes the module its name and the loader's extra value as `...`; `loads` counts how
    // often the body runs.
    modules["lua/a"] = "local name, chunk = ... ; loads = (loads or 0) + 1 ; return { name = name, chunk = chunk }";
    s.lua.run("m1 = require 'lua/a' ; m2 = require 'lua/a'");
    // One entry for two calls: the second require is answered from the modules already loaded.
    EXPECT_THAT(asked, ElementsAre("lua/a"));
    EXPECT_EQ(s.lua.getGlobal<int>("loads"), 1);
    EXPECT_EQ(s.eval<std::string>("m1.name"), "lua/a");
    EXPECT_EQ(s.eval<std::string>("m1.chunk"), "lua/a.lua.bytes");
    EXPECT_TRUE(s.eval<bool>("m1 == m2"));
}

TEST_F(ModuleFixture, RequireFailuresSayWhy) {
    // Indexing the nil x fails on the second line of the text, which is where the ":2:" expected
    // below comes from.
    modules["lua/bad"] = "local x = nil\nreturn x.field";
    modules["lua/binary"] = std::string("\x1bLuaT", 5);
    struct Case {
        const char* module;
        const char* expected;
    } cases[] = {
        {"lua/none", "no resource for module 'lua/none'"},
        {"lua/bad", "lua/bad.lua.bytes:2:"},  // positions name the module's chunk
        {"lua/binary", "binary chunk"},
        {"broken", "bad signature"},
    };
    for (const Case& c : cases) {
        try {
            // Must throw; getting past this line means that the module loaded, which is recorded
            // as a failure.
            s.lua.run(std::string("require '") + c.module + "'");
            ADD_FAILURE() << c.module << " loaded";
        } catch (const LuaError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.module;
        }
    }
}

TEST(LuaErrors, CarryATracebackAndLeaveTheStateUsable) {
    LoggedLuaState s;
    s.lua.run("function inner() error('boom') end function outer() inner() end");
    // Caught by hand because several parts of the message are checked: the error text, the
    // traceback and the name of the function that failed.
    try {
        s.lua.call("outer");
        ADD_FAILURE() << "no error";
    } catch (const LuaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("boom"));
        EXPECT_THAT(error.what(), HasSubstr("stack traceback"));
        EXPECT_THAT(error.what(), HasSubstr("inner"));
    }
    EXPECT_FALSE(s.lua.tryRun("outer()"));
    ASSERT_THAT(s.errors(), SizeIs(1));
    EXPECT_THAT(s.errors()[0], HasSubstr("stack traceback"));
    // A value left behind by a failed call would pile up with each further error.
    EXPECT_EQ(lua_gettop(s.lua.raw()), 0);
    EXPECT_EQ(s.eval<int>("1 + 1"), 2);
    EXPECT_THROW(s.lua.run("this is not lua"), LuaError);
    EXPECT_THROW(s.lua.call("missing"), LuaError);
}

TEST(LuaFunctionRef, CallsWithTypedArgumentsAndResults) {
    LoggedLuaState s;
    s.lua.run(R"(
        function add(a, b) return a + b end
        function join(list, sep) return table.concat(list, sep) end
        function maybe(x) if x then return x * 2 end end
        function fail() error('bad') end
        notAFunction = 3
    )");
    LuaFunction add = s.lua.global("add");
    EXPECT_EQ(add.call<int>(2, 3), 5);
    // The types belong to the call and not to the reference, so one function can serve integers
    // and floats.
    EXPECT_FLOAT_EQ(add.call<float>(0.25f, 0.5f), 0.75f);
    EXPECT_EQ(s.lua.call<std::string>("join", std::vector<std::string>{"a", "b"}, "-"), "a-b");
    EXPECT_EQ(s.lua.call<std::optional<int>>("maybe", 4), 8);
    // An empty optional goes in as nil, and a function that returns nothing comes back as an empty
    // optional.
    EXPECT_EQ(s.lua.call<std::optional<int>>("maybe", std::optional<int>{}), std::nullopt);
    EXPECT_THROW(s.lua.call<std::string>("maybe", std::optional<int>{}), LuaError);  // nil is no string
    // A global that is no function, or isn't there, gives an empty reference instead of an error.
    EXPECT_FALSE(s.lua.global("notAFunction"));
    EXPECT_FALSE(s.lua.global("nothing"));

    EXPECT_EQ(s.lua.global("fail").tryCall<int>(), std::nullopt);
    EXPECT_FALSE(s.lua.global("fail").tryCall());
    // One entry for each of the two failed tryCall() uses, with or without a result type.
    EXPECT_THAT(s.errors(), SizeIs(2));
    EXPECT_EQ(LuaFunction().tryCall<int>(), std::nullopt);  // empty: nothing to report
    EXPECT_THAT(s.errors(), SizeIs(2));
    EXPECT_THROW(LuaFunction().call(), LuaError);
    EXPECT_EQ(lua_gettop(s.lua.raw()), 0);
}

TEST(LuaFunctionRef, HoldsTheFunctionUntilReleased) {
    LoggedLuaState s;
    // The table holds its values weakly, so held[1] stays only while something else refers to the
    // function. That makes it a probe for the reference held in C++.
    s.lua.run(R"(
        held = setmetatable({}, { __mode = 'v' })
        held[1] = function() return 7 end
        function first() return held[1] end
    )");
    LuaFunction f = s.lua.call<LuaFunction>("first");
    s.lua.run("collectgarbage() collectgarbage()");
    EXPECT_TRUE(s.eval<bool>("held[1] ~= nil"));
    EXPECT_EQ(f.call<int>(), 7);
    LuaFunction copy = f;
    // Gives up this reference alone; the copy has its own hold on the function.
    f.release();
    s.lua.run("collectgarbage() collectgarbage()");
    EXPECT_EQ(copy.call<int>(), 7);  // a copy still holds it
    copy.release();
    s.lua.run("collectgarbage() collectgarbage()");
    EXPECT_TRUE(s.eval<bool>("held[1] == nil"));
}

TEST(LuaFunctionRef, OutlivingItsStateIsInert) {
    // Declared outside the block so that it is still there after the state has been closed.
    LuaFunction f;
    {
        LuaState lua;
        lua.run("function f() return 1 end");
        f = lua.global("f");
        EXPECT_TRUE(f);
    }
    // With its state gone the reference acts like an empty one: it tests false, call() throws and
    // tryCall() returns nothing.
    EXPECT_FALSE(f);
    EXPECT_THROW(f.call<int>(), LuaError);
    EXPECT_EQ(f.tryCall<int>(), std::nullopt);
    // Must also get by without the state, which no longer exists to release anything in.
    f.release();
}

TEST(LuaFunctionRef, ScriptFunctionsBecomeCppCallbacksAndBack) {
    LoggedLuaState s;
    s.lua.setFunction("Util.apply", [](const std::function<int(int)>& f, int x) { return f(x); });
    s.lua.setFunction("Util.adder", [](int n) { return std::function<int(int)>([n](int x) { return x + n; }); });
    EXPECT_EQ(s.eval<int>("Util.apply(function(x) return x * 3 end, 5)"), 15);
    EXPECT_EQ(s.eval<int>("Util.adder(10)(5)"), 15);
    // The adder crosses twice, out to the script as a Lua function and back as a std::function: 1
    // + 1 = 2.
    EXPECT_EQ(s.eval<int>("Util.apply(Util.adder(1), 1)"), 2);
    // The error starts in a script callback, passes through the C++ lambda that called it and
    // reaches the script's pcall with its text intact.
    EXPECT_THAT(s.eval<std::string>("select(2, pcall(Util.apply, function() error('inner') end, 1))"),
                HasSubstr("inner"));
}

TEST(LuaCalls, ConvertArgumentsStrictlyAndNameTheFunction) {
    LoggedLuaState s;
    s.lua.setFunction("f", [](int32_t a, const std::string& b) { return b + std::to_string(a); });
    s.lua.setFunction("fails", []() -> int { throw std::runtime_error("no luck"); });
    // A float with a whole value is accepted as an integer, so 3.0 arrives as 3 and the result is
    // "x3".
    EXPECT_EQ(s.eval<std::string>("f(3.0, 'x')"), "x3");
    // 2^40 is whole but beyond the int32_t limit of 2147483647, so it is refused for its range,
    // while 1.5 is refused for not being whole. The messages also tell a wrong type from a missing
    // argument.
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {"f(2^40, 'x')", "bad argument #1 to 'f' (integer in range expected"},
        {"f(1.5, 'x')", "bad argument #1 to 'f' (integer expected, got number)"},
        {"f(1, {})", "bad argument #2 to 'f' (string expected, got table)"},
        {"f(1)", "bad argument #2 to 'f' (string expected, got no value)"},
        {"fails()", "fails: no luck"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(s.eval<std::string>(std::string("select(2, pcall(function() return ") + c.call + " end))"),
                    HasSubstr(c.expected))
            << c.call;
}

TEST(LuaCalls, OutParametersFollowTheResult) {
    LoggedLuaState s;
    // Non-const references are results and not arguments: the script passes just the code and
    // receives the return value, then column and row in order. For 21 that is true, 21 / 9 = 2 and
    // 21 % 9 = 3.
    s.lua.setFunction("decode", [](int code, int& column, int& row) {
        column = code / 9;
        row = code % 9;
        return code >= 0;
    });
    s.lua.run("ok, column, row = decode(21)");
    EXPECT_TRUE(s.lua.getGlobal<bool>("ok"));
    EXPECT_EQ(s.lua.getGlobal<int>("column"), 2);
    EXPECT_EQ(s.lua.getGlobal<int>("row"), 3);
}

TEST(LuaTick, RunsAGarbageCollectionStep) {
    LoggedLuaState s;
    s.lua.run("garbage = {} for i = 1, 1000 do garbage[i] = {} end garbage = nil");
    // LUA_GCCOUNT gives whole kilobytes, so it takes many dropped tables for the fall to show.
    const int before = lua_gc(s.lua.raw(), LUA_GCCOUNT, 0);
    // One tick does a step of collection and not necessarily a full cycle, so many are run before
    // memory is compared.
    for (int i = 0; i < 100; ++i) s.lua.tick();
    EXPECT_EQ(s.lua.tickCount(), 100u);
    EXPECT_LT(lua_gc(s.lua.raw(), LUA_GCCOUNT, 0), before);
}

}  // namespace
}  // namespace platform::testing
