#pragma once

#include "platform/device/CallRecorder.h"
#include "platform/device/DeviceUtilities.h"

#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// Answers that tests set in place of the desktop's own.
struct ScriptedDeviceAnswers {
    std::optional<std::string> deviceUniqueIdentifier;
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> countryCode;
    std::optional<SystemLanguage> systemLanguage;
    std::optional<std::int64_t> elapsedRealtimeMilliseconds;
    std::optional<std::optional<std::uint64_t>> freeDiskBytes;
    std::optional<ScreenRect> safeArea;
};

// The desktop stand-in for the device: a device id made once and kept in
// "<data folder>/device/device-id", the model and system from uname, country and language from
// the locale environment (LC_ALL, LC_MESSAGES, LANG), the up-time from the boot clock, free space
// from statvfs, the whole window as safe area, and an in-memory clipboard.
class DesktopDeviceUtilities final : public DeviceUtilities {
public:
    using EnvironmentLookup = std::function<const char*(const char*)>;

    explicit DesktopDeviceUtilities(std::filesystem::path dataDir, EnvironmentLookup environment = {});

    std::string deviceUniqueIdentifier() override;
    std::string deviceModel() override;
    std::string operatingSystem() override;
    std::string countryCode() override;
    SystemLanguage systemLanguage() override;
    std::int64_t elapsedRealtimeMilliseconds() override;
    std::optional<std::uint64_t> freeDiskBytes() override;
    ScreenRect safeArea() override;
    void setKeepScreenAwake(bool keepAwake) override;
    bool keepScreenAwake() override;
    void copyToClipboard(const std::string& text) override;
    std::string clipboardText() override;
    void installPackage(const std::filesystem::path& package) override;

    // The window size in pixels, set by the host when the window is made or resized.
    void setScreenSize(int width, int height);

    ScriptedDeviceAnswers& script() { return script_; }
    const CallRecorder& recorder() const { return recorder_; }
    const std::vector<std::filesystem::path>& installedPackages() const { return installedPackages_; }

    // Language and upper-case region of a POSIX locale name ("pt_BR.UTF-8@x" -> "pt", "BR").
    struct Locale {
        std::string language;
        std::string region;
    };
    static Locale parseLocale(std::string_view name);
    static SystemLanguage languageOf(const Locale& locale);

private:
    Locale locale() const;

    std::filesystem::path dataDir_;
    EnvironmentLookup environment_;
    ScriptedDeviceAnswers script_;
    CallRecorder recorder_;
    std::optional<std::string> deviceId_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool keepScreenAwake_ = false;
    std::string clipboard_;
    std::vector<std::filesystem::path> installedPackages_;
};

} // namespace platform
