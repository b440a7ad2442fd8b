/*
 * Returns the identifier kept in a file, or makes one from OpenSSL's random bytes and stores it.
 * isWellFormed() decides whether loadOrCreate() keeps the stored text, and generate() supplies the
 * replacement.
 */
#include "platform/device/StoredIdentifier.h"

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <array>
#include <openssl/rand.h>

namespace platform {

namespace {

constexpr std::size_t kUuidDashes[] = {8, 13, 18, 23};

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

std::string StoredIdentifier::generate(Form form) {
    std::array<std::uint8_t, 16> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw CryptoError("no random bytes for an identifier");
    if (form == Form::Hex32) return Digest::toHex(random);
    // The low four bits stay random and the high four are replaced: 0xab becomes 0x4b.
    random[6] = static_cast<std::uint8_t>((random[6] & 0x0f) | 0x40);  // version 4
    random[8] = static_cast<std::uint8_t>((random[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string hex = Digest::toHex(random);
    // Positions count in the finished text, so they must go in ascending order: the dash at 13
    // relies on the one already placed at 8.
    for (std::size_t dash : kUuidDashes) hex.insert(dash, 1, '-');
    return hex;
}

// The match is exact: upper-case digits or a trailing line break make a text ill-formed, and
// loadOrCreate() would then replace the identifier.
bool StoredIdentifier::isWellFormed(const std::string& text, Form form) {
    if (form == Form::Hex32) return text.size() == 32 && std::all_of(text.begin(), text.end(), isLowerHex);
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = std::find(std::begin(kUuidDashes), std::end(kUuidDashes), i) != std::end(kUuidDashes);
        if (dash ? text[i] != '-' : !isLowerHex(text[i])) return false;
    }
    return true;
}

std::string StoredIdentifier::loadOrCreate(const std::filesystem::path& file, Form form) {
    if (auto stored = AtomicFile::read(file); stored && isWellFormed(*stored, form)) return *stored;
    std::filesystem::create_directories(file.parent_path());
    std::string identifier = generate(form);
    AtomicFile::write(file, identifier);
    return identifier;
}

} // namespace platform
