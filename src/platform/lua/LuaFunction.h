#pragma once
// A script function held by C++: kept alive in the state's registry until released, callable
// with C++ arguments and a typed result. Copies share one reference. A reference outliving
// its state is inert: calling it raises LuaError, releasing it does nothing.
//
//   LuaFunction update = state.global("Update");
//   update.tryCall(0.016f);                         // errors go to the state's log sink
//   std::string text = getText.call<std::string>("id");   // errors raise LuaError

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/lua/LuaError.h"

namespace platform {

class LuaState;

namespace lua_detail {
struct StateLink;

// Puts the stack back to its height at construction.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(L_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    int top() const { return top_; }

private:
    lua_State* L_;
    int top_;
};

// Defined with the value conversions (LuaStack.h).
template <typename... A>
void pushArguments(lua_State* L, A&&... args);
template <typename R>
R readResult(lua_State* L, int index);
template <typename T>
struct ResultCount;  // values a result type takes on the stack (LuaConversions.h)
// Runs the function below `nargs` arguments on the stack with a traceback handler; on failure
// the stack is restored and LuaError (message and traceback) is raised.
void protectedCall(lua_State* L, int base, int nargs, int nresults);
void reportError(LuaState& state, const std::string& message);
}  // namespace lua_detail

class LuaFunction {
public:
    LuaFunction() = default;

    // Takes a reference to the function at the index (nil gives an empty reference).
    static LuaFunction fromStack(lua_State* L, int index);

    bool valid() const;
    explicit operator bool() const { return valid(); }

    // Calls the function; raises LuaError when it fails, when it is empty or its state is gone,
    // or when the result does not convert to R.
    template <typename R = void, typename... A>
    R call(A&&... args) const;

    // Calls the function when it is valid; a failure is written to the state's log sink with its
    // traceback. Answers whether the call succeeded (void) or the result (else).
    template <typename R = void, typename... A>
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> tryCall(A&&... args) const;

    // Whether both refer to the same script function.
    bool refersTo(const LuaFunction& other) const;

    // Drops this holder's reference; the function is freed once no copy refers to it.
    void release() { ref_.reset(); }

    // Pushes the function (nil when empty or dead) onto the stack of L, which must belong to
    // the same state.
    void push(lua_State* L) const;

private:
    struct Ref;
    lua_State* stateForCall() const;  // raises LuaError when empty or dead
    LuaState* owner() const;

    std::shared_ptr<Ref> ref_;
};

template <typename R, typename... A>
R LuaFunction::call(A&&... args) const {
    lua_State* L = stateForCall();
    lua_detail::StackGuard guard(L);
    push(L);
    lua_detail::pushArguments(L, std::forward<A>(args)...);
    constexpr int nresults = lua_detail::ResultCount<R>::value;  // a tuple takes several
    lua_detail::protectedCall(L, guard.top(), static_cast<int>(sizeof...(A)), nresults);
    if constexpr (!std::is_void_v<R>) return lua_detail::readResult<R>(L, -nresults);
}

template <typename R, typename... A>
std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> LuaFunction::tryCall(A&&... args) const {
    if (!valid()) return {};
    try {
        if constexpr (std::is_void_v<R>) {
            call<void>(std::forward<A>(args)...);
            return true;
        } else {
            return call<R>(std::forward<A>(args)...);
        }
    } catch (const LuaError& error) {
        if (LuaState* state = owner()) lua_detail::reportError(*state, error.what());
        return {};
    }
}

}  // namespace platform

#include "platform/lua/LuaStack.h"
