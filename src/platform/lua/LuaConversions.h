#pragma once
// Table-shaped conversions between C++ values and Lua, beside the basic ones of LuaStack.h:
//
//   std::map<K, V>, std::unordered_map<K, V>   a table of key = value (at most kMaxTableEntries)
//   Vector2, Vector3                           a table {x = .., y = .., z = ..}; reads also {x, y, z}
//   std::tuple<A...>                           several values: the results of a script function
//                                              called for a tuple, or of a bound C++ function
//   LuaValue                                   any plain Lua value: nil, boolean, number, string or
//                                              a table of them (event payloads), walked without
//                                              recursion, at most kMaxDepth tables deep

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Vector.h"

namespace platform {

inline constexpr std::size_t kMaxTableEntries = 100000;

namespace lua_detail {

template <typename M>
void pushMap(lua_State* L, const M& values) {
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, value] : values) {
        Stack<typename M::key_type>::push(L, key);
        Stack<typename M::mapped_type>::push(L, value);
        lua_rawset(L, -3);
    }
}

template <typename M>
M getMap(lua_State* L, int index) {
    if (!lua_istable(L, index)) throwTypeError(L, index, "table");
    index = lua_absindex(L, index);
    M values;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (values.size() >= kMaxTableEntries) {
            lua_pop(L, 2);
            throw LuaError("table has too many entries");
        }
        // The key is read from a copy: reading a number key as text must not change it.
        lua_pushvalue(L, -2);
        auto key = Stack<typename M::key_type>::get(L, -1);
        auto value = Stack<typename M::mapped_type>::get(L, -2);
        lua_pop(L, 2);
        values.insert_or_assign(std::move(key), std::move(value));
    }
    return values;
}

float vectorComponent(lua_State* L, int table, const char* name, int position, float fallback);

template <typename T>
struct ResultCount {
    static constexpr int value = 1;
};
template <>
struct ResultCount<void> {
    static constexpr int value = 0;
};
template <typename... A>
struct ResultCount<std::tuple<A...>> {
    static constexpr int value = static_cast<int>(sizeof...(A));
};

}  // namespace lua_detail

template <typename K, typename V, typename C, typename A>
struct Stack<std::map<K, V, C, A>> {
    static void push(lua_State* L, const std::map<K, V, C, A>& values) { lua_detail::pushMap(L, values); }
    static std::map<K, V, C, A> get(lua_State* L, int index) { return lua_detail::getMap<std::map<K, V, C, A>>(L, index); }
};

template <typename K, typename V, typename H, typename E, typename A>
struct Stack<std::unordered_map<K, V, H, E, A>> {
    using M = std::unordered_map<K, V, H, E, A>;
    static void push(lua_State* L, const M& values) { lua_detail::pushMap(L, values); }
    static M get(lua_State* L, int index) { return lua_detail::getMap<M>(L, index); }
};

template <>
struct Stack<Vector3> {
    static void push(lua_State* L, const Vector3& v) {
        lua_createtable(L, 0, 3);
        lua_pushnumber(L, v.x);
        lua_setfield(L, -2, "x");
        lua_pushnumber(L, v.y);
        lua_setfield(L, -2, "y");
        lua_pushnumber(L, v.z);
        lua_setfield(L, -2, "z");
    }
    static Vector3 get(lua_State* L, int index) {
        if (!lua_istable(L, index)) lua_detail::throwTypeError(L, index, "vector table");
        index = lua_absindex(L, index);
        return {lua_detail::vectorComponent(L, index, "x", 1, 0.0f), lua_detail::vectorComponent(L, index, "y", 2, 0.0f),
                lua_detail::vectorComponent(L, index, "z", 3, 0.0f)};
    }
};

template <>
struct Stack<Vector2> {
    static void push(lua_State* L, const Vector2& v) {
        lua_createtable(L, 0, 2);
        lua_pushnumber(L, v.x);
        lua_setfield(L, -2, "x");
        lua_pushnumber(L, v.y);
        lua_setfield(L, -2, "y");
    }
    static Vector2 get(lua_State* L, int index) { return Stack<Vector3>::get(L, index).xy(); }
};

template <typename... A>
struct Stack<std::tuple<A...>> {
    static void push(lua_State* L, const std::tuple<A...>& values) {
        std::apply([L](const auto&... value) { (Stack<std::remove_cvref_t<decltype(value)>>::push(L, value), ...); }, values);
    }
    // The values from the index upwards (the first result lowest).
    static std::tuple<A...> get(lua_State* L, int index) {
        index = lua_absindex(L, index);
        return GetFrom(L, index, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    static std::tuple<A...> GetFrom(lua_State* L, int index, std::index_sequence<I...>) {
        return std::tuple<A...>{Stack<A>::get(L, index + static_cast<int>(I))...};
    }
};

// A plain Lua value, copied out of the state: payloads of events that scripts post and read.
class LuaValue {
public:
    static constexpr int kMaxDepth = 32;
    using Table = std::vector<std::pair<LuaValue, LuaValue>>;  // in the order Lua walked it
    using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Table>>;

    LuaValue() = default;
    LuaValue(bool v) : value_(v) {}
    LuaValue(int64_t v) : value_(v) {}
    LuaValue(int v) : value_(static_cast<int64_t>(v)) {}
    LuaValue(double v) : value_(v) {}
    LuaValue(std::string v) : value_(std::move(v)) {}
    LuaValue(const char* v) : value_(std::string(v)) {}
    static LuaValue MakeTable(Table entries = {}) {
        LuaValue value;
        value.value_ = std::make_shared<Table>(std::move(entries));
        return value;
    }

    const Variant& variant() const { return value_; }
    bool isNil() const { return std::holds_alternative<std::monostate>(value_); }
    bool isTable() const { return std::holds_alternative<std::shared_ptr<Table>>(value_); }
    const Table& table() const;  // empty for a non-table
    // The entry under a string or integer key; nil when absent.
    LuaValue operator[](const LuaValue& key) const;
    friend bool operator==(const LuaValue& a, const LuaValue& b);

    // Push and read without recursion; a read deeper than kMaxDepth (a table that contains
    // itself, say) or with more than kMaxTableEntries entries raises LuaError. Functions and
    // userdata read as nil.
    void Push(lua_State* L) const;
    static LuaValue Read(lua_State* L, int index);

private:
    Variant value_;
};

template <>
struct Stack<LuaValue> {
    static void push(lua_State* L, const LuaValue& value) { value.Push(L); }
    static LuaValue get(lua_State* L, int index) { return LuaValue::Read(L, index); }
};

}  // namespace platform
