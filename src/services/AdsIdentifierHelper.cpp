/*
 * Settles on one device identifier, keeps it in memory and in the preferences, and passes it to
 * the caller. RequestIndentifier answers from the stored value when that is usable and otherwise
 * asks the platform's provider. Complete then tries the provider's answer, the device id and a
 * generated hash in that order. The request's lambda captures this and the three services are held
 * by reference, so the helper and they must outlive a pending answer.
 */
#include "services/AdsIdentifierHelper.h"

#include "app/root/Log.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/Digest.h"

#include <chrono>
#include <random>

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;

// Counts nanoseconds, divides by 100 and shifts the epoch: one second after 1970 began gives
// 10,000,000 + 116444736000000000 = 116444736010000000.
std::int64_t SystemFileTime() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 + kFileTimeOfUnixEpoch;
}

} // namespace

AdsIdentifierHelper::AdsIdentifierHelper(platform::PreferenceStore& preferences,
                                         platform::AdvertisingIdProvider& provider, platform::DeviceUtilities& device,
                                         FileTimeSource now)
    : preferences_(preferences), provider_(provider), device_(device), now_(now ? std::move(now) : SystemFileTime) {}

// The prefix test also rejects an all-zero identifier with further text behind it. The missing
// value is tested first, so the dereferences that follow are valid.
bool AdsIdentifierHelper::IsNullableAdid(const std::optional<std::string>& adid) {
    return !adid || adid->empty() || adid->starts_with(kNullIdentifier);
}

void AdsIdentifierHelper::SetAdvertisingId(const std::string& id) {
    if (id.empty()) return;
    adid_ = id;
    SaveUUID(id);
}

void AdsIdentifierHelper::RequestIndentifier(Callback callback) {
    std::string stored = ReadStoredUUID();
    // With nothing stored the read gives an empty text, which counts as null and leads on to the
    // provider. A usable value is handed over before this method returns, whereas the provider's
    // answer may come later.
    if (!IsNullableAdid(stored)) {
        adid_ = stored;
        if (callback) callback(*adid_);
        return;
    }
    AsyncRequestAdvertisingIdentifier(std::move(callback));
}

// The callback is copied into the lambda because it is needed again below when the provider
// declines the request. A provider that returns false must not also call the lambda, or Complete
// would run twice.
void AdsIdentifierHelper::AsyncRequestAdvertisingIdentifier(Callback callback) {
    // Also the all-zero identifier of a device that withholds tracking is replaced here.
    bool accepted = provider_.requestAdvertisingId([this, callback](const platform::AdvertisingIdAnswer& answer) {
        // With tracking off or an error reported, the identifier is ignored and an empty candidate
        // sends Complete to its fallbacks.
        bool usable = answer.trackingEnabled && answer.error.empty();
        Complete(usable ? answer.identifier : std::string(), callback);
    });
    // The desktop has no store-specific identifier to fall back on: the device id stands in.
    if (!accepted) Complete({}, callback);
}

void AdsIdentifierHelper::Complete(const std::string& candidate, const Callback& callback) {
    std::string chosen = candidate;
    if (IsNullableAdid(chosen)) chosen = GenUniqueDeviceIdentifier();
    // The last resort needs no further test: an MD5 text is 32 hex digits without hyphens, so it
    // is neither empty nor able to start with the null identifier.
    if (IsNullableAdid(chosen)) chosen = GenCustomIdentifier();
    SetAdvertisingId(chosen);
    // adid_ is sure to hold a value here, since a non-empty choice does not take the early return
    // in SetAdvertisingId.
    if (callback) callback(*adid_);
}

std::string AdsIdentifierHelper::GenUniqueDeviceIdentifier() { return device_.deviceUniqueIdentifier(); }

// Hashes the device id, the time and a random number. The generator is seeded with the low 32 bits
// of that same time, so the result follows from the device id and the clock reading; a later call
// normally gives a different text.
std::string AdsIdentifierHelper::GenCustomIdentifier() {
    std::int64_t fileTime = now_();
    std::mt19937 generator(static_cast<std::uint32_t>(static_cast<std::uint64_t>(fileTime) & 0xffffffffu));
    std::uniform_int_distribution<std::int32_t> draw(0, 2147483646);
    std::string seed = device_.deviceUniqueIdentifier() + std::to_string(fileTime) + std::to_string(draw(generator));
    std::string identifier = platform::Digest::md5Hex(platform::asBytes(seed));
    Log::LogInfo("[adid] custom generated.");  // the identifier itself stays out of the log
    return identifier;
}

// Wraps the current identifier with the time and stores nothing. An already wrapped one is
// unwrapped first, so wrappings do not nest: "anonymous:abc:100" has colons at 9 and 13, the core
// is the 3 characters from 10, "abc", and only the time is replaced. Without a colon the whole
// text is the core, and with no identifier the core is empty.
std::string AdsIdentifierHelper::GenSimulateAnonymousIdentifier() {
    std::string current = adid_.value_or("");
    std::string core = current;
    if (std::size_t first = current.find(':'); first != std::string::npos) {
        std::size_t second = current.find(':', first + 1);
        core = current.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // Undoes the epoch shift and turns 100-nanosecond steps into seconds: 116444736010000000 gives
    // 1.
    std::int64_t unixSeconds = (now_() - kFileTimeOfUnixEpoch) / 10'000'000;
    return "anonymous:" + core + ":" + std::to_string(unixSeconds);
}

// Clears only the stored copy. adid_ keeps its value, so AdvertisingId still returns the old
// identifier until another one is set.
void AdsIdentifierHelper::ResetStoredIndentifier() {
    preferences_.DeleteKey(KEY_ADVERTISING_IDENTIFIER);
    preferences_.Save();
}

std::string AdsIdentifierHelper::ReadStoredUUID() { return preferences_.GetString(KEY_ADVERTISING_IDENTIFIER, ""); }

// The empty text is refused here as well because this method can be called directly, and storing
// it would replace a usable identifier.
void AdsIdentifierHelper::SaveUUID(const std::string& id) {
    if (id.empty()) return;
    preferences_.SetString(KEY_ADVERTISING_IDENTIFIER, id);
    preferences_.Save();
}
