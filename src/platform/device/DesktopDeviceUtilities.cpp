/*
 * Answers questions about the machine from the operating system, the environment and the data
 * folder. A query that can be scripted records its name, then returns the scripted answer if there
 * is one, and asks the system only otherwise. Country and language share one path: locale() picks
 * an environment variable, parseLocale splits its value, and languageOf maps the result. Even
 * queries write to the recorder and nothing here locks, so callers must not use one object from
 * several threads at once.
 */
#include "platform/device/DesktopDeviceUtilities.h"

#include "platform/device/StoredIdentifier.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageError.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <utility>

namespace platform {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    // The cast matters where char is signed: passing tolower a negative value other than EOF is
    // undefined.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The PRETTY_NAME of /etc/os-release, without quotes; empty when unreadable.
std::string distributionName() {
    std::optional<std::string> release;
    try {
        release = AtomicFile::read("/etc/os-release");
    } catch (const StorageError&) {
        return {};
    }
    if (!release) return {};
    constexpr std::string_view kKey = "PRETTY_NAME=";
    std::size_t at = release->find(kKey);
    // The key counts only at the start of the file or of a line, so a longer key that merely ends
    // in the same text is not taken for it.
    if (at == std::string::npos || (at > 0 && (*release)[at - 1] != '\n')) return {};
    std::size_t start = at + kKey.size();
    // On a last line without a newline, find gives npos; the length is then huge and substr stops
    // at the end of the text.
    std::string value = release->substr(start, release->find('\n', start) - start);
    // Drops the first and last characters once an opening quote is seen: "Linux 1" with its quotes
    // has 9 characters, and substr(1, 7) leaves Linux 1.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

DesktopDeviceUtilities::DesktopDeviceUtilities(std::filesystem::path dataDir, EnvironmentLookup environment)
    : dataDir_(std::move(dataDir)), environment_(std::move(environment)) {
    // Calling an empty std::function throws, so locale() relies on a lookup being set here.
    if (!environment_) environment_ = [](const char* name) { return std::getenv(name); };
}

std::string DesktopDeviceUtilities::deviceUniqueIdentifier() {
    recorder_.record("deviceUniqueIdentifier");
    if (script_.deviceUniqueIdentifier) return *script_.deviceUniqueIdentifier;
    // The stored id is fetched once per object; later calls return the remembered one without
    // touching the file.
    if (!deviceId_)
        deviceId_ = StoredIdentifier::loadOrCreate(dataDir_ / "device" / "device-id", StoredIdentifier::Form::Hex32);
    return *deviceId_;
}

std::string DesktopDeviceUtilities::deviceModel() {
    recorder_.record("deviceModel");
    if (script_.deviceModel) return *script_.deviceModel;
    utsname name{};
    if (::uname(&name) != 0) return "PC";
    return std::string("PC ") + name.machine;
}

std::string DesktopDeviceUtilities::operatingSystem() {
    recorder_.record("operatingSystem");
    if (script_.operatingSystem) return *script_.operatingSystem;
    utsname name{};
    // Gives text of the form "Linux 6.1 (distribution)"; the part in brackets is left out when no
    // name was found.
    std::string system = ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
    if (std::string distribution = distributionName(); !distribution.empty()) system += " (" + distribution + ")";
    return system;
}

DesktopDeviceUtilities::Locale DesktopDeviceUtilities::parseLocale(std::string_view name) {
    // Encoding and modifier go first, so that "C.UTF-8" is recognised as "C" and yields an empty
    // locale. When neither mark is found, the whole name is kept.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::size_t separator = name.find_first_of("_-");
    if (separator == std::string_view::npos) return {lower(name), {}};
    // Both separators are accepted and case is evened out: "en-us" becomes "en" and "US", the form
    // languageOf compares with.
    return {lower(name.substr(0, separator)), upper(name.substr(separator + 1))};
}

SystemLanguage DesktopDeviceUtilities::languageOf(const Locale& locale) {
    const std::string& language = locale.language;
    // Only Chinese depends on the region, which may be a country or a script: "zh-Hans" arrives as
    // "HANS". Without a listed region the answer is plain Chinese.
    if (language == "zh") {
        if (locale.region == "CN" || locale.region == "SG" || locale.region == "HANS")
            return SystemLanguage::ChineseSimplified;
        if (locale.region == "TW" || locale.region == "HK" || locale.region == "MO" || locale.region == "HANT")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    static const std::pair<const char*, SystemLanguage> kLanguages[] = {
        {"nl", SystemLanguage::Dutch},    {"en", SystemLanguage::English},  {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},   {"it", SystemLanguage::Italian},  {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},   {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},  {"tr", SystemLanguage::Turkish},
    };
    for (const auto& [code, value] : kLanguages)
        if (language == code) return value;
    return SystemLanguage::Unknown;
}

DesktopDeviceUtilities::Locale DesktopDeviceUtilities::locale() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment_(variable);
        // The first variable that is not empty decides, even if it parses to nothing: LC_ALL=C
        // hides LANG=fr_FR and gives an empty locale.
        if (value != nullptr && *value != '\0') return parseLocale(value);
    }
    return {};
}

std::string DesktopDeviceUtilities::countryCode() {
    recorder_.record("countryCode");
    if (script_.countryCode) return *script_.countryCode;
    std::string region = locale().region;
    // Only a two-letter region is a country; script subtags such as "Hans" are not.
    return region.size() == 2 ? region : std::string();
}

SystemLanguage DesktopDeviceUtilities::systemLanguage() {
    recorder_.record("systemLanguage");
    if (script_.systemLanguage) return *script_.systemLanguage;
    return languageOf(locale());
}

std::int64_t DesktopDeviceUtilities::elapsedRealtimeMilliseconds() {
    recorder_.record("elapsedRealtimeMilliseconds");
    if (script_.elapsedRealtimeMilliseconds) return *script_.elapsedRealtimeMilliseconds;
    // The boot clock also counts time spent suspended, which the monotonic clock on Linux does
    // not.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // Widened before multiplying. For example, 12 s and 345,678,901 ns give 12000 + 345 = 12345.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::optional<std::uint64_t> DesktopDeviceUtilities::freeDiskBytes() {
    recorder_.record("freeDiskBytes");
    // The script holds an optional inside an optional: an outer value with an empty inner one
    // scripts a failed query.
    if (script_.freeDiskBytes) return *script_.freeDiskBytes;
    // The data folder may not exist yet: ask about the nearest folder that does.
    std::filesystem::path folder = dataDir_;
    std::error_code error;
    // Climbs until a folder exists. An absolute path stops at the root, which is its own parent; a
    // relative one may run empty, and "." is asked about instead. The error argument keeps exists
    // from throwing.
    while (!folder.empty() && !std::filesystem::exists(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    struct statvfs stats{};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &stats) != 0) return std::nullopt;
    // Blocks open to ordinary users times the fragment size: 1000 blocks of 4096 bytes give
    // 4,096,000.
    return static_cast<std::uint64_t>(stats.f_bavail) * stats.f_frsize;
}

ScreenRect DesktopDeviceUtilities::safeArea() {
    recorder_.record("safeArea");
    if (script_.safeArea) return *script_.safeArea;
    // Width and height are 0 until setScreenSize has been called.
    return ScreenRect{0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

void DesktopDeviceUtilities::setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void DesktopDeviceUtilities::setKeepScreenAwake(bool keepAwake) {
    recorder_.record("setKeepScreenAwake");
    keepScreenAwake_ = keepAwake;
}

bool DesktopDeviceUtilities::keepScreenAwake() { return keepScreenAwake_; }

void DesktopDeviceUtilities::copyToClipboard(const std::string& text) {
    recorder_.record("copyToClipboard");
    clipboard_ = text;
}

std::string DesktopDeviceUtilities::clipboardText() { return clipboard_; }

void DesktopDeviceUtilities::installPackage(const std::filesystem::path& package) {
    recorder_.record("installPackage");
    // Only the path is kept; the package is neither opened nor installed.
    installedPackages_.push_back(package);
}

} // namespace platform
