/*
 * Keeps C++ objects in Lua userdata boxes and gives each registered type its metatable, member
 * tables and class table. createBoxCache runs once per state, and createTypeTables must run for a
 * type before its members are set or its objects pushed. pushReference then makes or reuses a box,
 * testBox recognises it when it comes back, and cast converts its pointer along the declared
 * bases. Member access goes through closures that share the member tables, so members added later
 * are seen at once.
 */
#include "platform/lua/LuaTypeRegistry.h"

#include <new>
#include <utility>

#include "platform/lua/LuaState.h"

namespace platform::lua_detail {
namespace {

// Registry keys: the tag inside each instance metatable, and the table of live reference boxes.
const char kTypeTag = 0;
// Only the address serves as key. As light userdata it cannot collide with a string or integer
// key.
const char kBoxCache = 0;

int collectBox(lua_State* L) {
    ObjectBox* box = testBox(L, 1);
    if (!box) return 0;
    // A box that a script finaliser brought back can be collected again; its content is already
    // released.
    if (box->finalised) return 0;
    if (box->hold == Hold::Value) box->type->destroyValue(box->object);
    const TypeInfo* type = box->type;
    box->~ObjectBox();
    // Still our box (its metatable is unchanged), now empty: it answers nil from here on.
    auto* empty = new (box) ObjectBox();
    // testBox compares this field with the metatable's tag, so an empty box without its type would
    // no longer be recognised.
    empty->type = type;
    empty->finalised = true;
    return 0;
}

// Lua calls this only for operands that are not the same userdata. Values of one type compare by
// their operator== if there is one; otherwise the identity decides, so two boxes that hold one
// object as different types are equal.
int compareBoxes(lua_State* L) {
    const ObjectBox* a = testBox(L, 1);
    const ObjectBox* b = testBox(L, 2);
    bool equal = false;
    if (a && b) {
        // Finalised boxes have a null identity, which would make them all equal, so their own
        // addresses are compared.
        if (a->finalised || b->finalised)
            equal = a == b;
        else if (a->hold == Hold::Value && b->hold == Hold::Value && a->type == b->type && a->type->equalValues)
            equal = a->type->equalValues(a->object, b->object);
        else
            equal = a->identity == b->identity;
    }
    lua_pushboolean(L, equal);
    return 1;
}

int describeBox(lua_State* L) {
    const ObjectBox* box = testBox(L, 1);
    if (!box)
        lua_pushliteral(L, "?");
    else if (box->get())
        lua_pushfstring(L, "%s: %p", box->type->name.c_str(), box->identity);
    else
        lua_pushfstring(L, "%s (destroyed)", box->type->name.c_str());
    return 1;
}

// __index of instances: upvalue 1 the methods, upvalue 2 the property getters.
int indexInstance(lua_State* L) {
    lua_pushvalue(L, 2);
    // Methods are looked up first, so a method hides a getter of the same name.
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    // An unknown member reads as nil without an error, unlike a write in assignInstance.
    if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TNIL) return 1;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// __newindex of instances: upvalue 1 the property setters, upvalue 2 the type name.
int assignInstance(lua_State* L) {
    lua_pushvalue(L, 2);
    // Writing to a method or a read-only property also ends here, since only the setters are
    // consulted.
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNIL)
        return luaL_error(L, "%s has no writable member '%s'", lua_tostring(L, lua_upvalueindex(2)),
                          luaL_tolstring(L, 2, nullptr));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

// __index of class tables: upvalue 1 the static getters.
int indexClass(lua_State* L) {
    // Lua calls this only for keys the class table itself lacks, so entries stored there come
    // before static getters. A getter runs without arguments.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNIL) return 1;
    lua_call(L, 0, 1);
    return 1;
}

// __newindex of class tables: upvalue 1 the static setters, upvalue 2 the type name.
int assignClass(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNIL)
        return luaL_error(L, "%s has no writable static '%s'", lua_tostring(L, lua_upvalueindex(2)),
                          luaL_tolstring(L, 2, nullptr));
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
}

int newTableRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Copies entries one by one, so members added to the source afterwards do not reach the target.
// Changing the target during the walk is allowed because lua_next traverses the other table.
void copyTable(lua_State* L, int fromRef, int toRef) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, toRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, fromRef);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pushvalue(L, -2);
        if (lua_rawget(L, -5) == LUA_TNIL) {  // the derived type's own members win
            lua_pop(L, 1);
            lua_pushvalue(L, -2);
            // Turns key, value, key into key, key, value: the set consumes the upper pair and the
            // lower key remains for lua_next.
            lua_insert(L, -2);
            lua_rawset(L, -5);
        } else {
            lua_pop(L, 2);
        }
    }
    lua_pop(L, 2);
}

}  // namespace

// Searches depth first, in the order the bases were declared. For C with base B and B with base A,
// a cast from C to A applies both up functions in turn, which matters when a base lies at another
// address than the derived object.
void* TypeRegistry::cast(const TypeInfo* from, const TypeInfo* to, void* object) {
    if (from == to) return object;
    for (const BaseCast& base : from->bases)
        if (void* cast = TypeRegistry::cast(base.base, to, base.up(object))) return cast;
    return nullptr;
}

TypeRegistry& registryOf(lua_State* L) { return LuaState::from(L).types(); }

ObjectBox* testBox(lua_State* L, int index) {
    // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
    // stack balanced.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &kTypeTag);
    const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
    // The stack is restored before the index is used again, so a negative index still means the
    // same slot.
    lua_pop(L, 2);
    if (!type) return nullptr;
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
    // A finalised box passes too, so callers have to ask get() whether there is still an object.
    return box->type == type ? box : nullptr;
}

void pushMetatable(lua_State* L, const TypeInfo& type) { lua_rawgeti(L, LUA_REGISTRYINDEX, type.metatable); }

void pushReference(lua_State* L, const TypeInfo& type, void* object, const void* identity,
                   std::shared_ptr<void> strong, const Object* engineObject) {
    // Borrowed objects get a new box at each push; compareBoxes still finds such boxes equal by
    // identity.
    const bool cached = strong || engineObject;
    if (cached) {
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kBoxCache);
        if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {
            const ObjectBox* box = testBox(L, -1);
            // An address can be reused after an object dies. The old box then answers null from
            // get() and is not taken for the new object. A box of another type is passed over as
            // well, and the new box replaces it in the cache.
            if (box && box->type == &type && box->get() == object) {
                lua_remove(L, -2);
                return;
            }
        }
        lua_pop(L, 1);
    }
    auto* box = new (lua_newuserdatauv(L, sizeof(ObjectBox), 0)) ObjectBox();
    box->type = &type;
    box->object = object;
    box->identity = identity;
    // An engine object is held weakly even when a strong pointer is passed, so a script does not
    // keep it alive.
    if (engineObject) {
        box->hold = Hold::Weak;
        // If no shared_ptr owns the object, this pointer is empty and the box counts as gone from
        // the start.
        box->weak = std::const_pointer_cast<Object>(engineObject->weak_from_this().lock());
        box->engineObject = engineObject;
    } else if (strong) {
        box->hold = Hold::Shared;
        box->strong = std::move(strong);
    }
    // The metatable comes last, so the finaliser and testBox only meet a box that is filled in.
    pushMetatable(L, type);
    lua_setmetatable(L, -2);
    if (cached) {
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, identity);
        lua_remove(L, -2);
    }
}

void createBoxCache(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    // Weak values let Lua collect a box that only the cache refers to; its entry then disappears.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBoxCache);
}

void createTypeTables(lua_State* L, TypeInfo& info) {
    info.methods = newTableRef(L);
    info.getters = newTableRef(L);
    info.setters = newTableRef(L);
    info.staticGetters = newTableRef(L);
    info.staticSetters = newTableRef(L);

    lua_createtable(L, 0, 8);
    // The tag is the address of info, which therefore has to stay in place as long as the state
    // lives.
    lua_pushlightuserdata(L, &info);
    lua_rawsetp(L, -2, &kTypeTag);
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, -2, "__metatable");  // getmetatable answers the name; the table stays ours
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.getters);
    lua_pushcclosure(L, &indexInstance, 2);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.setters);
    lua_pushstring(L, info.name.c_str());
    lua_pushcclosure(L, &assignInstance, 2);
    lua_setfield(L, -2, "__newindex");
    // Lua marks an object for finalisation when its metatable is set, so __gc has to be there
    // before the first box is made.
    lua_pushcfunction(L, &collectBox);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &compareBoxes);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, &describeBox);
    lua_setfield(L, -2, "__tostring");
    info.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);  // the class table: statics and the constructor
    // Three fields are set here; the fourth slot is for the __call that setConstructor adds.
    lua_createtable(L, 0, 4);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.staticGetters);
    lua_pushcclosure(L, &indexClass, 1);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.staticSetters);
    lua_pushstring(L, info.name.c_str());
    lua_pushcclosure(L, &assignClass, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    info.classTable = luaL_ref(L, LUA_REGISTRYINDEX);
}

// Call this once the base has all its members, inherited ones included. Static members are not
// inherited.
void inheritMembers(lua_State* L, const TypeInfo& base, TypeInfo& derived) {
    copyTable(L, base.methods, derived.methods);
    copyTable(L, base.getters, derived.getters);
    copyTable(L, base.setters, derived.setters);
}

void setMember(lua_State* L, int tableRef, std::string_view name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -3);
    // Replaces an entry of the same name and, being raw, runs no __newindex.
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

// Lua passes the class table itself to __call as first argument, ahead of the script's own.
void setConstructor(lua_State* L, const TypeInfo& info) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.classTable);
    lua_getmetatable(L, -1);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 3);
}

}  // namespace platform::lua_detail
