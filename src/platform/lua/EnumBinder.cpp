/*
 * Builds an enumeration as two tables, one holding the values and an empty one in front whose
 * metatable handles reads, writes and pairs. Because the front table stays empty, ordinary
 * assignment to an existing name also reaches __newindex.
 */
#include "platform/lua/EnumBinder.h"

namespace platform::lua_detail {
namespace {

int refuseAssignment(lua_State* L) {
    return luaL_error(L, "%s is read-only", lua_tostring(L, lua_upvalueindex(1)));
}

// Answers the iterator, the values table and a nil start key, since walking the empty front table
// would find nothing.
int walkValues(lua_State* L) {
    lua_pushcfunction(L, [](lua_State* S) -> int {
        lua_settop(S, 2);
        return lua_next(S, 1) ? 2 : 0;
    });
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushnil(L);
    return 3;
}

}  // namespace

int createEnumTable(lua_State* L, const std::string& name) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    const int values = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);                 // the table scripts see: empty, reading through to the values
    lua_createtable(L, 0, 4);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, &refuseAssignment, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushvalue(L, -3);
    lua_pushcclosure(L, &walkValues, 1);
    lua_setfield(L, -2, "__pairs");
    // Makes getmetatable answer the name and setmetatable fail.
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
    return values;
}

}  // namespace platform::lua_detail
