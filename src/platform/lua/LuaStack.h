#pragma once
// Conversions between C++ values and the Lua stack. Stack<U>::push puts a value on the stack,
// Stack<U>::get reads the value at an index and raises LuaError when it does not convert.
//
//   bool, integers, floats, enumerations     numbers and booleans (integers are range-checked)
//   std::string (and string_view, const char*)  strings
//   std::optional<X>                        nil or X
//   std::vector<X>                          a sequence table
//   std::function<R(A...)>, LuaFunction     Lua functions
//   std::shared_ptr<X>, X*                  registered objects, nil for null; a dead engine
//                                           object reads as null
//   any other class X                       a registered class held by value (a copy)
//
// Other layers add conversions by specialising Stack for their own types.

#include <lua.hpp>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/lua/LuaError.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace platform {

template <typename U, typename Enable = void>
struct Stack;

namespace lua_detail {

[[noreturn]] void throwTypeError(lua_State* L, int index, const char* expected);
[[noreturn]] void throwUnregistered(const char* cppName);

template <typename T>
const TypeInfo& registeredType(lua_State* L) {
    const TypeInfo* info = registryOf(L).find<std::remove_cv_t<T>>();
    if (!info) throwUnregistered(typeid(T).name());
    return *info;
}

// The object at the index as a T*: null for nil and for a dead engine object; raises LuaError
// for anything that is not a registered object of T or of a type derived from it.
template <typename T>
T* toObject(lua_State* L, int index, const ObjectBox** boxOut = nullptr) {
    if (lua_isnoneornil(L, index)) return nullptr;
    const ObjectBox* box = testBox(L, index);
    const TypeInfo& target = registeredType<T>(L);
    if (!box) throwTypeError(L, index, target.name.c_str());
    void* object = box->get();
    if (boxOut) *boxOut = box;
    if (!object) return nullptr;
    void* cast = TypeRegistry::cast(box->type, &target, object);
    if (!cast) throwTypeError(L, index, target.name.c_str());
    return static_cast<T*>(cast);
}

// The object at the index, which must be there and alive.
template <typename T>
T& toReference(lua_State* L, int index) {
    const ObjectBox* box = nullptr;
    T* object = toObject<T>(L, index, &box);
    if (!object) {
        if (box) throw LuaError("the object was destroyed");
        throwTypeError(L, index, registeredType<T>(L).name.c_str());
    }
    return *object;
}

template <typename T>
void pushValue(lua_State* L, T&& value) {
    using U = std::remove_cvref_t<T>;
    const TypeInfo& type = registeredType<U>(L);
    constexpr std::size_t valueOffset = (sizeof(ObjectBox) + alignof(U) - 1) / alignof(U) * alignof(U);
    void* memory = lua_newuserdatauv(L, valueOffset + sizeof(U), 0);
    auto* box = new (memory) ObjectBox();
    void* slot = static_cast<char*>(memory) + valueOffset;
    try {
        box->object = new (slot) U(std::forward<T>(value));
    } catch (...) {
        box->~ObjectBox();
        lua_pop(L, 1);
        throw;
    }
    box->type = &type;
    box->identity = box->object;
    box->hold = Hold::Value;
    pushMetatable(L, type);
    lua_setmetatable(L, -2);
}

// Pushes a pointer to an object; `owner` shares ownership when the object lives in a
// shared_ptr. The box takes the most-derived registered type of a polymorphic object.
template <typename T>
void pushPointer(lua_State* L, T* object, std::shared_ptr<void> owner = {}) {
    using U = std::remove_cv_t<T>;
    if (!object) {
        lua_pushnil(L);
        return;
    }
    U* typed = const_cast<U*>(object);
    const TypeInfo* type = registryOf(L).find<U>();
    void* raw = typed;
    const void* identity = typed;
    if constexpr (std::is_polymorphic_v<U>) {
        identity = dynamic_cast<const void*>(typed);
        if (typeid(*typed) != typeid(U))
            if (const TypeInfo* dynamicType = registryOf(L).find(std::type_index(typeid(*typed)))) {
                type = dynamicType;
                raw = dynamic_cast<void*>(typed);
            }
    }
    if (!type) throwUnregistered(typeid(U).name());
    const Object* engineObject = nullptr;
    if constexpr (std::is_base_of_v<Object, U>) {
        engineObject = typed;
        owner.reset();  // engine objects belong to the engine: scripts hold them weakly
    } else if constexpr (requires { typed->weak_from_this(); }) {
        if (!owner) owner = typed->weak_from_this().lock();
    }
    if (owner) owner = std::shared_ptr<void>(owner, raw);
    pushReference(L, *type, raw, identity, std::move(owner), engineObject);
}

// The string (or number, as text) at the index.
inline std::string_view toStringView(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER) throwTypeError(L, index, "string");
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string_view(text, length);
}

// Raises a conversion error unless the integer fits in I.
template <typename I>
I checkedInteger(lua_State* L, int index, lua_Integer value) {
    if constexpr (std::is_signed_v<I>) {
        if (value < static_cast<lua_Integer>(std::numeric_limits<I>::min()) ||
            value > static_cast<lua_Integer>(std::numeric_limits<I>::max()))
            throwTypeError(L, index, "integer in range");
    } else {
        if (value < 0 || static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            throwTypeError(L, index, "integer in range");
    }
    return static_cast<I>(value);
}

}  // namespace lua_detail

// A registered class, by value.
template <typename U, typename Enable>
struct Stack {
    static_assert(std::is_class_v<U>, "no Lua conversion for this type");
    static constexpr bool kRegisteredClass = true;
    template <typename V>
    static void push(lua_State* L, V&& value) {
        lua_detail::pushValue(L, std::forward<V>(value));
    }
    static U get(lua_State* L, int index) { return lua_detail::toReference<U>(L, index); }
};

template <>
struct Stack<bool> {
    static void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};

template <typename I>
struct Stack<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void push(lua_State* L, I value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static I get(lua_State* L, int index) {
        int isNumber = 0;
        lua_Integer value = lua_tointegerx(L, index, &isNumber);
        if (!isNumber) lua_detail::throwTypeError(L, index, "integer");
        return lua_detail::checkedInteger<I>(L, index, value);
    }
};

template <typename F>
struct Stack<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void push(lua_State* L, F value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static F get(lua_State* L, int index) {
        int isNumber = 0;
        lua_Number value = lua_tonumberx(L, index, &isNumber);
        if (!isNumber) lua_detail::throwTypeError(L, index, "number");
        return static_cast<F>(value);
    }
};

template <typename E>
struct Stack<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static void push(lua_State* L, E value) { Stack<Underlying>::push(L, static_cast<Underlying>(value)); }
    static E get(lua_State* L, int index) { return static_cast<E>(Stack<Underlying>::get(L, index)); }
};

template <>
struct Stack<std::string> {
    static void push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string get(lua_State* L, int index) { return std::string(lua_detail::toStringView(L, index)); }
};

// A view into the Lua string, valid while the value stays on the stack (an argument, during
// the call); never a result read from a script call.
template <>
struct Stack<std::string_view> {
    static void push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string_view get(lua_State* L, int index) { return lua_detail::toStringView(L, index); }
};

template <>
struct Stack<const char*> {
    static void push(lua_State* L, const char* value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
};
template <>
struct Stack<char*> : Stack<const char*> {};
template <std::size_t N>
struct Stack<char[N]> : Stack<const char*> {};

template <typename X>
struct Stack<std::optional<X>> {
    static void push(lua_State* L, const std::optional<X>& value) {
        if (value)
            Stack<X>::push(L, *value);
        else
            lua_pushnil(L);
    }
    static std::optional<X> get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return std::nullopt;
        return Stack<X>::get(L, index);
    }
};

template <typename X>
struct Stack<std::vector<X>> {
    static void push(lua_State* L, const std::vector<X>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        lua_Integer i = 1;
        for (const auto& value : values) {
            Stack<X>::push(L, value);
            lua_rawseti(L, -2, i++);
        }
    }
    static std::vector<X> get(lua_State* L, int index) {
        if (!lua_istable(L, index)) lua_detail::throwTypeError(L, index, "table");
        index = lua_absindex(L, index);
        std::vector<X> values;
        const lua_Unsigned n = lua_rawlen(L, index);
        values.reserve(n);
        for (lua_Unsigned i = 1; i <= n; ++i) {
            lua_rawgeti(L, index, static_cast<lua_Integer>(i));
            values.push_back(Stack<X>::get(L, -1));
            lua_pop(L, 1);
        }
        return values;
    }
};

template <typename X>
struct Stack<std::shared_ptr<X>> {
    static void push(lua_State* L, const std::shared_ptr<X>& object) {
        lua_detail::pushPointer(L, object.get(), std::const_pointer_cast<std::remove_cv_t<X>>(object));
    }
    static std::shared_ptr<X> get(lua_State* L, int index) {
        const lua_detail::ObjectBox* box = nullptr;
        X* object = lua_detail::toObject<X>(L, index, &box);
        if (!object) return nullptr;
        std::shared_ptr<void> owner = box->hold == lua_detail::Hold::Weak ? box->weak.lock() : box->strong;
        if (!owner) throw LuaError("the object is not shared");
        return std::shared_ptr<X>(owner, object);
    }
};

template <typename X>
struct Stack<X*, std::enable_if_t<std::is_class_v<X>>> {
    static void push(lua_State* L, X* object) { lua_detail::pushPointer(L, object); }
    static X* get(lua_State* L, int index) { return lua_detail::toObject<X>(L, index); }
};

template <>
struct Stack<LuaFunction> {
    static void push(lua_State* L, const LuaFunction& function) { function.push(L); }
    static LuaFunction get(lua_State* L, int index) {
        if (!lua_isnoneornil(L, index) && !lua_isfunction(L, index))
            lua_detail::throwTypeError(L, index, "function");
        return LuaFunction::fromStack(L, index);
    }
};

// A script function seen from C++. A failure inside it raises LuaError.
template <typename R, typename... A>
struct Stack<std::function<R(A...)>> {
    static std::function<R(A...)> get(lua_State* L, int index) {
        LuaFunction function = Stack<LuaFunction>::get(L, index);
        if (!function) return {};
        return [function](A... args) -> R { return function.call<R>(std::forward<A>(args)...); };
    }
    static void push(lua_State* L, std::function<R(A...)> function);  // LuaInvoke.h
};

namespace lua_detail {

template <typename... A>
void pushArguments([[maybe_unused]] lua_State* L, A&&... args) {
    (Stack<std::remove_cvref_t<A>>::push(L, std::forward<A>(args)), ...);
}

template <typename R>
R readResult(lua_State* L, int index) {
    static_assert(!std::is_same_v<std::remove_cvref_t<R>, std::string_view>, "the result leaves the stack: use std::string");
    return Stack<std::remove_cvref_t<R>>::get(L, index);
}

}  // namespace lua_detail
}  // namespace platform

#include "platform/lua/LuaConversions.h"
