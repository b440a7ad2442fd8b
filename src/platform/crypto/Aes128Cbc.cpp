/*
 * Encrypts and decrypts whole buffers in memory through OpenSSL's EVP interface. Both public calls
 * go through run, which checks sizes, sets up a fresh context, feeds the input in one update and
 * lets the final step add or check the padding. A failed step throws CryptoError, so no partial
 * output reaches the caller.
 */
#include "platform/crypto/Aes128Cbc.h"

#include "platform/crypto/CryptoError.h"

#include <limits>
#include <memory>
#include <openssl/evp.h>

namespace platform {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Bytes run(bool encrypting, ByteView key, ByteView iv, ByteView input) {
    // OpenSSL gets bare pointers without lengths, so the sizes must be checked first.
    if (key.size() != Aes128Cbc::kKeySize) throw CryptoError("AES-128 needs a 16-byte key");
    if (iv.size() != Aes128Cbc::kBlockSize) throw CryptoError("AES-CBC needs a 16-byte initialisation vector");
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32))
        throw CryptoError("AES input too large");
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypting ? 1 : 0) != 1)
        throw CryptoError("cannot set up AES-128-CBC");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16 to
    // 32.
    Bytes output(input.size() + Aes128Cbc::kBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        throw CryptoError(encrypting ? "AES encryption failed" : "AES decryption failed: bad length or padding");
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

} // namespace

Bytes Aes128Cbc::encrypt(ByteView key, ByteView iv, ByteView plain) { return run(true, key, iv, plain); }

Bytes Aes128Cbc::decrypt(ByteView key, ByteView iv, ByteView encrypted) { return run(false, key, iv, encrypted); }

} // namespace platform
