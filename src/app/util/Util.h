#pragma once
// Helpers shared by the services and the scripts: digests, file sizes, time conversions, gzip and
// the compressed post-body codec, player-name text measures, the clipboard and the device
// language code.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/crypto/Bytes.h"

namespace platform {
class Animator;
class Component;
class PreferenceStore;
}  // namespace platform

// A point in time without a time zone, to the nanosecond.
using UtilDateTime = std::chrono::sys_time<std::chrono::nanoseconds>;

class Util {
public:
    // Replies of game servers unpack to at most this many bytes.
    static constexpr std::size_t MaxDecompressedBytes = 16u * 1024u * 1024u;

    // "{0}"-style composite format with texts as arguments; a bad format gives the format back.
    static std::string FormatString(const std::string& format, const std::vector<std::string>& args);
    // Throw std::runtime_error "calculate file md5 fail, error:..." / "GetFileSize fail, error:...".
    static std::string CaculateMD5(const std::string& path);
    static int64_t GetFileSize(const std::string& path);
    static std::string GetMD5HashString(const std::string& text);
    static std::string UTCNowString();
    // "MM/dd HH:mm:ss.fff" of a time.
    static std::string FormatLogTime(UtilDateTime time);

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key);
    // Where SetString and GetString keep their texts (the app's preference store).
    static void SetPreferenceSource(std::function<std::shared_ptr<platform::PreferenceStore>()> source);
    // The store of that source; null when none is set.
    static std::shared_ptr<platform::PreferenceStore> Preferences();

    static platform::Vector3 EvaluteBezierCurve(const platform::Vector3& a1, const platform::Vector3& c1,
                                                const platform::Vector3& c2, const platform::Vector3& a2, float t);
    static int64_t Now(bool inSeconds);
    // Whole seconds since 1970 of "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss" or a date alone, the
    // clock time taken as it stands; nothing for text that is no such date.
    static std::optional<int64_t> Date2Ticks(const std::string& dateText);
    static UtilDateTime FromTimestamp(int32_t seconds);
    static int32_t GetTimeZoneOffset();

    static platform::Bytes Compress(platform::ByteView bytes);
    // Throws platform::CryptoError for a broken stream or one that unpacks past the cap.
    static platform::Bytes Decompress(platform::ByteView bytes, std::size_t maxOutputBytes = MaxDecompressedBytes);

    // The post-body codec: UTF-8, gzip, Base64, then '+' -> '.', '/' -> '{', '=' -> '}'.
    static std::string GZipCompressString(const std::optional<std::string>& rawString);
    static std::string GZipDecompressString(const std::optional<std::string>& zippedString);
    // The same decoding, telling a text that does not decode apart from an empty one.
    static std::optional<std::string> TryGZipDecompressString(const std::string& zippedString);
    // The codec's last step on Base64 text, and its reverse.
    static std::string ToPostBodyAlphabet(std::string base64);
    static std::string FromPostBodyAlphabet(std::string encoded);
    static std::optional<platform::Bytes> GetBytes(const std::optional<std::string>& s);

    // num counts bytes of the UTF-16 form (two per code unit).
    static std::string SetNameLength(const std::optional<std::string>& name, int32_t num);
    static int32_t GetCharacterByteLength(const std::optional<std::string>& text);
    static int32_t GetUTF8CodingCharacterCount(const std::optional<std::string>& text);
    // UTF-16 units of a UTF-8 text (bad bytes become replacement characters) and back.
    static std::u16string ToUtf16(const std::string& text);
    static std::string ToUtf8(const std::u16string& units);

    static void CopyToClipboard(const std::string& text);
    static std::string GetLocaleLanguageCode();

    // The animator's first layer is part-way through its current state (0 < normalised time < 1).
    static bool IsAnimatorInPlaying(platform::Animator* animator);
    // Plays the state from its start on the app's task host and calls complete once the state
    // has run to its end or another state took over (also when the animator goes away while
    // playing). Without an animator or a state name nothing happens and complete is not called.
    static void PlaySingleAnim(platform::Animator* animator, const std::string& stateName, std::function<void()> complete,
                               float delay);
    // The state name's hash, computed once and kept.
    static int32_t GetOrCreateStateHash(const std::string& stateName);
    // The component that runs the app's routines: the app root's task host, or one of its own
    // when there is no app root (tools and tests).
    static platform::Component* TaskHost();
};
