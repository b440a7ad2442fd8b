#pragma once
// Calling C++ from Lua: wraps a C++ callable as a Lua function that converts its arguments,
// calls it and pushes its result.
//
// Arguments are read in order; a parameter `X&` of a number, enumeration or string type is an
// out parameter: it takes no Lua argument and its final value follows the result
// (`local column, row = MatchDataPool.getDecodeColumnRow(code)`). A C++ exception becomes a Lua
// error; a method called on a destroyed engine object does nothing and answers nil.

#include <lua.hpp>

#include <array>
#include <exception>
#include <functional>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/LuaError.h"
#include "platform/lua/LuaStack.h"

namespace platform::lua_detail {

template <typename R, typename... A>
struct Signature {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> : Signature<R, A...> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...) noexcept> : Signature<R, A...> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : Signature<R, A...> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) noexcept> : Signature<R, A...> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> : Signature<R, A...> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : Signature<R, A...> {};

// A member function pointer as a callable taking the object first, seen as a T.
template <typename T, typename C, typename R, typename... A>
auto selfFirst(R (C::*f)(A...)) {
    return [f](T& self, A... args) -> R { return (self.*f)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto selfFirst(R (C::*f)(A...) noexcept) {
    return [f](T& self, A... args) -> R { return (self.*f)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto selfFirst(R (C::*f)(A...) const) {
    return [f](const T& self, A... args) -> R { return (self.*f)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto selfFirst(R (C::*f)(A...) const noexcept) {
    return [f](const T& self, A... args) -> R { return (self.*f)(std::forward<A>(args)...); };
}
template <typename T, typename F>
auto selfFirst(F f) requires(!std::is_member_function_pointer_v<F>) {
    return f;
}

template <typename U>
inline constexpr bool isObjectClass = requires { Stack<U>::kRegisteredClass; };

// How one C++ parameter of type A is read from Lua and handed to the callable.
template <typename A>
struct Arg {
    using U = std::remove_cvref_t<A>;
    static constexpr bool objectReference = std::is_reference_v<A> && isObjectClass<U>;
    static constexpr bool out =
        std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && !isObjectClass<U>;
    static constexpr bool consumes = !out;
    using Storage = std::conditional_t<objectReference, U*, U>;

    static Storage get(lua_State* L, int index) {
        if constexpr (out)
            return U{};
        else if constexpr (objectReference)
            return &toReference<U>(L, index);
        else
            return Stack<U>::get(L, index);
    }
    static decltype(auto) pass(Storage& stored) {
        if constexpr (objectReference)
            return static_cast<A>(*stored);
        else if constexpr (std::is_reference_v<A>)
            return static_cast<A>(stored);
        else
            return std::move(stored);
    }
    static int pushOut(lua_State* L, Storage& stored) {
        if constexpr (out) {
            Stack<U>::push(L, stored);
            return 1;
        } else {
            return 0;
        }
    }
};

template <typename R>
void pushResult(lua_State* L, R&& result) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_reference_v<R> && isObjectClass<U>) {
        // A reference to a copyable object goes over as a copy; anything else by pointer
        // (singletons and other objects that outlive the call).
        if constexpr (std::is_copy_constructible_v<U>)
            pushValue(L, static_cast<const U&>(result));
        else
            pushPointer(L, &result);
    } else {
        Stack<U>::push(L, std::forward<R>(result));
    }
}

template <typename R, typename... A, typename F, std::size_t... I>
int invokeWith(lua_State* L, F& f, int first, std::index_sequence<I...>) {
    [[maybe_unused]] std::array<int, sizeof...(A)> index{};
    int next = first;
    std::size_t k = 0;
    ((index[k++] = Arg<A>::consumes ? next++ : 0), ...);
    std::tuple<typename Arg<A>::Storage...> stored{Arg<A>::get(L, index[I])...};
    int results = 0;
    if constexpr (std::is_void_v<R>) {
        std::invoke(f, Arg<A>::pass(std::get<I>(stored))...);
    } else {
        pushResult<R>(L, std::invoke(f, Arg<A>::pass(std::get<I>(stored))...));
        results = ResultCount<std::remove_cvref_t<R>>::value;
    }
    ((results += Arg<A>::pushOut(L, std::get<I>(stored))), ...);
    return results;
}

template <typename F, typename R, typename... A>
int invokeTuple(lua_State* L, F& f, int first, std::tuple<A...>*) {
    return invokeWith<R, A...>(L, f, first, std::index_sequence_for<A...>{});
}

template <typename F>
int invoke(lua_State* L, F& f) {
    using Traits = CallableTraits<F>;
    return invokeTuple<F, typename Traits::Result>(L, f, 1, static_cast<typename Traits::Args*>(nullptr));
}

// Pushes the message of a failed C++ call (with the caller's position); the caller raises it.
void pushCallError(lua_State* L, const char* message);
void pushArgumentError(lua_State* L, const LuaArgError& error);
// Whether argument 1 is one of our boxes whose engine object is gone.
bool isDeadObject(lua_State* L, int index);

// The Lua function wrapping callable F; upvalue 1 holds F, upvalue 2 the qualified name.
template <typename F, bool Method>
int trampoline(lua_State* L) {
    auto& f = *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
    try {
        if constexpr (Method)
            if (isDeadObject(L, 1)) return 0;
        return invoke(L, f);
    } catch (const LuaArgError& error) {
        pushArgumentError(L, error);
    } catch (const std::exception& error) {
        pushCallError(L, error.what());
    } catch (...) {
        pushCallError(L, "unknown C++ exception");
    }
    return lua_error(L);
}

template <typename F>
int destroyCallable(lua_State* L) {
    static_cast<F*>(lua_touserdata(L, 1))->~F();
    return 0;
}

// Pushes callable F as a Lua function named `name` in error messages. With `method`, a call
// whose first argument is a destroyed engine object answers nil without calling F.
template <typename F>
void pushFunction(lua_State* L, F f, std::string_view name, bool method = false) {
    void* memory = lua_newuserdatauv(L, sizeof(F), 0);
    new (memory) F(std::move(f));
    if constexpr (!std::is_trivially_destructible_v<F>) {
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &TypeKey<F>::id) == LUA_TNIL) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 2);
            lua_pushcfunction(L, &destroyCallable<F>);
            lua_setfield(L, -2, "__gc");
            lua_pushliteral(L, "callable");
            lua_setfield(L, -2, "__metatable");
            lua_pushvalue(L, -1);
            lua_rawsetp(L, LUA_REGISTRYINDEX, &TypeKey<F>::id);
        }
        lua_setmetatable(L, -2);
    }
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, method ? &trampoline<F, true> : &trampoline<F, false>, 2);
}

}  // namespace platform::lua_detail

namespace platform {

template <typename R, typename... A>
void Stack<std::function<R(A...)>>::push(lua_State* L, std::function<R(A...)> function) {
    if (!function) {
        lua_pushnil(L);
        return;
    }
    lua_detail::pushFunction(L, std::move(function), "function");
}

}  // namespace platform
