#pragma once
// Checks and decrypts signed ".bytes" files. Layout: a 128-byte RSA signature (PKCS #1 v1.5
// with MD5, over the MD5 of the rest), then the content encrypted with AES-128-CBC, PKCS#7
// padding and an all-zero vector. The AES key is the password's UTF-8 bytes in 16 zero bytes.

#include "platform/crypto/Bytes.h"
#include "platform/crypto/RsaKey.h"

#include <array>
#include <optional>
#include <string>

class FileSystem;

class FileDecoder {
public:
    static constexpr std::size_t kSignatureBytes = 128;

    // Reads the verification key from the built-in resources only (never from patches, packs or
    // bundles) and sets up the cipher. A missing or bad key is logged and stays failed.
    void Create(FileSystem& fs, const std::string& publicKeyPath, const std::string& password);

    // The decrypted bytes; nullopt for null data or a failed check (logged with the file name).
    // A body that verified but does not decrypt throws platform::CryptoError.
    std::optional<platform::Bytes> Decode(const std::string& filename, const std::optional<platform::Bytes>& data) const;

    static std::array<uint8_t, 16> getFileHash(platform::ByteView data);
    static bool SignatureDeformatter(const platform::RsaPublicKey& rsa, platform::ByteView HashbyteDeformatter,
                                     platform::ByteView DeformatterData);
    platform::Bytes AESDecrypt(platform::ByteView encryptedData) const;

    // The 16-byte AES key of a password (cut to 16 bytes, padded with zeros).
    static std::array<uint8_t, 16> KeyFromPassword(const std::string& password);
    static constexpr std::array<uint8_t, 16> kZeroIv{};

private:
    bool created_ = false;
    std::optional<platform::RsaPublicKey> rsa;
    std::array<uint8_t, 16> rijndaelKey{};
};
