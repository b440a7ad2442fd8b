#pragma once
// Registers a C++ class with a script environment under its (possibly dotted) name:
//
//   ClassBinder<Board>(lua, "MatchThree.Board")
//       .base<BoardBase>()                       // members of a registered base; casts allowed
//       .constructor<int32_t, int32_t>()         // MatchThree.Board(9, 9)
//       .method("Clear", &Board::Clear)          // board:Clear()
//       .property("Width", &Board::getWidth, &Board::setWidth)   // board.Width = 7
//       .property("cells", &Board::cells)        // a data member, read and write
//       .staticFunction("Create", &Board::Create)                // MatchThree.Board.Create()
//       .staticField("Count", &Board::Count);                    // MatchThree.Board.Count = 1
//
// A method or accessor may also be any callable whose first parameter is the object
// (`[](const Board& b) { ... }`). Static fields take a pointer, or a callable answering a
// reference, which is the form for thread_local fields (resolved on every access). Objects
// handed over by plain pointer must outlive the script's references, or be checked through
// stillThere(). Binding the
// same class again adds members to it. Bases must be registered before the classes deriving
// from them; a class's own members replace inherited ones of the same name.

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/lua/LuaInvoke.h"
#include "platform/lua/LuaState.h"

namespace platform {

namespace lua_detail {
struct IgnoredArgument {};
}  // namespace lua_detail

template <>
struct Stack<lua_detail::IgnoredArgument> {
    static lua_detail::IgnoredArgument get(lua_State*, int) { return {}; }
};

template <typename T>
class ClassBinder {
public:
    ClassBinder(LuaState& state, std::string qualifiedName) : state_(state), L_(state.raw()) {
        lua_detail::StackGuard guard(L_);
        bool created = false;
        info_ = &state.types().declare<T>(qualifiedName, created);
        if (!created) return;
        lua_detail::createTypeTables(L_, *info_);
        const std::string_view key = state.pushOwnerTable(qualifiedName);
        lua_pushlstring(L_, key.data(), key.size());
        lua_rawgeti(L_, LUA_REGISTRYINDEX, info_->classTable);
        lua_rawset(L_, -3);
    }

    template <typename B>
    ClassBinder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const lua_detail::TypeInfo* baseInfo = state_.types().find<B>();
        if (!baseInfo) throw LuaError("register the base of " + info_->name + " first");
        info_->bases.push_back({baseInfo, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        lua_detail::inheritMembers(L_, *baseInfo, *info_);
        return *this;
    }

    // For a class handed to scripts by plain pointer whose instance can go away (a singleton
    // that is dropped): the test whether the object is still the live one. A script's
    // reference to a gone object then answers nil like a destroyed engine object.
    ClassBinder& stillThere(bool (*test)(const T*)) {
        info_->stillThere = [test](const void* object) { return test(static_cast<const T*>(object)); };
        return *this;
    }

    // The class table called with these arguments makes an object: a copy held by the script
    // for copyable plain types (records, vectors), else a shared object (classes with virtual
    // members or without copies, which have identity).
    template <typename... A>
    ClassBinder& constructor() {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>)
            lua_detail::pushFunction(L_, [](lua_detail::IgnoredArgument, A... args) { return T(std::forward<A>(args)...); },
                                     name("new"));
        else
            lua_detail::pushFunction(L_, [](lua_detail::IgnoredArgument, A... args) {
                return std::make_shared<T>(std::forward<A>(args)...);
            }, name("new"));
        lua_detail::setConstructor(L_, *info_);
        return *this;
    }

    template <typename F>
    ClassBinder& method(std::string_view member, F f) {
        return addMember(info_->methods, member, lua_detail::selfFirst<T>(f), true);
    }

    // Read-only property from a getter, or a data member that scripts may read and write.
    template <typename G>
    ClassBinder& property(std::string_view member, G get) {
        if constexpr (std::is_member_object_pointer_v<G>) {
            return property(member, [get](const T& self) -> const auto& { return self.*get; },
                            [get](T& self, std::remove_cvref_t<decltype(std::declval<T&>().*get)> value) {
                                self.*get = std::move(value);
                            });
        } else {
            return addMember(info_->getters, member, lua_detail::selfFirst<T>(get), true);
        }
    }

    template <typename G, typename S>
    ClassBinder& property(std::string_view member, G get, S set) {
        property(member, get);
        return setter(member, set);
    }

    // A property that scripts may only write.
    template <typename S>
    ClassBinder& setter(std::string_view member, S set) {
        return addMember(info_->setters, member, lua_detail::selfFirst<T>(set), true);
    }

    template <typename F>
    ClassBinder& staticFunction(std::string_view member, F f) {
        lua_detail::StackGuard guard(L_);
        lua_rawgeti(L_, LUA_REGISTRYINDEX, info_->classTable);
        lua_pushlstring(L_, member.data(), member.size());
        lua_detail::pushFunction(L_, std::move(f), name(member));
        lua_rawset(L_, -3);
        return *this;
    }

    template <typename G>
    ClassBinder& staticProperty(std::string_view member, G get) {
        return addMember(info_->staticGetters, member, std::move(get), false);
    }

    template <typename G, typename S>
    ClassBinder& staticProperty(std::string_view member, G get, S set) {
        staticProperty(member, std::move(get));
        return addMember(info_->staticSetters, member, std::move(set), false);
    }

    // A class-wide variable that scripts read and write: a pointer to it, or a callable that
    // answers a reference to it.
    template <typename F>
    ClassBinder& staticField(std::string_view member, F field) {
        if constexpr (std::is_pointer_v<F> && !std::is_function_v<std::remove_pointer_t<F>>) {
            return staticField(member, [field]() -> auto& { return *field; });
        } else {
            using V = std::remove_cvref_t<decltype(field())>;
            return staticProperty(member, [field]() -> const V& { return field(); },
                                  [field](V value) { field() = std::move(value); });
        }
    }

private:
    std::string name(std::string_view member) const { return info_->name + "." + std::string(member); }

    // Stores f under the member's name in one of the type's member tables; a method answers
    // nil on a destroyed object.
    template <typename F>
    ClassBinder& addMember(int table, std::string_view member, F f, bool method) {
        lua_detail::pushFunction(L_, std::move(f), name(member), method);
        lua_detail::setMember(L_, table, member);
        return *this;
    }

    LuaState& state_;
    lua_State* L_;
    lua_detail::TypeInfo* info_ = nullptr;
};

}  // namespace platform
