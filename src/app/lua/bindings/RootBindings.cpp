/*
 * Exposes the engine's scene objects, logging, events, timers and application object to Lua
 * scripts. RegisterRootBindings runs the binding groups on one Lua state, and the Stack
 * specialisations convert values whenever a bound call or callback needs an event payload, a log
 * text or a null test. Script functions handed to the event hub or the timer service are wrapped
 * in delegates. Thread-local lists pair each function with its delegate, so a script can later
 * remove it by passing the same function again. Adding and removing must therefore happen on the
 * same thread.
 */
#include "app/lua/bindings/AppBindings.h"

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/lua/AnimationEvent2Lua.h"
#include "app/lua/LocalizeImageUpdate.h"
#include "app/lua/LocalizeTextUpdate.h"
#include "app/lua/LuaMananger.h"
#include "app/resources/FileSystem.h"
#include "app/root/EventDispatch.h"
#include "app/root/EventManager.h"
#include "app/root/ObjectExtention.h"
#include "app/root/ScreenPointHelper.h"
#include "app/root/TimeManager.h"
#include "app/root/GameApp.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/Log.h"
#include "app/root/Tool.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

// Event payloads between scripts and C++: nil, booleans, numbers (integers that fit as int32_t,
// else int64_t; other numbers as double), strings, functions and tables (an EventTable of such
// payloads, nested at most kMaxPayloadDepth deep, kMaxPayloadEntries entries in all). Other
// payloads reach scripts as nil.
namespace {
// The outermost table counts as depth 1, so a table at depth 16 is still copied and one at depth
// 17 is not.
constexpr int kMaxPayloadDepth = 16;
// Counted over the outer table and its nested tables together when reading: entry 10000 is
// accepted, entry 10001 throws.
constexpr std::size_t kMaxPayloadEntries = 10000;
}  // namespace

// The two directions do not mirror C++ types exactly. A float 0.5 goes out as a Lua number and
// comes back as a double, and an int64_t holding 5 comes back as int32_t, so a C++ receiver must
// test for the types that get produces.
template <>
struct platform::Stack<std::any> {
    static void push(lua_State* L, const std::any& value) {
        // Tables take their own path because their depth has to be counted, starting at 1 here.
        if (const auto* table = std::any_cast<EventTable>(&value)) {
            pushTable(L, *table, 1);
            return;
        }
        // std::any_cast matches the exact stored type and converts nothing. A payload stored as
        // uint32_t or const char* matches no branch and ends as nil, so C++ senders must store one
        // of the listed types.
        if (const auto* b = std::any_cast<bool>(&value))
            lua_pushboolean(L, *b);
        else if (const auto* i = std::any_cast<int32_t>(&value))
            lua_pushinteger(L, *i);
        else if (const auto* l = std::any_cast<int64_t>(&value))
            lua_pushinteger(L, *l);
        else if (const auto* f = std::any_cast<float>(&value))
            lua_pushnumber(L, *f);
        else if (const auto* d = std::any_cast<double>(&value))
            lua_pushnumber(L, *d);
        else if (const auto* s = std::any_cast<std::string>(&value))
            lua_pushlstring(L, s->data(), s->size());
        else if (const auto* fn = std::any_cast<LuaFunction>(&value))
            fn->push(L);
        else
            lua_pushnil(L);
    }
    static std::any get(lua_State* L, int index) {
        switch (lua_type(L, index)) {
            case LUA_TNONE:
            case LUA_TNIL: return {};
            // The comparison turns Lua's int result into a bool. Without it the std::any would
            // hold an int, and push would send it back as a number instead of a boolean.
            case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
            case LUA_TNUMBER:
                if (lua_isinteger(L, index)) {
                    const lua_Integer n = lua_tointeger(L, index);
                    // Both bounds are inclusive: 2147483647 becomes int32_t, while 2147483648
                    // becomes int64_t.
                    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                        return static_cast<int32_t>(n);
                    return static_cast<int64_t>(n);
                }
                // Reached by numbers of Lua's float subtype, whole ones included: 3.0 is stored as
                // a double, 3 as int32_t.
                return static_cast<double>(lua_tonumber(L, index));
            case LUA_TSTRING: return Stack<std::string>::get(L, index);
            case LUA_TFUNCTION: return LuaFunction::fromStack(L, index);
            case LUA_TTABLE: {
                // One counter is passed by reference through the whole recursion, so many small
                // nested tables cannot add up to more than the limit.
                std::size_t entries = 0;
                return readTable(L, index, 1, entries);
            }
            // Userdata and threads end here, also when they appear as a key or value inside a
            // table, since readTable reads those through get.
            default: lua_detail::throwTypeError(L, index, "event payload (nil, boolean, number, string, function or table)");
        }
    }

private:
    // A table copied entry by entry; a deeper or larger one (or one that holds itself) is refused.
    static EventTable readTable(lua_State* L, int index, int depth, std::size_t& entries) {
        // A table that holds itself has no natural end. With t.self = t, each level reads one
        // entry and goes one deeper, until the call at depth 17 throws.
        if (depth > kMaxPayloadDepth) throw LuaError("an event table is nested too deeply");
        // Each nesting level keeps its key and value on the Lua stack while it reads the level
        // below, so room is reserved per level rather than once.
        luaL_checkstack(L, 4, "event table");
        // A caller may pass a relative index such as -1, which would point at another slot as soon
        // as the nil below is pushed.
        index = lua_absindex(L, index);
        EventTable table;
        // A nil key makes lua_next start at the first entry. An empty table ends the loop at once
        // and gives an EventTable without entries.
        lua_pushnil(L);
        while (lua_next(L, index)) {
            if (++entries > kMaxPayloadEntries) {
                // Takes this level's key and value off the stack before the exception leaves.
                lua_pop(L, 2);
                throw LuaError("an event table holds too many entries");
            }
            // Nested tables call readTable directly, since get would restart both the depth and
            // the entry count. The key must stay unchanged on the stack for lua_next, so number
            // keys are read as numbers and not through lua_tolstring, which would turn them into
            // strings in place.
            std::any key = lua_istable(L, -2) ? std::any(readTable(L, -2, depth + 1, entries)) : get(L, -2);
            std::any item = lua_istable(L, -1) ? std::any(readTable(L, -1, depth + 1, entries)) : get(L, -1);
            table.entries.emplace_back(std::move(key), std::move(item));
            // Drops only the value; the key stays because lua_next needs it to find the following
            // entry.
            lua_pop(L, 1);
        }
        return table;
    }
    static void pushTable(lua_State* L, const EventTable& table, int depth) {
        luaL_checkstack(L, 4, "event table");
        // The size is only a hint that avoids rehashing. Skipped entries or equal keys leave the
        // table with fewer entries than reserved.
        lua_createtable(L, 0, static_cast<int>(table.entries.size()));
        for (const auto& [key, item] : table.entries) {
            // At the depth limit an entry with a table as key or value is left out and its
            // siblings are still pushed. Sending thus shortens a payload that is too deep, where
            // reading throws. This also bounds the recursion.
            if (depth >= kMaxPayloadDepth && (std::any_cast<EventTable>(&key) || std::any_cast<EventTable>(&item))) continue;
            pushEntry(L, key, depth);
            // A key of an unsupported type was pushed as nil, and lua_rawset raises an error for a
            // nil key, so the entry is dropped before its value is pushed.
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                continue;
            }
            pushEntry(L, item, depth);
            // Pops the key and value, leaving the new table on top for the next entry. If two
            // entries have equal keys in Lua, the later one wins; a nil item leaves its key
            // absent.
            lua_rawset(L, -3);
        }
    }
    // Nested tables must pass through here to carry the depth on; push alone would begin again at
    // 1 and the limit would never be reached.
    static void pushEntry(lua_State* L, const std::any& value, int depth) {
        if (const auto* nested = std::any_cast<EventTable>(&value)) pushTable(L, *nested, depth + 1);
        else push(L, value);
    }
};

namespace {

// Any script value in its text form, for Log: nil, booleans, numbers and strings as Lua writes
// them, our objects by type name, other values by kind and address. No metamethod runs.
struct ScriptText {
    std::string text;
};

// Any script value seen as an engine object: null for nil and for a destroyed or finalised one.
struct ScriptObject {
    bool isNull = true;
};

}  // namespace

// Accepts any script value instead of raising a type error, so a parameter of this type can take
// nil or a table as readily as a string.
template <>
struct platform::Stack<ScriptText> {
    static ScriptText get(lua_State* L, int index) {
        switch (lua_type(L, index)) {
            case LUA_TNONE:
            case LUA_TNIL: return {"nil"};
            case LUA_TBOOLEAN: return {lua_toboolean(L, index) ? "true" : "false"};
            case LUA_TNUMBER:
            case LUA_TSTRING: {
                lua_pushvalue(L, index);  // tolstring converts numbers in place: use a copy
                std::size_t length = 0;
                const char* text = lua_tolstring(L, -1, &length);
                // Copied with its length, before the pop, because the text may contain zero bytes
                // and Lua owns the buffer only as long as the value is reachable.
                ScriptText result{std::string(text, length)};
                lua_pop(L, 1);
                return result;
            }
            default:
                // testBox gives null for values that are not our objects, which then go on to the
                // general form. A box whose object is gone still knows its type, so it prints as
                // the type name followed by " (destroyed)".
                if (const lua_detail::ObjectBox* box = lua_detail::testBox(L, index))
                    return {box->type->name + (box->get() ? "" : " (destroyed)")};
                return {fmt::format("{}: {}", luaL_typename(L, index), lua_topointer(L, index))};
        }
    }
};

// Lets a null test take any argument without a type error.
template <>
struct platform::Stack<ScriptObject> {
    static ScriptObject get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return {true};
        const lua_detail::ObjectBox* box = lua_detail::testBox(L, index);
        // Only a box with no object behind it counts as null here. A number, string or plain table
        // has no box and gives false, so 0 and an empty string are not null.
        return {box && !box->get()};
    }
};

namespace {

// Runs a routine to its end and then calls the script function. Both parameters are taken by value
// so that they live in the coroutine frame; references could dangle once the caller has returned
// and the routine is still suspended.
platform::Routine ThenCall(platform::Routine routine, platform::LuaFunction done) {
    co_await std::move(routine);
    done.tryCall();
}

// Script tasks of the timer service, found again by their function for RemoveTask.
struct ScriptTask {
    platform::LuaFunction function;
    // The same delegate that was given to the timer service, kept because removal there goes by
    // delegate and not by script function.
    Framework::Tools::TimeTaskDelegate delegate;
};

std::vector<ScriptTask>& ScriptTasks() {
    // One list per thread, shared by the timer managers used on it. A record does not name its
    // manager; removal asks the manager it was called on.
    static thread_local std::vector<ScriptTask> tasks;
    return tasks;
}

// Script handlers of the event hub. The same script function added for an event is found again
// by its removal, so scripts pair the two calls as C++ code pairs its delegates.
struct ScriptHandler {
    // Can become empty while the record remains, so registration clears out such records.
    platform::ObjectRef<EventManager> hub;
    EventManager::EventTpye group;
    int32_t id;
    platform::LuaFunction function;
    EventManager::EventControl delegate;
};

std::vector<ScriptHandler>& ScriptHandlers() {
    static thread_local std::vector<ScriptHandler> handlers;
    return handlers;
}

// Wraps the script function in a delegate, adds it to the hub and records the pair for
// RemoveScriptHandler. Adding the same function twice gives two registrations and two records,
// each needing its own removal.
void RegisterScriptHandler(EventManager& hub, EventManager::EventTpye group, int32_t id, platform::LuaFunction function) {
    auto& handlers = ScriptHandlers();
    // Drops records whose hub or function is gone, which keeps the list from growing with entries
    // that no removal could match.
    std::erase_if(handlers, [](const ScriptHandler& h) { return !h.hub || !h.function; });
    // The lambda holds its own copy of the function, so the handler does not depend on the record.
    // Each call passes the event id and the payload, converted by the std::any specialisation
    // above.
    auto delegate = MakeDelegate<void(int32_t, const std::any&)>(
        [function](int32_t event, const std::any& payload) { function.tryCall(event, payload); });
    hub.RegisterEventControl(group, id, delegate);
    // Comes last because it moves from function and delegate, which the lines above still need.
    handlers.push_back({&hub, group, id, std::move(function), std::move(delegate)});
}

// Undoes one matching registration, and does nothing if there is none. Hub, group, id and function
// must all agree, so the same id in another group is left alone.
void RemoveScriptHandler(EventManager& hub, EventManager::EventTpye group, int32_t id, const platform::LuaFunction& function) {
    auto& handlers = ScriptHandlers();
    // Searched from the back, so of several equal registrations the newest goes first.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (it->hub.Get() == &hub && it->group == group && it->id == id && it->function.refersTo(function)) {
            hub.RemoveEventControl(group, id, it->delegate);
            // A reverse iterator's base lies one element past the one it refers to, hence the
            // step. For the last record, it.base() is end(), and std::next(it).base() is the
            // record itself. Erasing invalidates the iterator, so the function returns at once.
            handlers.erase(std::next(it).base());
            return;
        }
    }
}

void RegisterSceneObjects(platform::LuaState& lua) {
    using platform::Component;
    using platform::GameObject;
    // Lambdas stand where the bound signature differs from the C++ one, for example to take the
    // component type of AddComponent as a string or to fix the argument type of Destroy.
    platform::ClassBinder<GameObject>(lua, "GameObject")
        .property("name", [](const GameObject& o) { return o.name(); }, [](GameObject& o, std::string n) { o.SetName(n); })
        .property("activeSelf", &GameObject::activeSelf)
        .property("activeInHierarchy", &GameObject::activeInHierarchy)
        .method("SetActive", &GameObject::SetActive)
        .method("FindChild", &GameObject::FindChild)
        .method("AddComponent", [](GameObject& o, const std::string& type) { return o.AddComponent(type); })
        .staticFunction("Find", &GameObject::Find)
        .staticFunction("DontDestroyOnLoad", &GameObject::DontDestroyOnLoad)
        .staticFunction("Destroy", [](GameObject* o) { platform::Object::Destroy(o); })
        .method("IsNull", [](const GameObject& o) { return ObjectExtention::IsNull(&o); });
    platform::ClassBinder<Component>(lua, "Component")
        .property("gameObject", &Component::gameObject)
        .property("enabled", &Component::enabled, &Component::SetEnabled)
        .method("IsNull", [](const Component& c) { return ObjectExtention::IsNull(&c); });
    platform::ClassBinder<platform::Sprite>(lua, "Sprite").property("name", &platform::Sprite::name);
    platform::ClassBinder<platform::TextRenderer>(lua, "TextRenderer")
        .base<Component>()
        .property("text", &platform::TextRenderer::text, [](platform::TextRenderer& t, std::string s) { t.SetText(s); })
        .property("characterSize", &platform::TextRenderer::characterSize, &platform::TextRenderer::SetCharacterSize);
    platform::ClassBinder<platform::SpriteRenderer>(lua, "SpriteRenderer")
        .base<Component>()
        .property("sprite", &platform::SpriteRenderer::sprite, &platform::SpriteRenderer::SetSprite);
    platform::ClassBinder<::GlobalTaskHost>(lua, "GlobalTaskHost").base<Component>();
}

void RegisterLog(platform::LuaState& lua) {
    // Messages are taken as ScriptText, so LogInfo(nil) logs "nil" and LogInfo(12) logs "12". The
    // text is built before Log is called, whatever the current log level.
    platform::ClassBinder<Log>(lua, "Log")
        .staticFunction("SetLogLevel", &Log::SetLogLevel)
        .staticFunction("GetLogLevel", &Log::GetLogLevel)
        .staticFunction("DisableLogStackTrace", &Log::DisableLogStackTrace)
        .staticFunction("LogError", [](ScriptText message) { Log::LogError(message.text); })
        .staticFunction("LogWarning", [](ScriptText message) { Log::LogWarning(message.text); })
        .staticFunction("LogInfo", [](ScriptText message) { Log::LogInfo(message.text); })
        .staticFunction("LogDebug", [](ScriptText message) { Log::LogDebug(message.text); })
        .staticFunction("LogMessage", [](ScriptText tag, ScriptText message) { return Log::LogMessage(tag.text, message.text); })
        .staticFunction("Asset", [](bool condition, ScriptText message) { Log::Asset(condition, message.text); });
    platform::EnumBinder<Log::LogLevel>(lua, "Log.LogLevel")
        .value("LL_Error", Log::LogLevel::LL_Error)
        .value("LL_Assert", Log::LogLevel::LL_Assert)
        .value("LL_Warning", Log::LogLevel::LL_Warning)
        .value("LL_Info", Log::LogLevel::LL_Info)
        .value("LL_Debug", Log::LogLevel::LL_Debug);
}

void RegisterEvents(platform::LuaState& lua) {
    // Registration and removal go to the script versions above, which receive the hub as their
    // first argument. Bound straight to the hub, a removal would have no way back from the script
    // function to its delegate.
    platform::ClassBinder<EventManager>(lua, "EventManager")
        .base<platform::Component>()
        .method("RegisterEventControl", &RegisterScriptHandler)
        .method("RemoveEventControl", &RemoveScriptHandler)
        .method("SendMessage", &EventManager::SendMessage)
        .method("SendMessageImmediately", &EventManager::SendMessageImmediately)
        .method("LanguageSwitch", &EventManager::LanguageSwitch);
    // The field holds a reference wrapper, so the getter unwraps it and scripts see the plain
    // object, or null when it refers to none.
    platform::ClassBinder<EventDispatch>(lua, "EventDispatch")
        .base<platform::Component>()
        .property("stencilNode", [](const EventDispatch& d) { return d.stencilNode.Get(); },
                  [](EventDispatch& d, platform::GameObject* node) { d.stencilNode = node; })
        .method("IsInHole", &EventDispatch::IsInHole);
    platform::EnumBinder<EventManager::EventTpye>(lua, "ProtocolConst.EventTpye")
        .value("Ui", EventManager::EventTpye::Ui)
        .value("Battle", EventManager::EventTpye::Battle)
        .value("Net", EventManager::EventTpye::Net);
}

void RegisterLuaHost(platform::LuaState& lua) {
    platform::ClassBinder<LuaMananger>(lua, "LuaMananger")
        .base<platform::Component>()
        .method("getLocalizeText", &LuaMananger::getLocalizeText)
        .method("GetLanguageCode", &LuaMananger::GetLanguageCode)
        .method("getLocalizeImage", &LuaMananger::getLocalizeImage)
        .method("AwardIntoAccount", &LuaMananger::AwardIntoAccount)
        .method("ProcessBackPressed", &LuaMananger::ProcessBackPressed)
        .method("GetPlayerName", &LuaMananger::GetPlayerName)
        .method("GetGameLocation", &LuaMananger::GetGameLocation);
    platform::ClassBinder<LocalizeTextUpdate>(lua, "LocalizeTextUpdate")
        .base<platform::Component>()
        .property("LocalizeID", &LocalizeTextUpdate::LocalizeID)
        .property("fillList", &LocalizeTextUpdate::fillList)
        .property("textMesh", &LocalizeTextUpdate::textMesh, &LocalizeTextUpdate::SetTextMesh)
        .setter("EnableNameLabel", &LocalizeTextUpdate::EnableNameLabel)
        .method("updateLocalization", &LocalizeTextUpdate::updateLocalization)
        .method("setFillList", &LocalizeTextUpdate::setFillList);
    platform::ClassBinder<LocalizeImageUpdate>(lua, "LocalizeImageUpdate")
        .base<platform::Component>()
        .property("LocalizeID", &LocalizeImageUpdate::LocalizeID)
        .method("updateLocalization", &LocalizeImageUpdate::updateLocalization);
    platform::ClassBinder<AnimationEvent2Lua>(lua, "AnimationEvent2Lua")
        .base<platform::Component>()
        .method("SetLuaCallBack", &AnimationEvent2Lua::SetLuaCallBack)
        .method("OnAnimationEvent", &AnimationEvent2Lua::OnAnimationEvent);
}

}  // namespace

// Can be called repeatedly on one state: each type is looked up first and bound only if absent. It
// has external linkage, unlike the other helpers here, so code elsewhere can call it too.
void RegisterVectorValues(platform::LuaState& lua) {
    if (!lua.types().find<platform::Vector2>())
        platform::ClassBinder<platform::Vector2>(lua, "Vector2")
            .constructor<float, float>()
            .property("x", &platform::Vector2::x)
            .property("y", &platform::Vector2::y);
    if (!lua.types().find<platform::Vector3>())
        platform::ClassBinder<platform::Vector3>(lua, "Vector3")
            .constructor<float, float, float>()
            .property("x", &platform::Vector3::x)
            .property("y", &platform::Vector3::y)
            .property("z", &platform::Vector3::z);
}

namespace {

void RegisterHelpers(platform::LuaState& lua) {
    using Framework::Tools::TimeManager;
    using Framework::Tools::TimeTask;
    RegisterVectorValues(lua);
    platform::ClassBinder<ScreenPointHelper>(lua, "ScreenPointHelper")
        .staticFunction("GetGenScreenPos", &ScreenPointHelper::GetGenScreenPos)
        .staticFunction("GetScreenPosFromGen", &ScreenPointHelper::GetScreenPosFromGen)
        .staticFunction("GetGenScreenDis", &ScreenPointHelper::GetGenScreenDis);
    // Enumerations reach scripts as numbers already; the integer is the number itself.
    platform::ClassBinder<Tool>(lua, "Tool").staticFunction("Enum2Int", [](int32_t value) { return value; });
    // Taking ScriptObject lets scripts pass nil or a destroyed object as an ordinary argument and
    // get true back.
    platform::ClassBinder<ObjectExtention>(lua, "ObjectExtention")
        .staticFunction("IsNull", [](ScriptObject object) { return object.isNull; });
    // "repeat" is a reserved word in Lua, so scripts have to read that property as task["repeat"].
    platform::ClassBinder<TimeTask>(lua, "Framework.Tools.TimeTask")
        .property("delay", &TimeTask::delay)
        .property("originalDelay", &TimeTask::originalDelay)
        .property("repeat", &TimeTask::repeat);
    platform::ClassBinder<TimeManager>(lua, "Framework.Tools.TimeManager")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return TimeManager::Instance(); })
        .method("AddTask",
                [](TimeManager& manager, float delay, bool repeat, platform::LuaFunction function) {
                    auto& tasks = ScriptTasks();
                    // Records whose function reference has become empty are cleared on each add,
                    // as no later removal could name them.
                    std::erase_if(tasks, [](const ScriptTask& t) { return !t.function; });
                    auto delegate = MakeDelegate<void()>([function] { function.tryCall(); });
                    // Function and delegate are copied, not moved, because the delegate is still
                    // passed to the manager below.
                    tasks.push_back({function, delegate});
                    return manager.AddTask(delay, repeat, delegate);
                })
        .method("RemoveTask", [](TimeManager& manager, const platform::LuaFunction& function) {
            auto& tasks = ScriptTasks();
            for (auto it = tasks.begin(); it != tasks.end(); ++it) {
                // The function is compared first because RemoveTask changes the manager and must
                // not run for someone else's task. If it returns false, the search goes on: with
                // two records for one function, the second is still tried when the manager refuses
                // the first.
                if (!it->function.refersTo(function) || !manager.RemoveTask(it->delegate)) continue;
                // Only one task is removed per call, the oldest that the manager accepts. The
                // return must follow directly, as erasing invalidates the iterator.
                tasks.erase(it);
                return true;
            }
            return false;
        });
}

void RegisterGameApp(platform::LuaState& lua) {
    platform::ClassBinder<GameApp>(lua, "GameApp")
        .staticProperty("App", &GameApp::App)
        .staticProperty("Fs", &GameApp::SharedFs, [](std::shared_ptr<FileSystem> fs) { GameApp::App().SetFs(std::move(fs)); })
        .method("Init", &GameApp::Init)
        .method("InitGameResource", &GameApp::InitGameResource)
        .method("InitGameResourceAsync",
                [](GameApp& game, platform::LuaFunction done) {
                    // The routine runs on the global task host, and ThenCall reports back to the
                    // script when it has finished. Without a host nothing is started and the
                    // callback is not called.
                    if (::GlobalTaskHost* host = game.GlobalTaskHost()) host->StartRoutine(ThenCall(game.InitGameResourceAsync(), done));
                })
        .method("StartGame", &GameApp::StartGame)
        .method("GetCanvasScaleFactor", &GameApp::GetCanvasScaleFactor)
        .property("AssetBundleMgr", &GameApp::AssetBundleMgr)
        .property("GameRoot", &GameApp::GameRoot)
        .property("Emg", &GameApp::Emg)
        .property("LuaMgr", &GameApp::LuaMgr)
        .property("GlobalTaskHost", &GameApp::GlobalTaskHost)
        .property("SnsMgr", &GameApp::SnsMgr)
        .property("ResMgr", &GameApp::ResMgr)
        .property("TouchMgr", &GameApp::TouchMgr)
        .property("DirtyWordsMgr", &GameApp::DirtyWordsMgr)
        .property("AdsIdentifier", &GameApp::AdsIdentifier)
        .property("OneSignalId", &GameApp::OneSignalId)
        .property("CountryCode", &GameApp::CountryCode, &GameApp::SetCountryCode)
        .property("ResVersion", &GameApp::ResVersion)
        .method("HasInternetConnection", &GameApp::HasInternetConnection)
        .method("QuitGame", &GameApp::QuitGame)
        .method("SetHighBGLoadingPriority", &GameApp::SetHighBGLoadingPriority)
        .method("ChangeDeviceAnonymousId", &GameApp::ChangeDeviceAnonymousId)
        .method("ResetDeviceIndentifier", &GameApp::ResetDeviceIndentifier)
        .staticFunction("SetMultiTouchEnable", &GameApp::SetMultiTouchEnable)
        .staticFunction("SetTargetFrameRate", &GameApp::SetTargetFrameRate)
        .staticFunction("GetCurrentPlatformString", &GameApp::GetCurrentPlatformString)
        .staticFunction("GetApplicationIdentifier", &GameApp::GetApplicationIdentifier)
        .staticFunction("GetSystemUpSeconds", &GameApp::GetSystemUpSeconds)
        .staticFunction("GetAvailableSpace", &GameApp::GetAvailableSpace)
        .staticFunction("InstallApk", &GameApp::InstallApk)
        .staticFunction("IsDevelopMode", &GameApp::IsDevelopMode)
        .staticFunction("IsEditorMode", &GameApp::IsEditorMode);
}

}  // namespace

// Scene objects come first, so Component is already bound when the later groups name it as their
// base.
void RegisterRootBindings(platform::LuaState& lua) {
    RegisterSceneObjects(lua);
    RegisterLog(lua);
    RegisterEvents(lua);
    RegisterLuaHost(lua);
    RegisterHelpers(lua);
    RegisterGameApp(lua);
}
