/*
 * Wraps OpenSSL RSA keys for PKCS#1 v1.5 signatures. Keys come in from raw components, XML, PEM or
 * generation, and both key classes hold the resulting EVP_PKEY by shared pointer. sign and verify
 * hash the message and pass the digest to signDigest and verifyDigest, which set up their
 * operation through signatureContext. OpenSSL objects sit in smart pointers, so a throw partway
 * frees them.
 */
#include "platform/crypto/RsaKey.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace platform {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BigNumber = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using MemoryBio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

std::shared_ptr<EVP_PKEY> ownKey(EVP_PKEY* key) { return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free); }

// OpenSSL keeps its errors in a per-thread queue; clearing it keeps this failure from being seen
// by a later, unrelated call.
[[noreturn]] void fail(const char* what) {
    ERR_clear_error();
    throw CryptoError(what);
}

const EVP_MD* messageDigestOf(DigestAlgorithm algorithm) {
    return algorithm == DigestAlgorithm::Md5 ? EVP_md5() : EVP_sha256();
}

// A context for PKCS#1 v1.5 signing or checking with the given digest algorithm.
KeyContext signatureContext(EVP_PKEY* key, DigestAlgorithm algorithm, bool signing) {
    KeyContext context(EVP_PKEY_CTX_new(key, nullptr));
    // The init call comes first because it fixes the operation that the padding and digest
    // settings apply to.
    if (!context || (signing ? EVP_PKEY_sign_init(context.get()) : EVP_PKEY_verify_init(context.get())) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), messageDigestOf(algorithm)) != 1)
        fail("cannot set up an RSA signature operation");
    return context;
}

Bytes bigNumberParam(EVP_PKEY* key, const char* name) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) fail("cannot read an RSA key component");
    BigNumber number(raw);
    // Big-endian without leading zeros: the exponent 65537 gives the three bytes 1, 0, 1.
    Bytes bytes(static_cast<std::size_t>(BN_num_bytes(number.get())));
    BN_bn2bin(number.get(), bytes.data());
    return bytes;
}

// The text between <name ...> and </name>; throws when the element is missing.
std::string_view elementText(std::string_view xml, std::string_view name) {
    // The opening tag is searched without its closing bracket so that attributes are allowed; the
    // check on the character after it keeps a longer name that starts with this one from matching.
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        std::size_t after = at + open.size();
        if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' ')) continue;
        std::size_t contentStart = xml.find('>', after);
        // If no closing bracket was found, this search starts at npos and finds nothing either, so
        // one test below covers both.
        std::size_t contentEnd = xml.find(close, contentStart);
        if (contentStart == std::string_view::npos || contentEnd == std::string_view::npos) break;
        return xml.substr(contentStart + 1, contentEnd - contentStart - 1);
    }
    throw CryptoError("RSA key text lacks the element " + std::string(name));
}

} // namespace

RsaPublicKey::RsaPublicKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}

RsaPublicKey RsaPublicKey::fromComponents(ByteView modulus, ByteView exponent) {
    if (modulus.empty() || exponent.empty()) throw CryptoError("RSA key with an empty modulus or exponent");
    BigNumber n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    BigNumber e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    // The builder keeps pointers to n and e until the parameters are made, so both must live up to
    // that call.
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!n || !e || !builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        fail("cannot build an RSA key");
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        fail("cannot build an RSA key");
    return RsaPublicKey(ownKey(key));
}

RsaPublicKey RsaPublicKey::fromXml(std::string_view xml) {
    Bytes modulus = Base64::decode(elementText(xml, "Modulus"));
    Bytes exponent = Base64::decode(elementText(xml, "Exponent"));
    return fromComponents(modulus, exponent);
}

bool RsaPublicKey::verifyDigest(DigestAlgorithm algorithm, ByteView digest, ByteView signature) const {
    KeyContext context = signatureContext(key_.get(), algorithm, false);
    // Gives 1 for a match, 0 for a mismatch and other values for errors; only 1 counts as
    // verified, so a malformed signature is refused, not thrown.
    int result = EVP_PKEY_verify(context.get(), signature.data(), signature.size(), digest.data(), digest.size());
    ERR_clear_error();  // a refused signature leaves its reason on the error queue
    return result == 1;
}

bool RsaPublicKey::verify(DigestAlgorithm algorithm, ByteView message, ByteView signature) const {
    return verifyDigest(algorithm, Digest::compute(algorithm, message), signature);
}

Bytes RsaPublicKey::modulus() const { return bigNumberParam(key_.get(), OSSL_PKEY_PARAM_RSA_N); }

Bytes RsaPublicKey::exponent() const { return bigNumberParam(key_.get(), OSSL_PKEY_PARAM_RSA_E); }

std::string RsaPublicKey::toXml() const {
    // Writes the two elements that fromXml looks for, so the text can be read back.
    return "<RSAKeyValue><Modulus>" + Base64::encode(modulus()) + "</Modulus><Exponent>" +
           Base64::encode(exponent()) + "</Exponent></RSAKeyValue>";
}

std::size_t RsaPublicKey::size() const { return static_cast<std::size_t>(EVP_PKEY_get_size(key_.get())); }

RsaPrivateKey::RsaPrivateKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}

RsaPrivateKey RsaPrivateKey::generate(unsigned int bits) {
    EVP_PKEY* key = EVP_RSA_gen(bits);
    if (key == nullptr) fail("cannot generate an RSA key");
    return RsaPrivateKey(ownKey(key));
}

RsaPrivateKey RsaPrivateKey::fromPem(std::string_view pem) {
    // Reads the caller's text in place; it needs no terminating null because the length is passed.
    MemoryBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (key == nullptr) fail("cannot read the RSA private key");
    // Owned before the type check, so that a key of another type is freed when the check throws.
    auto owned = ownKey(key);
    if (EVP_PKEY_is_a(key, "RSA") != 1) throw CryptoError("the private key is not an RSA key");
    return RsaPrivateKey(std::move(owned));
}

std::string RsaPrivateKey::toPem() const {
    MemoryBio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("cannot write the RSA private key");
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    // data points into the buffer of the bio, so it is copied before the bio is freed on return.
    return std::string(data, static_cast<std::size_t>(length));
}

// Shares the one EVP_PKEY rather than copying it; it lives until the last holder is gone.
RsaPublicKey RsaPrivateKey::publicKey() const { return RsaPublicKey(key_); }

Bytes RsaPrivateKey::signDigest(DigestAlgorithm algorithm, ByteView digest) const {
    KeyContext context = signatureContext(key_.get(), algorithm, true);
    std::size_t length = 0;
    // The call with a null buffer only asks for the largest signature size; the second call signs
    // and sets the true length, to which the buffer is cut.
    if (EVP_PKEY_sign(context.get(), nullptr, &length, digest.data(), digest.size()) != 1) fail("RSA signing failed");
    Bytes signature(length);
    if (EVP_PKEY_sign(context.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        fail("RSA signing failed");
    signature.resize(length);
    return signature;
}

Bytes RsaPrivateKey::sign(DigestAlgorithm algorithm, ByteView message) const {
    return signDigest(algorithm, Digest::compute(algorithm, message));
}

} // namespace platform
