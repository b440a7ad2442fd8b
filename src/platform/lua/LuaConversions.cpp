/*
 * Moves plain data between the Lua stack and LuaValue trees, and reads single vector components
 * for the Stack specialisations. Read and Push walk nested tables with an explicit vector of
 * frames, while the Lua stack holds the tables still in progress, each open parent with its
 * pending key above it. Scalar and PushScalar handle keys and leaves. At the depth limit the two
 * differ: Read raises LuaError, Push leaves the entry out.
 */
#include "platform/lua/LuaStack.h"

namespace platform {

namespace lua_detail {

// The name wins over the position: for {5, 7}, y has no named field and comes from slot 2 as 7,
// while z finds neither and takes the fallback.
float vectorComponent(lua_State* L, int table, const char* name, int position, float fallback) {
    lua_getfield(L, table, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, table, position);
    }
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(L, -1, &isNumber);
    const bool absent = lua_isnil(L, -1);
    // Popped before the checks, so the stack is balanced even when the throw below is taken.
    lua_pop(L, 1);
    if (absent) return fallback;
    if (!isNumber) throw LuaError(std::string("vector component ") + name + " is not a number");
    return static_cast<float>(value);
}

}  // namespace lua_detail

namespace {

LuaValue Scalar(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return LuaValue(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            // The number subtypes stay apart: 3 becomes int64_t and 3.0 becomes double, and
            // operator== treats these as different values.
            if (lua_isinteger(L, index)) return LuaValue(static_cast<int64_t>(lua_tointeger(L, index)));
            return LuaValue(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // The explicit length keeps zero bytes inside the string.
            return LuaValue(std::string(text, length));
        }
        default:
            return {};
    }
}

void PushScalar(lua_State* L, const LuaValue::Variant& v) {
    if (const auto* b = std::get_if<bool>(&v)) lua_pushboolean(L, *b);
    else if (const auto* i = std::get_if<int64_t>(&v)) lua_pushinteger(L, static_cast<lua_Integer>(*i));
    else if (const auto* d = std::get_if<double>(&v)) lua_pushnumber(L, *d);
    else if (const auto* s = std::get_if<std::string>(&v)) lua_pushlstring(L, s->data(), s->size());
    else lua_pushnil(L);
}

}  // namespace

const LuaValue::Table& LuaValue::table() const {
    static const Table empty;
    const auto* t = std::get_if<std::shared_ptr<Table>>(&value_);
    return t && *t ? **t : empty;
}

LuaValue LuaValue::operator[](const LuaValue& key) const {
    for (const auto& [k, v] : table())
        if (k == key) return v;
    return {};
}

bool operator==(const LuaValue& a, const LuaValue& b) {
    // Compares contents, where the variants alone would compare shared_ptr addresses. Order
    // counts: the same pairs walked in another order are unequal.
    if (a.isTable() && b.isTable()) return a.table() == b.table();
    return a.value_ == b.value_;
}

LuaValue LuaValue::Read(lua_State* L, int index) {
    if (!lua_istable(L, index)) return Scalar(L, index);
    index = lua_absindex(L, index);
    LuaValue root = MakeTable();
    struct Frame {
        int table;  // stack index of the table being walked
        Table* out;
    };
    std::vector<Frame> frames;
    const int base = lua_gettop(L);
    std::size_t entries = 0;
    auto fail = [&](const char* message) {
        lua_settop(L, base);
        throw LuaError(message);
    };
    // The walk owns a copy of the root reference, so each finished table is popped the same way
    // and the caller's value stays put.
    lua_pushvalue(L, index);
    frames.push_back({lua_gettop(L), std::get<std::shared_ptr<Table>>(root.value_).get()});
    lua_pushnil(L);
    while (!frames.empty()) {
        const Frame frame = frames.back();
        if (lua_next(L, frame.table) == 0) {  // the table is done: drop it, its key stays on top
            frames.pop_back();
            lua_pop(L, 1);
            continue;
        }
        // Counts over the whole tree, not per table, and includes entries whose key is then
        // skipped.
        if (++entries > kMaxTableEntries) fail("table has too many entries");
        const LuaValue key = Scalar(L, -2);
        if (key.isNil()) {  // keys that are tables or functions are skipped
            lua_pop(L, 1);
            continue;
        }
        if (!lua_istable(L, -1)) {
            frame.out->emplace_back(key, Scalar(L, -1));
            lua_pop(L, 1);
            continue;
        }
        // The root is the first frame, so 32 nested tables pass and a 33rd fails; this is also
        // what stops a table that contains itself.
        if (static_cast<int>(frames.size()) >= kMaxDepth) fail("table nested too deeply");
        if (!lua_checkstack(L, 4)) fail("table nested too deeply");
        LuaValue child = MakeTable();
        // The Table lives on the heap, so this pointer survives reallocation of the parent's entry
        // vector.
        Table* childTable = std::get<std::shared_ptr<Table>>(child.value_).get();
        frame.out->emplace_back(key, std::move(child));
        frames.push_back({lua_gettop(L), childTable});  // the child table stays on the stack while walked
        lua_pushnil(L);
    }
    lua_settop(L, base);
    return root;
}

void LuaValue::Push(lua_State* L) const {
    if (!isTable()) {
        PushScalar(L, value_);
        return;
    }
    struct Frame {
        const Table* table;
        std::size_t next;
    };
    std::vector<Frame> frames{{&table(), 0}};
    lua_createtable(L, 0, static_cast<int>(table().size()));
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next == frame.table->size()) {
            frames.pop_back();
            if (!frames.empty()) lua_rawset(L, -3);  // the finished table goes under its key
            continue;
        }
        // Advanced before descending, so the walk resumes at the following entry once a child is
        // finished.
        const auto& [key, value] = (*frame.table)[frame.next++];
        PushScalar(L, key.variant());
        if (value.isTable()) {
            if (static_cast<int>(frames.size()) >= kMaxDepth || !lua_checkstack(L, 4)) {
                lua_pop(L, 1);
                continue;  // too deep to hand over: left out
            }
            lua_createtable(L, 0, static_cast<int>(value.table().size()));
            frames.push_back({&value.table(), 0});
            continue;
        }
        PushScalar(L, value.variant());
        lua_rawset(L, -3);
    }
}

}  // namespace platform
