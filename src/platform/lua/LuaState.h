#pragma once
// One Lua 5.4 script environment.
//
// The environment is a sandbox: chunks load as text only (never precompiled), scripts get the
// string, table, math, utf8 and coroutine libraries, `os.time`, `os.clock`, `os.date` and
// `os.difftime`, and nothing that reads files or runs programs (no io, no dofile or loadfile,
// no file or C-library searchers, no os.execute). `require` asks the host's module source,
// which decides where module text comes from. `print` writes to the log sink.
//
// Errors: `run`, `call` and LuaFunction::call raise LuaError with the Lua traceback; the `try`
// forms write it to the log sink instead and go on.

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lua/LuaError.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaInvoke.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace platform {

enum class LuaLogLevel { Error, Warning, Info };

namespace lua_detail {
// What a function reference needs to reach its state; cut when the state closes.
struct StateLink {
    lua_State* L = nullptr;
    LuaState* state = nullptr;
};
}  // namespace lua_detail

class LuaState {
public:
    using LogSink = std::function<void(LuaLogLevel, const std::string&)>;
    struct ModuleText {
        std::string code;
        std::string chunkName;  // shown in error positions and tracebacks
    };
    // Answers the text of a required module, or nothing when the host has no such module.
    using ModuleSource = std::function<std::optional<ModuleText>(const std::string& name)>;

    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* raw() const { return L_; }
    static LuaState& from(lua_State* L);

    void setLogSink(LogSink sink) { sink_ = std::move(sink); }
    void log(LuaLogLevel level, const std::string& message) const;
    void setModuleSource(ModuleSource source) { modules_ = std::move(source); }

    // Runs a chunk of text under the given chunk name.
    void run(std::string_view code, std::string_view chunkName = "chunk");
    bool tryRun(std::string_view code, std::string_view chunkName = "chunk");

    // The global function of that name; empty when the global is not a function.
    LuaFunction global(std::string_view name) const;

    template <typename V>
    V getGlobal(std::string_view name) const;
    template <typename V>
    void setGlobal(std::string_view name, V&& value);
    // Sets a C++ callable as a function under a dotted name ("Util.Md5"); missing tables are made.
    template <typename F>
    void setFunction(std::string_view qualifiedName, F function);

    // Calls a global function; raises LuaError when it is missing or fails.
    template <typename R = void, typename... A>
    R call(std::string_view name, A&&... args) const;

    // The periodic housekeeping: a garbage-collection step.
    void tick();
    uint64_t tickCount() const { return ticks_; }

    lua_detail::TypeRegistry& types() { return types_; }
    const std::shared_ptr<lua_detail::StateLink>& link() const { return link_; }

    // Pushes the table at a dotted path below the globals, making missing tables; answers the
    // last name component.
    std::string_view pushOwnerTable(std::string_view qualifiedName);

private:
    static int searchHostModule(lua_State* L);
    static int print(lua_State* L);
    void openSandbox();

    lua_State* L_ = nullptr;
    std::shared_ptr<lua_detail::StateLink> link_;
    lua_detail::TypeRegistry types_;
    LogSink sink_;
    ModuleSource modules_;
    uint64_t ticks_ = 0;
};

template <typename V>
V LuaState::getGlobal(std::string_view name) const {
    lua_detail::StackGuard guard(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L_, name.data(), name.size());
    lua_rawget(L_, -2);
    return Stack<std::remove_cvref_t<V>>::get(L_, -1);
}

template <typename V>
void LuaState::setGlobal(std::string_view name, V&& value) {
    lua_detail::StackGuard guard(L_);
    std::string_view key = pushOwnerTable(name);
    lua_pushlstring(L_, key.data(), key.size());
    Stack<std::remove_cvref_t<V>>::push(L_, std::forward<V>(value));
    lua_rawset(L_, -3);
}

template <typename F>
void LuaState::setFunction(std::string_view qualifiedName, F function) {
    lua_detail::StackGuard guard(L_);
    std::string_view key = pushOwnerTable(qualifiedName);
    lua_pushlstring(L_, key.data(), key.size());
    lua_detail::pushFunction(L_, std::move(function), qualifiedName);
    lua_rawset(L_, -3);
}

template <typename R, typename... A>
R LuaState::call(std::string_view name, A&&... args) const {
    LuaFunction function = global(name);
    if (!function) throw LuaError("no global function '" + std::string(name) + "'");
    return function.call<R>(std::forward<A>(args)...);
}

}  // namespace platform
