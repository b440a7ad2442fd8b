/*
 * Produces signed, encrypted content and supplies the key that signs it. The content is encrypted
 * first and the signature covers the encrypted body, so a reader can check a file before
 * decrypting it.
 */
#include "SignedFileWriter.h"

#include "app/resources/FileDecoder.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/AtomicFile.h"

#include <stdexcept>

namespace m3sign {

platform::Bytes SignAndEncrypt(const platform::RsaPrivateKey& key, const std::string& password, platform::ByteView plain) {
    const auto aesKey = FileDecoder::KeyFromPassword(password);
    const platform::Bytes body = platform::Aes128Cbc::encrypt(aesKey, FileDecoder::kZeroIv, plain);
    const auto digest = platform::Digest::md5(body);
    platform::Bytes signedFile = key.signDigest(platform::DigestAlgorithm::Md5, digest);
    // The signature has no length field in front of it, so its size has to be fixed for a reader
    // to find the body.
    if (signedFile.size() != FileDecoder::kSignatureBytes)
        throw std::runtime_error("the signing key must be RSA-1024 (a 128-byte signature)");
    signedFile.insert(signedFile.end(), body.begin(), body.end());
    return signedFile;
}

platform::RsaPrivateKey LoadOrCreateDevKey(const std::filesystem::path& keysDir) {
    const auto pemPath = keysDir / "dev_private.pem";
    // An existing key is reused, so files from earlier builds still match the public key.
    if (const auto pem = platform::AtomicFile::read(pemPath)) return platform::RsaPrivateKey::fromPem(*pem);
    std::filesystem::create_directories(keysDir);
    // The folder is closed to others before the key is written, so the file is never reachable
    // under looser default permissions.
    std::filesystem::permissions(keysDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    auto key = platform::RsaPrivateKey::generate(1024);
    platform::AtomicFile::write(pemPath, key.toPem());
    std::filesystem::permissions(pemPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    return key;
}

}  // namespace m3sign
