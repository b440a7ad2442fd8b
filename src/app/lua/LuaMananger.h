#pragma once
// The Lua host: the component on the app root that owns the one script environment of the
// process. It loads scripts from the resources through its own loader, runs the launch helper
// during start-up and the main script when the game starts, keeps twelve global script functions
// and calls them from the frame callbacks and from the system's own code.
//
// Scripts are executable content, so they load only through the signature-checked path: a
// module "lua/main" is the resource "lua/main.lua.bytes", verified and decrypted by the resource
// manager. A name that already ends in ".lua" is read as plain text only from the read-only
// built-in resources of the app's file system, never from patches, packs or bundles.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaState.h"

namespace platform {
class Sprite;
}  // namespace platform

class ResourceMgr;

class LuaMananger : public platform::Component {
public:
    using DelegateLocalizeText = std::function<std::string(const std::string&)>;
    using DelegateLocalizeImage = std::function<std::shared_ptr<const platform::Sprite>(const std::string&)>;
    using DelegateAwardIntoAccount = std::function<void(const std::string&)>;
    using Registration = std::function<void(platform::LuaState&)>;

    // Higher layers add the classes they expose to scripts; each runs on every new environment.
    static void AddBindings(Registration registration);
    // The purchase layer's store disposal, run when the host is destroyed (before the scripts
    // are released); empty until that layer fills it in.
    static void SetStoreDispose(std::function<void()> dispose);

    void RunLaunchHelper();
    void ReleaseLaunchHelper();
    void RunLua();
    void ReleaseLua();

    std::string getLocalizeText(const std::string& id) const;
    std::string GetLanguageCode() const;
    std::shared_ptr<const platform::Sprite> getLocalizeImage(const std::string& id) const;
    void AwardIntoAccount(const std::string& award) const;
    void ProcessBackPressed() const;
    std::string GetPlayerName() const;
    std::string GetGameLocation() const;

    // The script environment; null until first needed.
    platform::LuaState* LuaEnv() const { return luaEnv.get(); }
    // The back-key slot, for the back-key component.
    const platform::LuaFunction& OnBackPressSlot() const { return onBackPress; }

    // The loader's answer for a module name (see the header comment); nothing when refused or
    // missing.
    std::optional<platform::LuaState::ModuleText> LoadModule(const std::string& name) const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::LuaState& Env();
    ResourceMgr* Resources() const;
    // Runs "require '<module>'"; false (logged) when it fails.
    bool Require(const char* module);
    void CallHelper(const char* name);
    void BindMainSlots();
    template <typename R>
    R CallOr(const platform::LuaFunction& slot, R fallback) const;
    template <typename R, typename A>
    R CallOr(const platform::LuaFunction& slot, R fallback, const A& argument) const;

    std::unique_ptr<platform::LuaState> luaEnv;
    float tickTime = 0.0f;

    platform::LuaFunction awake;
    platform::LuaFunction start;
    platform::LuaFunction update;
    platform::LuaFunction lateUpdate;
    platform::LuaFunction onDestroy;
    platform::LuaFunction getLocalizeTextSlot;
    platform::LuaFunction getLanguageCode;
    platform::LuaFunction getLocalizeImageSlot;
    platform::LuaFunction award;
    platform::LuaFunction onBackPress;
    platform::LuaFunction getPlayerName;
    platform::LuaFunction getGameLocation;
};
