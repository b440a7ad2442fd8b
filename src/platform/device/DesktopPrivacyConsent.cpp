/*
 * Keeps the player's consent as one word in a file and remembers it in memory. The first state()
 * call reads the file, and later calls use the remembered value until setAgreed replaces it.
 */
#include "platform/device/DesktopPrivacyConsent.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageError.h"

namespace platform {

namespace {

constexpr const char* kAgreed = "agreed";
constexpr const char* kRefused = "refused";

} // namespace

DesktopPrivacyConsent::DesktopPrivacyConsent(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

std::filesystem::path DesktopPrivacyConsent::consentFile() const { return dataDir_ / "device" / "privacy-consent"; }

ConsentState DesktopPrivacyConsent::state() {
    recorder_.record("state");
    if (!known_) {
        std::optional<std::string> stored;
        try {
            stored = AtomicFile::read(consentFile());
        } catch (const StorageError&) {
            // Unreadable counts as never answered: no consent.
        }
        // The match is exact, so a missing file or any other content, even "agreed" with a newline
        // after it, means NotAsked.
        known_ = stored == kAgreed    ? ConsentState::Agreed
                 : stored == kRefused ? ConsentState::Refused
                                      : ConsentState::NotAsked;
    }
    return *known_;
}

void DesktopPrivacyConsent::setAgreed(bool agreed) {
    recorder_.record("setAgreed");
    recordedAnswers_.push_back(agreed);
    std::filesystem::create_directories(consentFile().parent_path());
    AtomicFile::write(consentFile(), agreed ? kAgreed : kRefused);
    // Set last: if creating the folder or writing throws, state() does not report an answer that
    // was not stored.
    known_ = agreed ? ConsentState::Agreed : ConsentState::Refused;
}

} // namespace platform
