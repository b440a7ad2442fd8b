/*
 * Answers the request envelope's questions by asking the app root, the channel or the device at
 * each call, keeping no copies here. Device facts come through the current engine's service, and
 * social facts through one set of functions shared by the whole process. Where the engine service,
 * the Lua manager or a social function is absent, the answer is an empty text rather than a
 * failure.
 */
#include "purchase/store/LocalData.h"

#include "app/launch/GameChannel.h"
#include "app/lua/LuaMananger.h"
#include "app/net/GameResMgr.h"
#include "app/root/GameApp.h"
#include "app/util/Util.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceUtilities.h"

namespace billing {

namespace {

// A function-local static is built on first use, so SetSocialLogin works however early it is
// called. It belongs to no LocalData object: a login set once serves those made later too.
LocalData::SocialLogin& Social() {
    static LocalData::SocialLogin login;
    return login;
}

// Gives null when there is no current engine, so callers test the pointer before each use.
platform::DeviceUtilities* Device() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->service<platform::DeviceUtilities>() : nullptr;
}

}  // namespace

// Replaces all three functions together: one left empty in the argument is empty afterwards, even
// if it was set before.
void LocalData::SetSocialLogin(SocialLogin login) { Social() = std::move(login); }

std::string LocalData::DeviceID() const { return GameApp::App().AdsIdentifier; }
std::string LocalData::PackageName() const { return GameApp::GetApplicationIdentifier(); }
std::string LocalData::AppVersion() const { return GameResMgr::DefaultAppVersion; }
std::string LocalData::Platform() const { return GameApp::GetCurrentPlatformString(); }
std::string LocalData::PushID() const { return GameApp::App().OneSignalId; }
std::string LocalData::Channel() const { return GameChannel::GetStoreChannel(); }

std::string LocalData::SystemVersion() const {
    platform::DeviceUtilities* device = Device();
    return device ? device->operatingSystem() : std::string();
}

std::string LocalData::DeviceModle() const {
    platform::DeviceUtilities* device = Device();
    return device ? device->deviceModel() : std::string();
}

// The test comes first because calling an empty std::function throws std::bad_function_call.
std::string LocalData::SocialType() const { return Social().type ? Social().type() : std::string(); }
std::string LocalData::SocialID() const { return Social().id ? Social().id() : std::string(); }
std::string LocalData::SocialToken() const { return Social().token ? Social().token() : std::string(); }
std::string LocalData::Country() const { return GameApp::App().CountryCode(); }
int32_t LocalData::TimezoneOffset() const { return Util::GetTimeZoneOffset(); }

std::string LocalData::Location() const {
    const LuaMananger* lua = GameApp::App().LuaMgr();
    return lua ? lua->GetGameLocation() : std::string();
}

}  // namespace billing
