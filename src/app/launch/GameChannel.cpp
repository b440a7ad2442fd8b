/*
 * Answers channel questions from one process-wide set of hooks that the setters fill and the
 * getters read on each call. Nothing is checked when a hook is set, so the vendor and opener are
 * tested before use, and an unset vendor counts as "Official".
 */
#include "app/launch/GameChannel.h"

#include "app/root/Log.h"

namespace {

struct ChannelHooks {
    GameChannel::TextSource vendor;
    GameChannel::UrlOpener opener;
    std::string packageIdentifier;
    std::string storePrefix;
    std::string storeAppId;
};

// The function-local static is built on first use, so a setter may run before this file's other
// statics exist.
ChannelHooks& Hooks() {
    static ChannelHooks hooks;
    return hooks;
}

} // namespace

std::string GameChannel::GetOfficialChannelVendor() {
    std::string vendor = Hooks().vendor ? Hooks().vendor() : std::string();
    return vendor == "douyin" ? "TT" : "Official";
}

bool GameChannel::IsOfficialChannelC1() {
    const std::string& id = Hooks().packageIdentifier;
    // The length test comes first because size() - 2 would wrap round for a shorter identifier:
    // "app.c1" matches, "c" stops at the first test.
    return id.size() >= 2 && id.compare(id.size() - 2, 2, "c1") == 0;
}

std::string GameChannel::GetAppleStoreUrl() {
    if (Hooks().storeAppId.empty()) Log::LogWarning("current channel missing apple store id!");
    return Hooks().storePrefix + Hooks().storeAppId;
}

void GameChannel::OpenAPPStore() {
    if (Hooks().opener) Hooks().opener(GetAppleStoreUrl());
}

void GameChannel::SetVendorSource(TextSource source) { Hooks().vendor = std::move(source); }
void GameChannel::SetPackageIdentifier(std::string identifier) { Hooks().packageIdentifier = std::move(identifier); }
void GameChannel::SetStoreLink(std::string prefix, std::string appId) {
    Hooks().storePrefix = std::move(prefix);
    Hooks().storeAppId = std::move(appId);
}
void GameChannel::SetUrlOpener(UrlOpener opener) { Hooks().opener = std::move(opener); }
