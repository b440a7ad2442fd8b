// Maps, vectors, several results and plain table payloads across the binding layer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/lua/LuaTestSupport.h"

namespace platform::testing {
namespace {

TEST(LuaConversions, MapsGoBothWays) {
    LoggedLuaState s;
    s.lua.setFunction("Scores", [] { return std::map<std::string, int32_t>{{"ann", 3}, {"bo", 5}}; });
    EXPECT_EQ(s.eval<int32_t>("Scores().bo + Scores().ann"), 8);
    s.lua.setFunction("Sum", [](const std::unordered_map<int32_t, double>& values) {
        double total = 0;
        for (const auto& [key, value] : values) total += key * value;
        return total;
    });
    // Keys and values are both converted: 2 * 1.5 + 10 * 0.25 = 5.5. The gap between the keys
    // shows that the table isn't read as a list.
    EXPECT_DOUBLE_EQ(s.eval<double>("Sum({[2] = 1.5, [10] = 0.25})"), 5.5);
    EXPECT_THROW(s.lua.run("Sum({a = 1})"), LuaError);  // a key that is no integer
}

TEST(LuaConversions, VectorsAreTablesWithNamedOrListedComponents) {
    LoggedLuaState s;
    s.lua.setFunction("Mid", [](Vector3 a, Vector3 b) { return (a + b) * 0.5f; });
    // One vector names its components and the other lists them. The missing z counts as 0, so the
    // middle is (0 + 6) / 2 = 3.
    EXPECT_FLOAT_EQ(s.eval<float>("Mid({x = 1, y = 2}, {3, 4, 6}).z"), 3.0f);
    EXPECT_FLOAT_EQ(s.eval<float>("Mid({x = 1, y = 2}, {3, 4, 6}).y"), 3.0f);
    const Vector2 v = s.eval<Vector2>("{x = 0.5, y = -2}");
    EXPECT_EQ(v, (Vector2{0.5f, -2.0f}));
    // A component may be left out, but one that is present has to be a number.
    EXPECT_THROW(s.lua.run("Mid({x = 'a'}, {})"), LuaError);
}

TEST(LuaConversions, SeveralResultsBothWays) {
    LoggedLuaState s;
    s.lua.run("function Split(a) return a // 10, a % 10, 'ok' end");
    // A tuple collects the results in order: 47 // 10 = 4, 47 % 10 = 7, then the word.
    const auto [tens, ones, word] = s.lua.call<std::tuple<int32_t, int32_t, std::string>>("Split", 47);
    EXPECT_EQ(tens, 4);
    EXPECT_EQ(ones, 7);
    EXPECT_EQ(word, "ok");
    s.lua.setFunction("Position", [] { return std::tuple<float, float>{1.5f, -2.0f}; });
    EXPECT_FLOAT_EQ(s.eval<float>("select(2, Position())"), -2.0f);
    // select('#') counts values, so a tuple reaches the script as two results and not as one
    // table.
    EXPECT_FLOAT_EQ(s.eval<float>("select('#', Position())"), 2.0f);
}

TEST(LuaConversions, TablePayloadsCopyOutAndBackWithinTheirCaps) {
    LoggedLuaState s;
    const LuaValue payload = s.eval<LuaValue>("{id = 7, name = 'gift', items = {10, 20, {deep = true}}, ratio = 0.5, f = print}");
    EXPECT_EQ(payload[LuaValue("id")], LuaValue(int64_t{7}));
    // Lua lists count from 1, so key 3 is the nested table after 10 and 20.
    EXPECT_EQ(payload[LuaValue("items")][LuaValue(3)][LuaValue("deep")], LuaValue(true));
    EXPECT_TRUE(payload[LuaValue("f")].isNil());  // functions do not travel
    // Each Echo call copies the table out to C++ and builds a new one on the way back.
    s.lua.setFunction("Echo", [](const LuaValue& v) { return v; });
    EXPECT_EQ(s.eval<std::string>("Echo({a = {b = {c = 'x'}}}).a.b.c"), "x");
    EXPECT_EQ(s.eval<int32_t>("#Echo({1, 2, 3})"), 3);
    EXPECT_THROW(s.lua.run("local t = {} t.self = t Echo(t)"), LuaError);  // a cycle is too deep, not endless
    // Nested far past the cap: refused, and the state is fine afterwards.
    EXPECT_THROW(s.lua.run("local t = {} for i = 1, 100 do t = {t} end Echo(t)"), LuaError);
    EXPECT_EQ(s.eval<int32_t>("1 + 1"), 2);
}

}  // namespace
}  // namespace platform::testing
