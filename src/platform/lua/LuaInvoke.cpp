/*
 * Builds the error texts for C++ functions called from Lua. The throw helpers raise C++ exceptions
 * during conversion; the trampoline catches them, has a push helper leave the message on the
 * stack, and then raises it with lua_error.
 */
#include "platform/lua/LuaInvoke.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform::lua_detail {

namespace {

std::string readableTypeName(const char* mangled) {
    int status = 0;
    // The demangled name is malloc'd, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

void throwTypeError(lua_State* L, int index, const char* expected) {
    std::string got;
    if (const ObjectBox* box = testBox(L, index))
        got = box->get() ? box->type->name : "destroyed " + box->type->name;
    else
        got = luaL_typename(L, index);
    throw LuaArgError(index, std::string(expected) + " expected, got " + got);
}

void throwUnregistered(const char* cppName) {
    throw LuaError("type not registered with the script environment: " + readableTypeName(cppName));
}

// Must run inside the trampoline's closure, whose upvalue 2 is the function name. The four pieces
// join as position, name, ": " and message.
void pushCallError(lua_State* L, const char* message) {
    luaL_where(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushliteral(L, ": ");
    lua_pushstring(L, message);
    lua_concat(L, 4);
}

void pushArgumentError(lua_State* L, const LuaArgError& error) {
    luaL_where(L, 1);
    lua_pushfstring(L, "bad argument #%d to '%s' (%s)", error.index(), lua_tostring(L, lua_upvalueindex(2)),
                    error.what());
    lua_concat(L, 2);
}

// A value that is no box answers false, so it goes on to normal argument conversion.
bool isDeadObject(lua_State* L, int index) {
    const ObjectBox* box = testBox(L, index);
    return box && !box->get();
}

}  // namespace platform::lua_detail
