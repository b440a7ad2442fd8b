#pragma once
// What the binding knows about each registered C++ class of one Lua state, and the userdata box
// in which a script holds a C++ object.
//
// A box is trusted only after its metatable proves it is one of ours (the metatable carries the
// type's tag, and scripts can neither read nor replace the metatables of our userdata), and an
// object is handed to C++ as another type only along the base classes declared at registration.

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace platform::lua_detail {

struct TypeInfo;

struct BaseCast {
    const TypeInfo* base;
    void* (*up)(void*);  // pointer to the derived type -> pointer to the base type
};

struct TypeInfo {
    std::string name;
    std::vector<BaseCast> bases;
    void (*destroyValue)(void*) = nullptr;                // ends a copy held in a box
    bool (*equalValues)(const void*, const void*) = nullptr;  // operator== of value copies, if any
    // For borrowed objects that can go away (singletons that are dropped): whether it is still there.
    std::function<bool(const void*)> stillThere;
    // Registry references of the instance metatable, its member tables and the class table.
    int metatable = LUA_NOREF;
    int methods = LUA_NOREF;
    int getters = LUA_NOREF;
    int setters = LUA_NOREF;
    int classTable = LUA_NOREF;
    int staticGetters = LUA_NOREF;
    int staticSetters = LUA_NOREF;
};

enum class Hold : uint8_t {
    Value,     // a copy living inside the box
    Shared,    // shares ownership: the script keeps the object alive
    Weak,      // an engine object: gone once destroyed or freed
    Borrowed,  // outlives every script reference (singletons)
};

struct ObjectBox {
    const TypeInfo* type = nullptr;
    void* object = nullptr;           // an object of exactly `type`
    const void* identity = nullptr;   // the most-derived object, for equality and the cache
    Hold hold = Hold::Borrowed;
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;
    const Object* engineObject = nullptr;  // Weak: answers whether it was destroyed
    // Set by the box's finaliser. A script finaliser can bring the box back (store it again), so
    // a finalised box stays a valid box that holds nothing.
    bool finalised = false;

    // The object, or null once a weakly held engine object or a dropped singleton is gone.
    void* get() const {
        if (finalised) return nullptr;
        if (hold == Hold::Weak && (weak.expired() || engineObject->IsDestroyed())) return nullptr;
        if (hold == Hold::Borrowed && type->stillThere && !type->stillThere(object)) return nullptr;
        return object;
    }
};

// Per-type key with a cheap hash; a process-wide address per C++ type.
template <typename T>
struct TypeKey {
    static inline const char id = 0;
};

class TypeRegistry {
public:
    template <typename T>
    TypeInfo* find() const {
        auto it = byKey_.find(&TypeKey<T>::id);
        return it == byKey_.end() ? nullptr : it->second;
    }
    TypeInfo* find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    template <typename T>
    TypeInfo& declare(const std::string& name, bool& created);

    // The pointer `object` (of type `from`) as a pointer to `to`, following declared bases;
    // null when `to` is not `from` or one of its bases.
    static void* cast(const TypeInfo* from, const TypeInfo* to, void* object);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<const void*, TypeInfo*> byKey_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <typename T>
TypeInfo& TypeRegistry::declare(const std::string& name, bool& created) {
    created = false;
    if (TypeInfo* known = find<T>()) return *known;
    created = true;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->destroyValue = [](void* p) { static_cast<T*>(p)->~T(); };
    if constexpr (requires(const T& a, const T& b) { bool(a == b); })
        info->equalValues = [](const void* a, const void* b) {
            return bool(*static_cast<const T*>(a) == *static_cast<const T*>(b));
        };
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byKey_[&TypeKey<T>::id] = raw;
    byType_[std::type_index(typeid(T))] = raw;
    return *raw;
}

// The box at the index when it is one of ours (checked through its metatable), else null.
ObjectBox* testBox(lua_State* L, int index);

// Pushes the instance metatable of a registered type.
void pushMetatable(lua_State* L, const TypeInfo& type);

// Pushes a reference box, reusing the live box of the same object when there is one.
void pushReference(lua_State* L, const TypeInfo& type, void* object, const void* identity,
                   std::shared_ptr<void> strong, const Object* engineObject);

// Set-up of a state and of a registered type: the cache of reference boxes; the metatable,
// member tables and class table of a type; members inherited from a base; the function on top
// of the stack stored under a name in a member table (it is popped); the function on top of
// the stack made the class table's constructor (popped).
void createBoxCache(lua_State* L);
void createTypeTables(lua_State* L, TypeInfo& info);
void inheritMembers(lua_State* L, const TypeInfo& base, TypeInfo& derived);
void setMember(lua_State* L, int tableRef, std::string_view name);
void setConstructor(lua_State* L, const TypeInfo& info);

// The registry of the state that owns L.
TypeRegistry& registryOf(lua_State* L);

}  // namespace platform::lua_detail
