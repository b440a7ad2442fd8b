/*
 * Registers the launch classes with the Lua state it is given. Most entries point straight at C++
 * members; small lambdas stand in where a type needs converting, such as optional texts that
 * become nil or the channel enum that becomes a number. The entries hold no state of their own, so
 * scripts and C++ work on the same loading screen, options record and channel hooks.
 */
#include "app/launch/LaunchBindings.h"

#include <optional>
#include <string>
#include <variant>

#include "app/launch/GameChannel.h"
#include "app/launch/GameOptionsSetting.h"
#include "app/launch/LaunchUI.h"
#include "app/launch/Launcher.h"
#include "app/launch/VersionControl.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaConversions.h"

namespace {

// A script's tip: nil keeps the current tip.
std::optional<std::string> TipOf(const platform::LuaValue& value) {
    // Any value that is not a string counts as no tip, so a number or table is ignored without an
    // error. An empty string is still a string and is passed on as a tip.
    if (const auto* text = std::get_if<std::string>(&value.variant())) return *text;
    return std::nullopt;
}

// A missing address becomes nil, which a script can test with a plain "if"; an empty string would
// count as true in Lua.
platform::LuaValue UrlOrNil(const std::optional<std::string>& url) { return url ? platform::LuaValue(*url) : platform::LuaValue(); }

}  // namespace

void RegisterLaunchBindings(platform::LuaState& lua) {
    using Step = LaunchUI::LaunchStep;
    // The quoted names are what scripts use, so changing one, even the spelling of
    // SetDwonloadInfo, breaks the scripts that call it.
    platform::ClassBinder<LaunchUI>(lua, "LaunchUI")
        .base<platform::Component>()
        .property("targetProgressValue", &LaunchUI::targetProgressValue)
        .property("speed", &LaunchUI::speed)
        .property("launchUI", &LaunchUI::launchUI)
        .property("currentProgressValue", &LaunchUI::currentProgressValue)
        .method("SetLoading", [](LaunchUI& ui, float value, platform::LuaValue tip, Step step, bool forceZero) {
            // The tip is taken as a raw Lua value so that nil can be told from an empty text
            // before SetLoading gets it.
            ui.SetLoading(value, TipOf(tip), step, forceZero);
        })
        .method("SetValue", &LaunchUI::SetValue)
        .method("SetProgressBarVisible", &LaunchUI::SetProgressBarVisible)
        .method("SetInfoText", &LaunchUI::SetInfoText)
        .method("SetDownloadInfoActive", &LaunchUI::SetDownloadInfoActive)
        .method("SetDwonloadInfo", &LaunchUI::SetDwonloadInfo)
        .method("Finish", &LaunchUI::Finish)
        .method("FadeOut", &LaunchUI::FadeOut);
    // After the class, whose table holds it.
    platform::EnumBinder<Step>(lua, "LaunchUI.LaunchStep")
        .value("None", Step::None)
        .value("InitRes", Step::InitRes)
        .value("UpdateRes", Step::UpdateRes)
        .value("LoadingGame", Step::LoadingGame)
        .value("Done", Step::Done);
    // The getter itself is bound, not the value it has at registration, when the loading screen
    // need not exist yet.
    platform::ClassBinder<Launcher>(lua, "Launcher").base<platform::Component>().staticProperty("launchUI", &Launcher::launchUI);
    platform::ClassBinder<VersionControl>(lua, "VersionControl")
        .staticFunction("CompareVersion", [](const std::string& a, const std::string& b) { return VersionControl::CompareVersion(a, b); });
    // ServerEnv has only a getter here; a script changes the environment through SetServerName and
    // should check its result, which is false for a name outside the server list.
    platform::ClassBinder<GameOptionsSetting>(lua, "GameOptionsSetting")
        .staticFunction("EnableDBG", &GameOptionsSetting::EnableDBG)
        .staticFunction("SetServerName", [](const std::string& name) { return GameOptionsSetting::SetServerName(name); })
        .staticProperty("ServerEnv", [] { return GameOptionsSetting::ServerEnv(); })
        .staticFunction("GetUpdateCheckUrl", [] { return UrlOrNil(GameOptionsSetting::GetUpdateCheckUrl()); })
        .staticFunction("GetRouterUrl", [] { return UrlOrNil(GameOptionsSetting::GetRouterUrl()); });
    // The id goes out as a plain integer because ChannelId has no enum binding here: Official
    // arrives as 5.
    platform::ClassBinder<GameChannel>(lua, "GameChannel")
        .staticFunction("GetChannelId", [] { return static_cast<int32_t>(GameChannel::GetChannelId()); })
        .staticFunction("IsCNChannels", &GameChannel::IsCNChannels)
        .staticFunction("IsChannelOfficial", &GameChannel::IsChannelOfficial)
        .staticFunction("GetChannelName", &GameChannel::GetChannelName)
        .staticFunction("GetStoreChannel", &GameChannel::GetStoreChannel)
        .staticFunction("OpenAPPStore", &GameChannel::OpenAPPStore);
}
