#pragma once
// Writes signed and encrypted ".bytes" files: a 128-byte RSA signature (PKCS #1 v1.5 with MD5)
// over the MD5 of the body, then the body, the content under AES-128-CBC with PKCS#7 padding,
// an all-zero vector and the key derived from the password as the game derives it.

#include "platform/crypto/Bytes.h"
#include "platform/crypto/RsaKey.h"

#include <filesystem>
#include <string>

namespace m3sign {

platform::Bytes SignAndEncrypt(const platform::RsaPrivateKey& key, const std::string& password, platform::ByteView plain);

// The development key pair of a build folder: read from keysDir, or generated (RSA-1024) and
// stored there readable by the owner only. Never point keysDir into the source tree.
platform::RsaPrivateKey LoadOrCreateDevKey(const std::filesystem::path& keysDir);

}  // namespace m3sign
