/*
 * Turns a signed, encrypted file into plain bytes. Create has to run first: it derives the AES key
 * from the password and loads the RSA key. Decode then splits off the signature, checks it against
 * the hash of the rest, and decrypts only what passed.
 */
#include "app/resources/FileDecoder.h"

#include "app/resources/FileSystem.h"
#include "app/root/Log.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Digest.h"

#include <algorithm>
#include <stdexcept>

void FileDecoder::Create(FileSystem& fs, const std::string& publicKeyPath, const std::string& password) {
    // Set before the key is loaded, so after a failed load Decode reports a signature error for
    // the file instead of a missing Create.
    created_ = true;
    rijndaelKey = KeyFromPassword(password);
    try {
        const auto keyText = fs.LoadBuiltinText(publicKeyPath);
        if (!keyText) throw std::runtime_error("resource not found: " + publicKeyPath);
        rsa = platform::RsaPublicKey::fromXml(*keyText);
    } catch (const std::exception& e) {
        Log::LogError(std::string("[decode] can not found rsa key, exception: ") + e.what());
    }
}

std::optional<platform::Bytes> FileDecoder::Decode(const std::string& filename,
                                                   const std::optional<platform::Bytes>& data) const {
    if (!data) return std::nullopt;
    if (!created_) {
        Log::LogError("[decode] rsa key is null");
        return std::nullopt;
    }
    // The size test keeps the split below in range. A file of exactly 128 bytes has an empty body,
    // which still goes through the check.
    if (rsa && data->size() >= kSignatureBytes) {
        const platform::ByteView all(*data);
        const auto signature = all.first(kSignatureBytes);
        const auto body = all.subspan(kSignatureBytes);
        const auto hash = getFileHash(body);
        if (SignatureDeformatter(*rsa, hash, signature)) return AESDecrypt(body);
    }
    Log::LogError("[decode] file sig check error: " + filename);
    return std::nullopt;
}

std::array<uint8_t, 16> FileDecoder::getFileHash(platform::ByteView data) { return platform::Digest::md5(data); }

bool FileDecoder::SignatureDeformatter(const platform::RsaPublicKey& rsa, platform::ByteView HashbyteDeformatter,
                                       platform::ByteView DeformatterData) {
    return rsa.verifyDigest(platform::DigestAlgorithm::Md5, HashbyteDeformatter, DeformatterData);
}

platform::Bytes FileDecoder::AESDecrypt(platform::ByteView encryptedData) const {
    return platform::Aes128Cbc::decrypt(rijndaelKey, kZeroIv, encryptedData);
}

std::array<uint8_t, 16> FileDecoder::KeyFromPassword(const std::string& password) {
    std::array<uint8_t, 16> key{};
    // The password "abc" gives three bytes and 13 zeros; one of 20 bytes loses its last four.
    std::copy_n(password.begin(), std::min(password.size(), key.size()), key.begin());
    return key;
}
