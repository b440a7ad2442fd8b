/*
 * Lets scripts use the touch manager by registering its class, its event numbers and two free
 * functions that add and remove Lua handlers. An added function is wrapped in a C++ handler on the
 * chosen event, and a record of manager, event, function and token goes into a thread-local list.
 * Removal searches that list for the function and uses the token's address to take the wrapper off
 * the event, so list and event must change together.
 */
#include "world/touch/TouchManagerBindings.h"

#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaFunction.h"
#include "world/touch/TouchManager.h"

#include <memory>
#include <vector>

namespace {

using platform::LuaFunction;
using platform::Vector2;

// Script handlers: the same script function added for an event is found again by its removal,
// which takes out its last registration, as C++ callers pair theirs by key.
struct ScriptHandler {
    platform::ObjectRef<TouchManager> manager;
    int32_t type;
    LuaFunction function;
    std::shared_ptr<int> token;  // its address is the registration's key
};

const char ScriptTag = 0;  // the target of every script registration

std::vector<ScriptHandler>& ScriptHandlers() {
    static thread_local std::vector<ScriptHandler> handlers;
    return handlers;
}

TouchManager::TouchEvent* EventOf(TouchManager& manager, int32_t type) {
    // Scripts pass a plain number, so it is checked before the cast; -1 or 7 gives null, and both
    // callers then do nothing.
    return type >= 0 && type <= 6 ? manager.EventOf(static_cast<TouchManager::TouchType>(type)) : nullptr;
}

void AddScriptHandler(TouchManager& manager, int32_t type, LuaFunction function) {
    TouchManager::TouchEvent* event = EventOf(manager, type);
    if (!event || !function) return;
    auto& handlers = ScriptHandlers();
    // Records whose manager is gone are dropped on every add, so they do not pile up.
    std::erase_if(handlers, [](const ScriptHandler& h) { return !h.manager; });
    // The record holds this token while it is listed, so its address cannot be handed to a second
    // registration meanwhile.
    auto token = std::make_shared<int>(0);
    event->Add([function](Vector2 position, float distance) { function.tryCall(position, distance); },
               {&ScriptTag, token.get()});
    handlers.push_back({&manager, type, std::move(function), std::move(token)});
}

void RemoveScriptHandler(TouchManager& manager, int32_t type, const LuaFunction& function) {
    TouchManager::TouchEvent* event = EventOf(manager, type);
    if (!event) return;
    auto& handlers = ScriptHandlers();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (it->manager.Get() == &manager && it->type == type && it->function.refersTo(function)) {
            // The key is read from the record, so this has to come before the erase that destroys
            // it.
            event->Remove({&ScriptTag, it->token.get()});
            // A reverse iterator's base lies one element further on: for a match at index 2,
            // it.base() is index 3 and std::next(it).base() is index 2.
            handlers.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

void RegisterTouchManagerBindings(platform::LuaState& lua) {
    platform::ClassBinder<TouchManager>(lua, "TouchManager")
        .base<platform::Component>()
        .staticFunction("GetInstance", &TouchManager::GetInstance)
        .staticFunction("IsInited", &TouchManager::IsInited)
        .property("TouchProcess", &TouchManager::TouchProcess, &TouchManager::SetTouchProcess)
        .method("GetMidPointOfTwoTouch", &TouchManager::GetMidPointOfTwoTouch)
        .method("GetTouchCount", &TouchManager::GetTouchCount)
        .method("GetSecondFingerPosition", &TouchManager::GetSecondFingerPosition)
        .method("RaiseEvent", &TouchManager::RaiseEvent)
        // AddHandler(TouchManager.TouchType.X, function(touchedPos, twoMvDis) ... end) and its removal.
        .method("AddHandler", &AddScriptHandler)
        .method("RemoveHandler", &RemoveScriptHandler);
    platform::EnumBinder<TouchManager::TouchType>(lua, "TouchManager.TouchType")
        .value("OneTouchBegin", TouchManager::TouchType::OneTouchBegin)
        .value("OneTouchMove", TouchManager::TouchType::OneTouchMove)
        .value("OneTouchEnd", TouchManager::TouchType::OneTouchEnd)
        .value("TwoTouchBegin", TouchManager::TouchType::TwoTouchBegin)
        .value("TwoTouchMoved", TouchManager::TouchType::TwoTouchMoved)
        .value("TwoTouchEnd", TouchManager::TouchType::TwoTouchEnd)
        .value("MultiTouchBegin", TouchManager::TouchType::MultiTouchBegin);
}
