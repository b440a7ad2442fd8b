/*
 * Hosts the script environment: creates it on first need, feeds it module text from the resources,
 * and forwards frame events and queries to global Lua functions held in slots. RunLaunchHelper
 * binds two localisation slots for start-up; RunLua later loads the main script and binds the full
 * set. Queries on an unset slot return a fallback, so callers get an answer before any script has
 * run. Slots must be released before the environment they came from is destroyed, the order
 * OnDestroy keeps.
 */
#include "app/lua/LuaMananger.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/lua/bindings/AppBindings.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/AppConst.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"

namespace {

std::vector<LuaMananger::Registration>& Registrations() {
    // A function-local static is built on first use, so AddBindings works even from another file's
    // static initialiser.
    static std::vector<LuaMananger::Registration> registrations;
    return registrations;
}

std::function<void()>& StoreDispose() {
    static std::function<void()> dispose;
    return dispose;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size test keeps the iterator subtraction inside the text. The casts are needed because
    // tolower is undefined for negative char values.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

void WriteToLog(platform::LuaLogLevel level, const std::string& message) {
    switch (level) {
        case platform::LuaLogLevel::Error:
            Log::LogError("[Lua] " + message);
            break;
        case platform::LuaLogLevel::Warning:
            Log::LogWarning("[Lua] " + message);
            break;
        case platform::LuaLogLevel::Info:
            Log::LogInfo("[Lua] " + message);
            break;
    }
}

}  // namespace

void LuaMananger::AddBindings(Registration registration) { Registrations().push_back(std::move(registration)); }

void LuaMananger::SetStoreDispose(std::function<void()> dispose) { StoreDispose() = std::move(dispose); }

platform::LuaState& LuaMananger::Env() {
    if (!luaEnv) {
        // The environment is built in a local and stored only once its bindings are complete, so
        // an exception on the way leaves luaEnv null and the next call starts afresh.
        auto env = std::make_unique<platform::LuaState>();
        env->setLogSink(&WriteToLog);
        env->setModuleSource([this](const std::string& name) { return LoadModule(name); });
        RegisterAppBindings(*env);
        for (const Registration& registration : Registrations()) registration(*env);
        luaEnv = std::move(env);
    }
    return *luaEnv;
}

ResourceMgr* LuaMananger::Resources() const {
    // A resource manager on the same object takes precedence over the app's.
    if (ResourceMgr* own = GetComponent<ResourceMgr>()) return own;
    return GameApp::App().ResMgr();
}

std::optional<platform::LuaState::ModuleText> LuaMananger::LoadModule(const std::string& name) const {
    ResourceMgr* resources = Resources();
    if (!resources) return std::nullopt;
    if (EndsWithIgnoringCase(name, ".lua")) {
        // Plain script text has no signature: only the read-only built-in resources may give it.
        std::optional<std::string> text = GameApp::Fs().LoadBuiltinText(name);
        if (!text) return std::nullopt;
        return platform::LuaState::ModuleText{std::move(*text), name};
    }
    const std::string file = name + ".lua" + std::string(AppConst::CryptDataExtension);
    std::optional<platform::Bytes> bytes = resources->LoadBytes(file, true);
    if (!bytes) return std::nullopt;
    return platform::LuaState::ModuleText{platform::asText(*bytes), file};
}

bool LuaMananger::Require(const char* module) {
    return Env().tryRun(std::string("require '") + module + "'", "chunk");
}

void LuaMananger::CallHelper(const char* name) {
    platform::LuaFunction helper = Env().global(name);
    if (!helper)
        Log::LogError(std::string("[Lua] the script defines no function ") + name);
    else
        helper.tryCall();
}

void LuaMananger::RunLaunchHelper() {
    if (!Require("lua/launchhelper")) return;
    CallHelper("loadhelper");
    // luaEnv is not null here, because Require has already gone through Env.
    getLocalizeTextSlot = luaEnv->global("GetLocalizeText");
    getLanguageCode = luaEnv->global("GetLocalizeLanguageCode");
}

void LuaMananger::ReleaseLaunchHelper() {
    // This empties the slots but keeps the environment, so unloadhelper can still be found and
    // called.
    ReleaseLua();
    CallHelper("unloadhelper");
}

void LuaMananger::RunLua() {
    if (!Require("lua/main")) return;
    awake = luaEnv->global("Awake");
    start = luaEnv->global("Start");
    // The main script must define both; without one, the other still runs and the game goes on.
    for (const auto& [slot, name] : {std::pair{&awake, "Awake"}, std::pair{&start, "Start"}}) {
        if (*slot)
            slot->tryCall();
        else
            Log::LogError(std::string("[Lua] the main script defines no ") + name);
    }
    // Binding comes after Awake and Start have run, so globals defined inside those functions are
    // picked up too.
    BindMainSlots();
}

void LuaMananger::BindMainSlots() {
    const std::pair<platform::LuaFunction*, const char*> slots[] = {
        {&update, "Update"},
        {&lateUpdate, "LateUpdate"},
        {&onDestroy, "OnDestroy"},
        {&getLocalizeTextSlot, "GetLocalizeText"},
        {&getLanguageCode, "GetLocalizeLanguageCode"},
        {&getLocalizeImageSlot, "GetLocalizeImage"},
        {&award, "RewardFromServer"},
        {&onBackPress, "OnBackPress"},
        {&getPlayerName, "GetPlayerName"},
        {&getGameLocation, "GetGameLocation"},
    };
    // Overwrites the two slots the launch helper bound, so the main script's versions take over.
    for (const auto& [slot, name] : slots) *slot = luaEnv->global(name);
}

void LuaMananger::ReleaseLua() {
    // The script's own OnDestroy must run before the loop drops its slot; afterwards a second
    // ReleaseLua has no script function left to call.
    onDestroy.tryCall();
    for (platform::LuaFunction* slot : {&awake, &start, &update, &lateUpdate, &onDestroy, &getLocalizeTextSlot,
                                        &getLanguageCode, &getLocalizeImageSlot, &award, &onBackPress, &getPlayerName,
                                        &getGameLocation})
        slot->release();
}

template <typename R>
R LuaMananger::CallOr(const platform::LuaFunction& slot, R fallback) const {
    if (!slot) return fallback;
    // A call that yields no value gives the fallback as well: getLocalizeText("title") then
    // returns "title".
    return slot.tryCall<R>().value_or(std::move(fallback));
}

template <typename R, typename A>
R LuaMananger::CallOr(const platform::LuaFunction& slot, R fallback, const A& argument) const {
    if (!slot) return fallback;
    return slot.tryCall<R>(argument).value_or(std::move(fallback));
}

std::string LuaMananger::getLocalizeText(const std::string& id) const {
    return CallOr<std::string>(getLocalizeTextSlot, id, id);
}

std::string LuaMananger::GetLanguageCode() const { return CallOr<std::string>(getLanguageCode, ""); }

std::shared_ptr<const platform::Sprite> LuaMananger::getLocalizeImage(const std::string& id) const {
    return CallOr<std::shared_ptr<const platform::Sprite>>(getLocalizeImageSlot, nullptr, id);
}

void LuaMananger::AwardIntoAccount(const std::string& text) const { award.tryCall(text); }

void LuaMananger::ProcessBackPressed() const { onBackPress.tryCall(); }

std::string LuaMananger::GetPlayerName() const { return CallOr<std::string>(getPlayerName, ""); }

std::string LuaMananger::GetGameLocation() const { return CallOr<std::string>(getGameLocation, ""); }

void LuaMananger::Update() {
    const float dt = time().deltaTime();
    tickTime += dt;
    // The remainder is dropped, not carried over. With an interval of 1.0 and frames of 0.4, the
    // sum reaches 1.2 on the third frame, ticks once and restarts from 0. The script's Update
    // below still runs on each frame.
    if (tickTime > AppConst::LuaTickTime) {
        tickTime = 0.0f;
        if (luaEnv) luaEnv->tick();
    }
    update.tryCall(dt);
}

void LuaMananger::LateUpdate() { lateUpdate.tryCall(time().deltaTime()); }

void LuaMananger::OnDestroy() {
    if (StoreDispose()) StoreDispose()();
    ReleaseLua();
    luaEnv.reset();
}
