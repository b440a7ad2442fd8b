#pragma once

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Digest.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace platform {

// An RSA public key that checks PKCS#1 v1.5 signatures.
class RsaPublicKey {
public:
    // From the big-endian bytes of modulus and public exponent.
    static RsaPublicKey fromComponents(ByteView modulus, ByteView exponent);
    // From the XML key-value form: <RSAKeyValue><Modulus>Base64</Modulus>
    // <Exponent>Base64</Exponent></RSAKeyValue>. Other elements are ignored.
    static RsaPublicKey fromXml(std::string_view xml);

    // Whether signature is a PKCS#1 v1.5 signature of the given digest (made with algorithm).
    bool verifyDigest(DigestAlgorithm algorithm, ByteView digest, ByteView signature) const;
    // The same over the digest of message.
    bool verify(DigestAlgorithm algorithm, ByteView message, ByteView signature) const;

    Bytes modulus() const;
    Bytes exponent() const;
    std::string toXml() const;
    // Signature length in bytes (the modulus size).
    std::size_t size() const;

private:
    friend class RsaPrivateKey;
    explicit RsaPublicKey(std::shared_ptr<EVP_PKEY> key);

    std::shared_ptr<EVP_PKEY> key_;
};

// An RSA key pair, for the signing tool and for tests that sign at run time.
class RsaPrivateKey {
public:
    static RsaPrivateKey generate(unsigned int bits);
    static RsaPrivateKey fromPem(std::string_view pem);
    // The private key as unencrypted PKCS#8 PEM: store it only where nobody else can read it.
    std::string toPem() const;

    RsaPublicKey publicKey() const;
    Bytes signDigest(DigestAlgorithm algorithm, ByteView digest) const;
    Bytes sign(DigestAlgorithm algorithm, ByteView message) const;

private:
    explicit RsaPrivateKey(std::shared_ptr<EVP_PKEY> key);

    std::shared_ptr<EVP_PKEY> key_;
};

} // namespace platform
