/*
 * Keeps script functions alive through slots in the Lua registry. Copies of a LuaFunction share
 * one Ref, which watches its state through a weak link, so holders never prolong the state's life.
 * Each use locks that link and checks its L again, since the state may have closed in between.
 */
#include "platform/lua/LuaFunction.h"

#include "platform/lua/LuaState.h"

namespace platform {

struct LuaFunction::Ref {
    std::weak_ptr<lua_detail::StateLink> link;
    int ref = LUA_NOREF;

    // Runs when the last copy goes. With the state closed there is no registry left to free the
    // slot in.
    ~Ref() {
        if (auto state = link.lock(); state && state->L) luaL_unref(state->L, LUA_REGISTRYINDEX, ref);
    }
};

LuaFunction LuaFunction::fromStack(lua_State* L, int index) {
    LuaFunction function;
    if (lua_isnoneornil(L, index)) return function;
    if (!lua_isfunction(L, index)) throw LuaError(std::string("function expected, got ") + luaL_typename(L, index));
    auto ref = std::make_shared<Ref>();
    ref->link = LuaState::from(L).link();
    // luaL_ref pops what it stores, so a copy is pushed to leave the caller's stack unchanged.
    lua_pushvalue(L, index);
    ref->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    function.ref_ = std::move(ref);
    return function;
}

bool LuaFunction::valid() const {
    if (!ref_) return false;
    auto state = ref_->link.lock();
    return state && state->L;
}

lua_State* LuaFunction::stateForCall() const {
    if (!ref_) throw LuaError("call of an empty script function reference");
    auto state = ref_->link.lock();
    if (!state || !state->L) throw LuaError("call of a script function whose state is closed");
    return state->L;
}

LuaState* LuaFunction::owner() const {
    if (!ref_) return nullptr;
    auto state = ref_->link.lock();
    return state ? state->state : nullptr;
}

bool LuaFunction::refersTo(const LuaFunction& other) const {
    if (!valid() || !other.valid()) return false;
    if (ref_ == other.ref_) return true;
    // Two fromStack calls on one function give different slots, so the functions themselves are
    // compared.
    lua_State* L = stateForCall();
    lua_detail::StackGuard guard(L);
    push(L);
    other.push(L);
    return lua_rawequal(L, -1, -2) != 0;
}

void LuaFunction::push(lua_State* L) const {
    if (valid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
    else
        lua_pushnil(L);
}

}  // namespace platform
