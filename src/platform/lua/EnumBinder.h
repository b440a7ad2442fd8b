#pragma once
// Registers an enumeration as a read-only table of its values under a (possibly dotted) name:
//
//   EnumBinder<PiecesType>(lua, "MatchThree.PiecesType")
//       .value("PiecesType_A", PiecesType_A)
//       .value("PiecesType_B", PiecesType_B);
//
// Scripts read `MatchThree.PiecesType.PiecesType_A` (a number) and walk the values with pairs;
// assigning to the table is an error. C++ functions take and answer enumerations as numbers.

#include <lua.hpp>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/lua/LuaState.h"

namespace platform {

namespace lua_detail {
// Pushes a new enumeration table (empty and read-only) and answers the registry reference
// of the table that holds its values.
int createEnumTable(lua_State* L, const std::string& name);
}  // namespace lua_detail

template <typename E>
class EnumBinder {
    static_assert(std::is_enum_v<E>);

public:
    EnumBinder(LuaState& state, const std::string& qualifiedName) : L_(state.raw()) {
        lua_detail::StackGuard guard(L_);
        const std::string_view key = state.pushOwnerTable(qualifiedName);
        lua_pushlstring(L_, key.data(), key.size());
        values_ = lua_detail::createEnumTable(L_, qualifiedName);
        lua_rawset(L_, -3);
    }

    EnumBinder& value(std::string_view name, E value) {
        lua_detail::StackGuard guard(L_);
        lua_rawgeti(L_, LUA_REGISTRYINDEX, values_);
        lua_pushlstring(L_, name.data(), name.size());
        Stack<E>::push(L_, value);
        lua_rawset(L_, -3);
        return *this;
    }

private:
    lua_State* L_;
    int values_ = LUA_NOREF;
};

}  // namespace platform
