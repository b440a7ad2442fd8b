/*
 * Builds a sandboxed Lua state, runs text chunks in it and ties it to the host's log sink and
 * module source. The constructor stores the object's address in the state's extra space before
 * opening libraries, and the static callbacks print and searchHostModule find their LuaState
 * through it. A chunk is loaded, then handed to protectedCall, which turns a Lua error into a
 * LuaError with traceback; tryRun ends that error in the log. Global names are looked up raw, so
 * these lookups run no script metamethods.
 */
#include "platform/lua/LuaState.h"

#include <exception>

namespace platform {
namespace {

// Message handler of protected calls: the error text with the Lua traceback.
int addTraceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        // The string that __tostring returns stays on the stack, which keeps the message pointer
        // valid until the traceback is built.
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 starts the traceback at the function that failed, leaving out this handler at level
    // 0.
    luaL_traceback(L, L, message, 1);
    return 1;
}

// Copies by length, so text with embedded zeros stays whole. The copy also outlives the stack
// slot.
std::string errorText(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string("(error object is not a string)");
}

// Run once on a new state, with the host searcher as its argument.
constexpr std::string_view kSandbox = R"lua(
local hostSearcher = ...
dofile, loadfile = nil, nil

-- Chunks load as text only: precompiled chunks are not checked by the VM.
local rawload = load
load = function(chunk, name, _, ...)
    if select('#', ...) > 0 then return rawload(chunk, name, "t", (...)) end
    return rawload(chunk, name, "t")
end

local kept = { time = true, clock = true, date = true, difftime = true }
for name in pairs(os) do
    if not kept[name] then os[name] = nil end
end

package.loadlib, package.searchpath = nil, nil
package.path, package.cpath = "", ""
package.searchers = { package.searchers[1], hostSearcher }
)lua";

}  // namespace

namespace lua_detail {

// The caller has pushed the function at base + 1 and its arguments above it. With base 0 and one
// argument, the handler is pushed at 3 and moved to 1, so the function is at 2 and the argument at
// 3. On success the handler stays at base + 1 below the results, and the caller has to drop it.
void protectedCall(lua_State* L, int base, int nargs, int nresults) {
    lua_pushcfunction(L, &addTraceback);
    lua_insert(L, base + 1);
    if (lua_pcall(L, nargs, nresults, base + 1) != LUA_OK) {
        // The text is copied before the stack is cut back, because Lua may collect the string once
        // it is off the stack.
        std::string message = errorText(L, -1);
        lua_settop(L, base);
        throw LuaError(message);
    }
}

void reportError(LuaState& state, const std::string& message) { state.log(LuaLogLevel::Error, message); }

}  // namespace lua_detail

LuaState::LuaState() : link_(std::make_shared<lua_detail::StateLink>()) {
    L_ = luaL_newstate();
    if (!L_) throw LuaError("cannot create a Lua state");
    *static_cast<LuaState**>(lua_getextraspace(L_)) = this;
    link_->L = L_;
    link_->state = this;
    // The destructor does not run for an object whose constructor throws, so the state has to be
    // closed here.
    try {
        openSandbox();
    } catch (...) {
        lua_close(L_);
        throw;
    }
}

LuaState::~LuaState() {
    link_->L = nullptr;  // references released while closing do nothing
    link_->state = nullptr;
    // The members are still alive in the destructor's body, so finalisers that run during the
    // close can still use the type data in types_.
    lua_close(L_);
}

// Lua copies the main thread's extra space into each new coroutine, so this also works when L is a
// coroutine.
LuaState& LuaState::from(lua_State* L) { return **static_cast<LuaState**>(lua_getextraspace(L)); }

void LuaState::openSandbox() {
    const luaL_Reg libraries[] = {
        {LUA_GNAME, luaopen_base},       {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_OSLIBNAME, luaopen_os},
    };
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L_, library.name, library.func, 1);
        // luaL_requiref leaves the module on the stack as well as setting the global.
        lua_pop(L_, 1);
    }
    // This has to follow the base library, which would otherwise put its own print back over this
    // one.
    lua_pushcfunction(L_, &LuaState::print);
    lua_setglobal(L_, "print");
    lua_detail::createBoxCache(L_);

    lua_detail::StackGuard guard(L_);
    if (luaL_loadbufferx(L_, kSandbox.data(), kSandbox.size(), "=sandbox", "t") != LUA_OK)
        throw LuaError(errorText(L_, -1));
    // The sandbox chunk takes the searcher as its single argument and places it after the preload
    // searcher, so preloaded modules win over the host's.
    lua_pushcfunction(L_, &LuaState::searchHostModule);
    lua_detail::protectedCall(L_, guard.top(), 1, 0);
}

void LuaState::log(LuaLogLevel level, const std::string& message) const {
    if (sink_) sink_(level, message);
}

void LuaState::run(std::string_view code, std::string_view chunkName) {
    lua_detail::StackGuard guard(L_);
    // Lua needs a zero-terminated chunk name, which a string_view does not promise.
    const std::string name(chunkName);
    if (luaL_loadbufferx(L_, code.data(), code.size(), name.c_str(), "t") != LUA_OK)
        throw LuaError(errorText(L_, -1));
    lua_detail::protectedCall(L_, guard.top(), 0, 0);
}

// Only LuaError is caught. Any other exception passes through to the caller.
bool LuaState::tryRun(std::string_view code, std::string_view chunkName) {
    try {
        run(code, chunkName);
        return true;
    } catch (const LuaError& error) {
        log(LuaLogLevel::Error, error.what());
        return false;
    }
}

// The name is taken whole, not split at dots: "Util.Md5" looks for a global with that literal key.
LuaFunction LuaState::global(std::string_view name) const {
    lua_detail::StackGuard guard(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L_, name.data(), name.size());
    lua_rawget(L_, -2);
    return lua_isfunction(L_, -1) ? LuaFunction::fromStack(L_, -1) : LuaFunction();
}

void LuaState::tick() {
    // A step size of 0 asks for one basic step, not a full cycle, which spreads collection over
    // the ticks.
    lua_gc(L_, LUA_GCSTEP, 0);
    ++ticks_;
}

// Leaves exactly one table on the stack. For "Util.Md5" the dot is at 4, so "Util" is looked up or
// made, start becomes 5 and "Md5" is returned. Without a dot the globals table itself is the
// owner. The result is a view into the argument and lives no longer than its text.
std::string_view LuaState::pushOwnerTable(std::string_view qualifiedName) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    std::size_t start = 0;
    for (std::size_t dot; (dot = qualifiedName.find('.', start)) != std::string_view::npos; start = dot + 1) {
        const std::string_view part = qualifiedName.substr(start, dot - start);
        lua_pushlstring(L_, part.data(), part.size());
        const int type = lua_rawget(L_, -2);
        if (type == LUA_TNIL) {
            lua_pop(L_, 1);
            lua_newtable(L_);
            lua_pushlstring(L_, part.data(), part.size());
            lua_pushvalue(L_, -2);
            // The stack holds owner, new table, key and a copy of the new table. The set consumes
            // the last two, so the new table stays on top as the next owner.
            lua_rawset(L_, -4);
        } else if (type != LUA_TTABLE) {
            // The message names the path up to the failing part, "a.b" for "a.b.c". The stack is
            // left as it is, so callers need a StackGuard.
            throw LuaError("'" + std::string(qualifiedName.substr(0, dot)) + "' is not a table");
        }
        // Drops the previous owner from under the new one, keeping the depth constant for paths of
        // any length.
        lua_remove(L_, -2);
    }
    return qualifiedName.substr(start);
}

// package.searchers entry: loads a module from the host's module source. Everything that can
// raise a Lua error runs after the C++ values of the lookup are gone.
int LuaState::searchHostModule(lua_State* L) {
    // Stays negative while the outcome is an error; each such path leaves its message on top for
    // lua_error.
    int results = -1;
    if (const char* name = lua_tostring(L, 1)) {
        LuaState& state = from(L);
        try {
            std::optional<ModuleText> text;
            if (state.modules_) text = state.modules_(name);
            if (!text) {
                // A string instead of a loader tells require to try further and to list this text
                // if no searcher succeeds.
                lua_pushfstring(L, "\n\tno resource for module '%s'", name);
                results = 1;
            } else {
                const std::string chunkName = "@" + text->chunkName;
                if (luaL_loadbufferx(L, text->code.data(), text->code.size(), chunkName.c_str(), "t") == LUA_OK) {
                    // The second result is the loader data, which require passes to the module's
                    // chunk after the module name.
                    lua_pushlstring(L, text->chunkName.data(), text->chunkName.size());
                    results = 2;
                }
            }
        } catch (const std::exception& error) {
            lua_pushfstring(L, "error reading module '%s': %s", name, error.what());
        }
    } else {
        lua_pushliteral(L, "module name is not a string");
    }
    if (results < 0) return lua_error(L);
    return results;
}

int LuaState::print(lua_State* L) {
    const int count = lua_gettop(L);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) luaL_addchar(&buffer, '\t');
        // Honours __tostring, so a boxed C++ object prints through its metatable. The text has to
        // be on top for luaL_addvalue, which pops it.
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    bool written = true;
    // No C++ exception may travel through Lua's own frames, so the failure is noted here and
    // raised as a Lua error after the catch block has ended.
    try {
        from(L).log(LuaLogLevel::Info, errorText(L, -1));
    } catch (...) {
        written = false;
    }
    return written ? 0 : luaL_error(L, "print: the log sink failed");
}

}  // namespace platform
