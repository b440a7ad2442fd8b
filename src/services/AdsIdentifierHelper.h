#pragma once

#include "platform/device/AdvertisingIdProvider.h"
#include "platform/device/DeviceUtilities.h"
#include "platform/storage/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The one text by which the game names the device to its servers: asked of the platform once
// per installation, stored under "key_game_adid" and handed out from the store at every later
// launch. Every answer is usable (never empty, never the all-zero identifier), so a launch that
// waits for one always goes on. The identifier is never logged.
class AdsIdentifierHelper {
public:
    static constexpr const char* KEY_ADVERTISING_IDENTIFIER = "key_game_adid";
    static constexpr const char* kNullIdentifier = "00000000-0000-0000-0000-000000000000";

    using Callback = std::function<void(const std::string&)>;
    // The current time as 100-nanosecond intervals since 1601-01-01 (UTC).
    using FileTimeSource = std::function<std::int64_t()>;

    AdsIdentifierHelper(platform::PreferenceStore& preferences, platform::AdvertisingIdProvider& provider,
                        platform::DeviceUtilities& device, FileTimeSource now = {});

    static bool IsNullableAdid(const std::optional<std::string>& adid);

    const std::optional<std::string>& AdvertisingId() const { return adid_; }
    // An empty text does nothing; any other is taken and stored.
    void SetAdvertisingId(const std::string& id);

    void RequestIndentifier(Callback callback);
    void AsyncRequestAdvertisingIdentifier(Callback callback);
    std::string GenUniqueDeviceIdentifier();
    std::string GenCustomIdentifier();
    std::string GenSimulateAnonymousIdentifier();
    void ResetStoredIndentifier();
    std::string ReadStoredUUID();
    void SaveUUID(const std::string& id);
    void RequestAppTrackingPermissionOniOS14() {}

private:
    // Takes the first usable of the candidate, the device id and a generated one, stores it and
    // hands it to the callback.
    void Complete(const std::string& candidate, const Callback& callback);

    platform::PreferenceStore& preferences_;
    platform::AdvertisingIdProvider& provider_;
    platform::DeviceUtilities& device_;
    FileTimeSource now_;
    std::optional<std::string> adid_;
};
