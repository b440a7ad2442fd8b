#pragma once
// The platform services that the launch borrows, over the desktop stand-ins: the consent (kept
// by the stand-in in the data folder), the device identifier and the SDK start-up. It lends
// them to the launcher (the consent gate) and to the consent panels, which lie in lower or
// sibling layers and cannot reach the services themselves.

#include <filesystem>
#include <memory>

#include "app/launch/BuildSettings.h"
#include "platform/device/DesktopAdvertisingIdProvider.h"
#include "platform/device/DesktopPrivacyConsent.h"
#include "services/AdsIdentifierHelper.h"
#include "services/AntiAddiction.h"
#include "services/GameSdk.h"
#include "services/ThirdPartySdks.h"

namespace platform {
class DeviceUtilities;
class PreferenceStore;
}  // namespace platform

class LaunchServices {
public:
    LaunchServices(const std::filesystem::path& dataDir, platform::DeviceUtilities& device, BuildSettings settings);
    LaunchServices(const LaunchServices&) = delete;
    LaunchServices& operator=(const LaunchServices&) = delete;

    // Hands the hooks to the launcher, the consent panels and the app root; they stay valid while
    // this object lives (the whole run).
    void Install();
    ~LaunchServices();

    // For unattended runs: the player's agreement recorded before the launch asks.
    void RecordAgreement() { consent_.setAgreed(true); }
    // The anti-addiction stand-in asks for the player's real name once the scripts start it.
    void AskRealName() { antiAddictionDesktop_->askRealName = true; }

private:
    // Made on first use, over the app's preference store (there once the app root is built).
    GameSdk& Sdk();
    AdsIdentifierHelper& Identifiers();
    platform::PreferenceStore& Preferences();

    platform::DeviceUtilities& device_;
    BuildSettings settings_;
    platform::DesktopPrivacyConsent consent_;
    platform::DesktopAdvertisingIdProvider provider_;
    DesktopThirdPartySdks sdks_;
    std::shared_ptr<platform::PreferenceStore> preferences_;
    std::unique_ptr<GameSdk> sdk_;
    std::unique_ptr<AdsIdentifierHelper> identifiers_;
    AASystem::AntiAddictionDesktop* antiAddictionDesktop_ = nullptr;  // owned by the facade
    std::shared_ptr<AASystem::AntiAddiction> antiAddiction_;
};
