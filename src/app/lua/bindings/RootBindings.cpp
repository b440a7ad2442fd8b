#include "app/lua/bindings/AppBindings.h"

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/lua/AnimationEvent2Lua.h"
#include "app/lua/LocalizeImageUpdate.h"
#include "app/lua/LocalizeTextUpdate.h"
#include "app/lua/LuaMananger.h"
#include "app/resources/FileSystem.h"
#include "app/root/EventManager.h"
#include "app/root/GameApp.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

// Event payloads between scripts and C++: nil, booleans, numbers (integers that fit as int32_t,
// else int64_t; other numbers as double), strings and functions. Other payloads reach scripts as nil.
template <>
struct platform::Stack<std::any> {
    static void push(lua_State* L, const std::any& value) {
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
            case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
            case LUA_TNUMBER:
                if (lua_isinteger(L, index)) {
                    const lua_Integer n = lua_tointeger(L, index);
                    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                        return static_cast<int32_t>(n);
                    return static_cast<int64_t>(n);
                }
                return static_cast<double>(lua_tonumber(L, index));
            case LUA_TSTRING: return Stack<std::string>::get(L, index);
            case LUA_TFUNCTION: return LuaFunction::fromStack(L, index);
            default: lua_detail::throwTypeError(L, index, "event payload (nil, boolean, number, string or function)");
        }
    }
};

namespace {

// Script handlers of the event hub. The same script function added for an event is found again
// by its removal, so scripts pair the two calls as C++ code pairs its delegates.
struct ScriptHandler {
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

void RegisterScriptHandler(EventManager& hub, EventManager::EventTpye group, int32_t id, platform::LuaFunction function) {
    auto& handlers = ScriptHandlers();
    std::erase_if(handlers, [](const ScriptHandler& h) { return !h.hub || !h.function; });
    auto delegate = MakeDelegate<void(int32_t, const std::any&)>(
        [function](int32_t event, const std::any& payload) { function.tryCall(event, payload); });
    hub.RegisterEventControl(group, id, delegate);
    handlers.push_back({&hub, group, id, std::move(function), std::move(delegate)});
}

void RemoveScriptHandler(EventManager& hub, EventManager::EventTpye group, int32_t id, const platform::LuaFunction& function) {
    auto& handlers = ScriptHandlers();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (it->hub.Get() == &hub && it->group == group && it->id == id && it->function.refersTo(function)) {
            hub.RemoveEventControl(group, id, it->delegate);
            handlers.erase(std::next(it).base());
            return;
        }
    }
}

void RegisterSceneObjects(platform::LuaState& lua) {
    using platform::Component;
    using platform::GameObject;
    platform::ClassBinder<GameObject>(lua, "GameObject")
        .property("name", [](const GameObject& o) { return o.name(); }, [](GameObject& o, std::string n) { o.SetName(n); })
        .property("activeSelf", &GameObject::activeSelf)
        .property("activeInHierarchy", &GameObject::activeInHierarchy)
        .method("SetActive", &GameObject::SetActive)
        .method("FindChild", &GameObject::FindChild)
        .method("AddComponent", [](GameObject& o, const std::string& type) { return o.AddComponent(type); })
        .staticFunction("Find", &GameObject::Find)
        .staticFunction("DontDestroyOnLoad", &GameObject::DontDestroyOnLoad)
        .staticFunction("Destroy", [](GameObject* o) { platform::Object::Destroy(o); });
    platform::ClassBinder<Component>(lua, "Component")
        .property("gameObject", &Component::gameObject)
        .property("enabled", &Component::enabled, &Component::SetEnabled);
    platform::ClassBinder<platform::Sprite>(lua, "Sprite").property("name", &platform::Sprite::name);
    platform::ClassBinder<platform::TextRenderer>(lua, "TextRenderer")
        .base<Component>()
        .property("text", &platform::TextRenderer::text, [](platform::TextRenderer& t, std::string s) { t.SetText(s); });
    platform::ClassBinder<platform::SpriteRenderer>(lua, "SpriteRenderer")
        .base<Component>()
        .property("sprite", &platform::SpriteRenderer::sprite, &platform::SpriteRenderer::SetSprite);
    platform::ClassBinder<::GlobalTaskHost>(lua, "GlobalTaskHost").base<Component>();
}

void RegisterLog(platform::LuaState& lua) {
    platform::ClassBinder<Log>(lua, "Log")
        .staticFunction("SetLogLevel", &Log::SetLogLevel)
        .staticFunction("GetLogLevel", &Log::GetLogLevel)
        .staticFunction("DisableLogStackTrace", &Log::DisableLogStackTrace)
        .staticFunction("LogError", &Log::LogError)
        .staticFunction("LogWarning", &Log::LogWarning)
        .staticFunction("LogInfo", &Log::LogInfo)
        .staticFunction("LogDebug", &Log::LogDebug)
        .staticFunction("Asset", &Log::Asset);
    platform::EnumBinder<Log::LogLevel>(lua, "Log.LogLevel")
        .value("LL_Error", Log::LogLevel::LL_Error)
        .value("LL_Assert", Log::LogLevel::LL_Assert)
        .value("LL_Warning", Log::LogLevel::LL_Warning)
        .value("LL_Info", Log::LogLevel::LL_Info)
        .value("LL_Debug", Log::LogLevel::LL_Debug);
}

void RegisterEvents(platform::LuaState& lua) {
    platform::ClassBinder<EventManager>(lua, "EventManager")
        .base<platform::Component>()
        .method("RegisterEventControl", &RegisterScriptHandler)
        .method("RemoveEventControl", &RemoveScriptHandler)
        .method("SendMessage", &EventManager::SendMessage)
        .method("SendMessageImmediately", &EventManager::SendMessageImmediately)
        .method("LanguageSwitch", &EventManager::LanguageSwitch);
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

void RegisterGameApp(platform::LuaState& lua) {
    platform::ClassBinder<GameApp>(lua, "GameApp")
        .staticProperty("App", &GameApp::App)
        .staticProperty("Fs", &GameApp::Fs)
        .method("Init", &GameApp::Init)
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

void RegisterRootBindings(platform::LuaState& lua) {
    RegisterSceneObjects(lua);
    RegisterLog(lua);
    RegisterEvents(lua);
    RegisterLuaHost(lua);
    RegisterGameApp(lua);
}
