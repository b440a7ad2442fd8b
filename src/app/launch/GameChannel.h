#pragma once

#include <functional>
#include <string>

// The facts of the distribution channel the build is made for: the official China-mainland
// channel. The store openers reach the system browser through an opener the host installs.
class GameChannel {
public:
    enum class ChannelId { NONE = 0, AS = 1, ASCN = 2, GP = 3, AM = 4, Official = 5, TT = 6, WeChat = 7 };
    using TextSource = std::function<std::string()>;
    using UrlOpener = std::function<void(const std::string&)>;

    static ChannelId GetChannelId() { return ChannelId::Official; }
    static bool IsCNChannels() { return true; }
    static bool IsChannelOfficial() { return true; }
    static bool IsChannelASCN() { return false; }
    static bool IsChannelGP() { return false; }
    static bool IsChannelAM() { return false; }
    static bool IsChannelWebGLWeChat() { return false; }
    static bool IsUseExternalPrefs() { return false; }
    static bool IsSupportAnalyticsSdk() { return false; }
    static bool IsSupportAppleIAP() { return false; }

    // "TT" when the game SDK names the vendor "douyin", else "Official".
    static std::string GetOfficialChannelVendor();
    static std::string GetChannelName() { return GetOfficialChannelVendor(); }
    static std::string GetStoreChannel() { return GetChannelName(); }
    static bool IsOfficialChannelC1();

    // The store page the player is sent to for a new version: the link prefix and the store id
    // of the build settings ("store.url_prefix", "store.app_id"); logs a warning when the id is
    // empty.
    static std::string GetAppleStoreUrl();
    static void OpenAPPStore();

    // Hooks the host and the services install: the SDK vendor name, the package identifier,
    // the store link parts and the URL opener.
    static void SetVendorSource(TextSource source);
    static void SetPackageIdentifier(std::string identifier);
    static void SetStoreLink(std::string prefix, std::string appId);
    static void SetUrlOpener(UrlOpener opener);
};
