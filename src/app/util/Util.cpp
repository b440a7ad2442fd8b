/*
 * Implements the general helpers as static calls whose one piece of shared state is the preference
 * source; until that is set, SetString drops its text and GetString answers an empty one. Name
 * lengths are measured by decoding UTF-8 into code points and splitting those into UTF-16 units,
 * so malformed text yields replacement characters instead of an error. The post-body codec chains
 * gzip, Base64 and a character swap, and logs exceptions instead of passing them on, while the
 * file helpers throw. The clipboard and language helpers look up the current engine at each call
 * and cope without one.
 */
#include "app/util/Util.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <fmt/args.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <openssl/evp.h>

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Gzip.h"
#include "platform/device/DeviceUtilities.h"
#include "platform/storage/PreferenceStore.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A function-local static is built on the first call, so the source can be set even while other
// files' statics are still being initialised.
std::function<std::shared_ptr<platform::PreferenceStore>()>& PreferenceSource() {
    static std::function<std::shared_ptr<platform::PreferenceStore>()> source;
    return source;
}

// Code points of UTF-8 text; a byte that starts no valid sequence is one replacement character.
std::u32string CodePoints(const std::string& text) {
    std::u32string points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
        // follows. A stray continuation byte such as 0x80 matches no pattern and gets -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t point = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // The last continuation byte must lie inside the text: a lone 0xC3 at the end needs index
        // 1 of a one-byte text and fails. The -1 case stops at the first test, before the cast to
        // an unsigned type could turn it into a huge number.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid || point > 0x10FFFF) {
            points.push_back(kReplacement);
            // Moves on by one byte, not by the length the lead byte promised, so a good character
            // after a broken one survives: C3 41 gives a replacement character and then "A".
            ++i;
            continue;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

std::u16string Utf16(const std::string& text) {
    std::u16string units;
    for (char32_t point : CodePoints(text)) {
        if (point >= 0x10000) {
            // Code points from 0x10000 up need a surrogate pair, ten bits in each half. U+1F600
            // becomes 0xF600, whose upper bits 0x3D give D83D and whose lower bits 0x200 give
            // DE00.
            point -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
    }
    return units;
}

// Picks the shortest UTF-8 form for the code point, six bits to each continuation byte: U+20AC
// takes three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

// UTF-8 of UTF-16 units; a surrogate without its partner becomes a replacement character.
std::string Utf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // The bounds test comes before units[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half was used up with the high one; without this extra step it would be seen
            // again as a surrogate without a partner.
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

void Replace(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

}  // namespace

std::string Util::FormatString(const std::string& format, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    // The number of arguments is known only at run time, hence the dynamic store. A placeholder
    // beyond the list, such as "{2}" with two arguments, raises format_error and so returns the
    // format unchanged.
    for (const auto& arg : args) store.push_back(arg);
    try {
        return fmt::vformat(format, store);
    } catch (const fmt::format_error&) {
        return format;
    }
}

std::string Util::CaculateMD5(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("calculate file md5 fail, error:cannot open " + path);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    std::array<char, 64 * 1024> block{};
    while (file) {
        file.read(block.data(), block.size());
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes still count: a 100 KiB file arrives as 65536 and then 36864 bytes. Hashing by
        // gcount before the loop tests the stream again keeps that tail.
        if (file.gcount() > 0) EVP_DigestUpdate(context, block.data(), static_cast<std::size_t>(file.gcount()));
    }
    // Remembered here but thrown only after the context is freed, so a read error does not leak
    // it.
    const bool failed = file.bad();
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest.data(), &length);
    EVP_MD_CTX_free(context);
    if (failed) throw std::runtime_error("calculate file md5 fail, error:cannot read " + path);
    return platform::Digest::toHex(digest);
}

int64_t Util::GetFileSize(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw for a missing file, which lets the failure carry this
    // class's own message.
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("GetFileSize fail, error:" + error.message());
    return static_cast<int64_t>(size);
}

std::string Util::GetMD5HashString(const std::string& text) { return platform::Digest::md5Hex(platform::asBytes(text)); }

std::string Util::FormatLogTime(UtilDateTime time) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    // Both steps use floor, not truncation, so the fraction stays within 0 to 999 even before
    // 1970: one millisecond before the epoch prints as 12/31 23:59:59.999.
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time - seconds).count();
    return fmt::format("{:%m/%d %H:%M:%S}.{:03}", seconds, millis);
}

std::string Util::UTCNowString() {
    return FormatLogTime(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

void Util::SetPreferenceSource(std::function<std::shared_ptr<platform::PreferenceStore>()> source) {
    PreferenceSource() = std::move(source);
}

std::shared_ptr<platform::PreferenceStore> Util::Preferences() {
    // The source is asked again at each call, so the store may appear or change later. Calling an
    // empty std::function would throw, hence the test first.
    return PreferenceSource() ? PreferenceSource()() : nullptr;
}

void Util::SetString(const std::string& key, const std::string& value) {
    const auto store = Preferences();
    if (!store) return;
    store->SetString(key, value);
    // Saves after each write, so a caller with many texts pays for a save per key.
    store->Save();
}

std::string Util::GetString(const std::string& key) {
    const auto store = Preferences();
    return store ? store->GetString(key, "") : std::string();
}

// Cubic Bezier by its four weights, which add up to 1: t = 0.5 gives 0.125, 0.375, 0.375 and
// 0.125. The curve starts at a1 for t = 0 and ends at a2 for t = 1; t is not clamped, so values
// outside that range run past the ends.
platform::Vector3 Util::EvaluteBezierCurve(const platform::Vector3& a1, const platform::Vector3& c1,
                                           const platform::Vector3& c2, const platform::Vector3& a2, float t) {
    const float u = 1.0f - t;
    const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
    return {w0 * a1.x + w1 * c1.x + w2 * c2.x + w3 * a2.x, w0 * a1.y + w1 * c1.y + w2 * c2.y + w3 * a2.y,
            w0 * a1.z + w1 * c1.z + w2 * c2.z + w3 * a2.z};
}

int64_t Util::Now(bool inSeconds) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double value = inSeconds ? std::chrono::duration<double>(since).count()
                                   : std::chrono::duration<double, std::milli>(since).count();
    // Rounds to the nearest unit instead of cutting off, so 10.6 seconds gives 11 and the answer
    // can lie up to half a unit ahead of the clock.
    return static_cast<int64_t>(std::llround(value));
}

std::optional<int64_t> Util::Date2Ticks(const std::string& dateText) {
    for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y/%m/%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d", "%Y/%m/%d"}) {
        std::istringstream in(dateText);
        // Starts from zeros at each attempt, so a failed format leaves nothing behind and a date
        // alone means midnight.
        std::tm parts{};
        in >> std::get_time(&parts, format);
        if (in.fail()) continue;
        in >> std::ws;
        // The whole text must be used up, apart from trailing blanks. Otherwise the date-only
        // formats would accept a date followed by a malformed clock time and silently drop that
        // time.
        if (!in.eof()) continue;
        const std::chrono::year_month_day day{std::chrono::year(parts.tm_year + 1900),
                                              std::chrono::month(static_cast<unsigned>(parts.tm_mon + 1)),
                                              std::chrono::day(static_cast<unsigned>(parts.tm_mday))};
        // get_time checks the day only against 1 to 31; this refuses dates the calendar lacks,
        // such as 30 February.
        if (!day.ok()) continue;
        // Whole days since 1970 plus the clock time, with no zone applied: "1970-01-02 00:00:10"
        // gives 86400 + 10 = 86410.
        const auto seconds = std::chrono::sys_days(day).time_since_epoch() + std::chrono::hours(parts.tm_hour) +
                             std::chrono::minutes(parts.tm_min) + std::chrono::seconds(parts.tm_sec);
        return std::chrono::duration_cast<std::chrono::seconds>(seconds).count();
    }
    return std::nullopt;
}

// Cannot overflow: the largest int32_t, about 2.1e9 seconds, is about 2.1e18 nanoseconds, which
// fits in 64 bits.
UtilDateTime Util::FromTimestamp(int32_t seconds) { return UtilDateTime(std::chrono::seconds(seconds)); }

int32_t Util::GetTimeZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Seconds east of UTC as they apply now, daylight saving included, so the answer may change
    // during the year; two hours ahead gives 7200.
    return static_cast<int32_t>(local.tm_gmtoff);
}

platform::Bytes Util::Compress(platform::ByteView bytes) { return platform::Gzip::compress(bytes); }

platform::Bytes Util::Decompress(platform::ByteView bytes, std::size_t maxOutputBytes) {
    return platform::Gzip::decompress(bytes, maxOutputBytes);
}

std::string Util::GZipCompressString(const std::optional<std::string>& rawString) {
    if (!rawString || rawString->empty()) return {};
    try {
        return ToPostBodyAlphabet(platform::Base64::encode(Compress(platform::asBytes(*rawString))));
    } catch (const std::exception& error) {
        Log::LogError(std::string("compress net data error: ") + error.what());
        // A failure gives the same empty text as an empty input; only the log tells them apart.
        return {};
    }
}

std::optional<std::string> Util::TryGZipDecompressString(const std::string& zippedString) {
    // Mirrors GZipCompressString, which turns empty text into empty text without a gzip stream, so
    // there is nothing to decode.
    if (zippedString.empty()) return std::string();
    try {
        return platform::asText(Decompress(platform::Base64::decode(FromPostBodyAlphabet(zippedString))));
    } catch (const std::exception& error) {
        Log::LogError(std::string("decompress net data error: ") + error.what());
        return std::nullopt;
    }
}

std::string Util::GZipDecompressString(const std::optional<std::string>& zippedString) {
    if (!zippedString) return {};
    return TryGZipDecompressString(*zippedString).value_or(std::string());
}

// The three substitutes do not occur in Base64, so the swap can be undone without loss and the
// order of the steps does not matter: "ab+/cQ==" becomes "ab.{cQ}}".
std::string Util::ToPostBodyAlphabet(std::string base64) {
    Replace(base64, '+', '.');
    Replace(base64, '/', '{');
    Replace(base64, '=', '}');
    return base64;
}

std::string Util::FromPostBodyAlphabet(std::string encoded) {
    Replace(encoded, '.', '+');
    Replace(encoded, '{', '/');
    Replace(encoded, '}', '=');
    return encoded;
}

std::optional<platform::Bytes> Util::GetBytes(const std::optional<std::string>& s) {
    if (!s || s->empty()) return std::nullopt;
    return platform::Bytes(s->begin(), s->end());
}

std::string Util::SetNameLength(const std::optional<std::string>& name, int32_t num) {
    if (!name || name->empty()) return {};
    const std::u16string units = Utf16(*name);
    // Widened to 64 bits before doubling, so a very long name cannot overflow the comparison with
    // num.
    const auto bytes = static_cast<int64_t>(units.size()) * 2;
    if (num >= bytes) return *name;
    // Two bytes make one unit, and a negative num counts as 0. For "abcdef", 12 bytes long, num =
    // 12 returns it whole, num = 4 gives "ab..." and num = 7 gives "abc", a replacement character
    // and the dots. The dots come on top of num.
    const auto keep = static_cast<std::size_t>(std::max(num, 0) / 2);
    // A cut between the halves of a surrogate pair leaves a lone high half, which Utf8 turns into
    // a replacement character.
    std::string shortened = Utf8(units.substr(0, keep));
    if (num > 0 && num % 2 != 0) AppendUtf8(shortened, kReplacement);  // half a code unit
    return shortened + "...";
}

int32_t Util::GetCharacterByteLength(const std::optional<std::string>& text) {
    // Counts the bytes of the text as stored, unlike SetNameLength: a Chinese character usually
    // takes 3 here and 2 there.
    return text ? static_cast<int32_t>(text->size()) : 0;
}

std::u16string Util::ToUtf16(const std::string& text) { return Utf16(text); }

std::string Util::ToUtf8(const std::u16string& units) { return Utf8(units); }

int32_t Util::GetUTF8CodingCharacterCount(const std::optional<std::string>& text) {
    if (!text) return 0;
    int32_t width = 0;
    // A display-style width: ASCII counts 1 and any other UTF-16 unit 2. "a" with one common
    // Chinese character gives 3, and an emoji stored as a surrogate pair gives 4.
    for (char16_t unit : Utf16(*text)) width += unit < 0x80 ? 1 : 2;
    return width;
}

void Util::CopyToClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem, so without that the device service takes
    // over; with neither, the text is dropped.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetClipboardText(text.c_str());
        return;
    }
    platform::Engine* engine = platform::Engine::Current();
    if (auto* device = engine ? engine->service<platform::DeviceUtilities>() : nullptr) device->copyToClipboard(text);
}

std::string Util::GetLocaleLanguageCode() {
    platform::Engine* engine = platform::Engine::Current();
    auto* device = engine ? engine->service<platform::DeviceUtilities>() : nullptr;
    using L = platform::SystemLanguage;
    // A missing engine or device service counts as Unknown and so ends in the default, "en", as
    // does a language without a case here.
    switch (device ? device->systemLanguage() : L::Unknown) {
        case L::Chinese:
        case L::ChineseSimplified: return "zh-cn";
        case L::ChineseTraditional: return "zh-tw";
        case L::Dutch: return "nl";
        case L::French: return "fr";
        case L::German: return "de";
        case L::Italian: return "it";
        case L::Japanese: return "ja";
        case L::Korean: return "ko";
        case L::Portuguese: return "pt";
        case L::Russian: return "ru";
        case L::Spanish: return "es";
        case L::Turkish: return "tr";
        default: return "en";
    }
}
