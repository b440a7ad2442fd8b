/*
 * Hashes a whole buffer in one OpenSSL call. The fixed-size forms and the one chosen at run time
 * all end in digestInto, and the hex forms pass the raw digest through toHex.
 */
#include "platform/crypto/Digest.h"

#include "platform/crypto/CryptoError.h"

#include <openssl/evp.h>

namespace platform {

namespace {

const EVP_MD* algorithmOf(DigestAlgorithm algorithm) {
    // Anything but Md5 means SHA-256 here, and RsaKey.cpp makes the same choice; a new algorithm
    // has to be added in both.
    return algorithm == DigestAlgorithm::Md5 ? EVP_md5() : EVP_sha256();
}

// out must have room for the whole digest, 16 bytes for MD5 or 32 for SHA-256; the callers size
// it.
void digestInto(DigestAlgorithm algorithm, ByteView data, std::uint8_t* out) {
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, algorithmOf(algorithm), nullptr) != 1)
        throw CryptoError("digest failed");
}

} // namespace

std::array<std::uint8_t, 16> Digest::md5(ByteView data) {
    std::array<std::uint8_t, 16> digest{};
    digestInto(DigestAlgorithm::Md5, data, digest.data());
    return digest;
}

std::array<std::uint8_t, 32> Digest::sha256(ByteView data) {
    std::array<std::uint8_t, 32> digest{};
    digestInto(DigestAlgorithm::Sha256, data, digest.data());
    return digest;
}

Bytes Digest::compute(DigestAlgorithm algorithm, ByteView data) {
    Bytes digest(static_cast<std::size_t>(EVP_MD_get_size(algorithmOf(algorithm))));
    digestInto(algorithm, data, digest.data());
    return digest;
}

std::string Digest::md5Hex(ByteView data) { return toHex(md5(data)); }

std::string Digest::sha256Hex(ByteView data) { return toHex(sha256(data)); }

std::string Digest::toHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first: 0x3f becomes 3f.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

} // namespace platform
