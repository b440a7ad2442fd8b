#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The device language, as the game maps it to its language codes.
enum class SystemLanguage {
    Unknown,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Turkish,
};

// A screen rectangle in pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// What the game asks of the device besides its identifiers and consent.
class DeviceUtilities {
public:
    virtual ~DeviceUtilities() = default;

    // A stable identifier of this device (never logged).
    virtual std::string deviceUniqueIdentifier() = 0;
    virtual std::string deviceModel() = 0;
    virtual std::string operatingSystem() = 0;
    // Upper-case region of the device locale ("DE"); empty when the device has none.
    virtual std::string countryCode() = 0;
    virtual SystemLanguage systemLanguage() = 0;
    // Milliseconds since the device started.
    virtual std::int64_t elapsedRealtimeMilliseconds() = 0;
    // Free bytes on the storage that holds the data folder; nullopt when it cannot be read.
    virtual std::optional<std::uint64_t> freeDiskBytes() = 0;
    // The part of the screen not covered by notches or system bars.
    virtual ScreenRect safeArea() = 0;
    virtual void setKeepScreenAwake(bool keepAwake) = 0;
    virtual bool keepScreenAwake() = 0;
    virtual void copyToClipboard(const std::string& text) = 0;
    virtual std::string clipboardText() = 0;
    // Hands a downloaded installation package to the system installer.
    virtual void installPackage(const std::filesystem::path& package) = 0;

    // Free space in whole megabytes (2^20 bytes); 0 when unknown.
    std::int64_t freeDiskMegabytes() {
        auto bytes = freeDiskBytes();
        return bytes ? static_cast<std::int64_t>(*bytes >> 20) : 0;
    }
};

} // namespace platform
