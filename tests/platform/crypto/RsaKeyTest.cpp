#include "platform/crypto/CryptoError.h"
#include "platform/crypto/RsaKey.h"
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One 1024-bit key pair for the whole suite; generating keys is slow.
const RsaPrivateKey& signingKey() {
    static const RsaPrivateKey key = RsaPrivateKey::generate(1024);
    return key;
}

const std::string kBody = "the encrypted body of a signed file";

TEST(RsaKeyTest, ASignatureOverTheMd5OfTheBodyVerifiesWithTheXmlKey) {
    RsaPublicKey key = RsaPublicKey::fromXml(signingKey().publicKey().toXml());
    Bytes signature = signingKey().sign(DigestAlgorithm::Md5, asBytes(kBody));
    ASSERT_EQ(signature.size(), 128u);
    EXPECT_EQ(key.size(), 128u);
    EXPECT_TRUE(key.verify(DigestAlgorithm::Md5, asBytes(kBody), signature));
    auto digest = Digest::md5(asBytes(kBody));
    EXPECT_TRUE(key.verifyDigest(DigestAlgorithm::Md5, digest, signature));
    EXPECT_FALSE(key.verify(DigestAlgorithm::Sha256, asBytes(kBody), signature))
        << "the digest algorithm is part of the signature";
}

TEST(RsaKeyTest, AnyFlippedByteFailsTheCheck) {
    const RsaPublicKey key = signingKey().publicKey();
    const Bytes signature = signingKey().sign(DigestAlgorithm::Md5, asBytes(kBody));
    for (std::size_t at : {std::size_t{0}, kBody.size() / 2, kBody.size() - 1}) {
        std::string body = kBody;
        body[at] ^= 0x01;
        EXPECT_FALSE(key.verify(DigestAlgorithm::Md5, asBytes(body), signature)) << "body byte " << at;
    }
    for (std::size_t at : {std::size_t{0}, std::size_t{64}, std::size_t{127}}) {
        Bytes flipped = signature;
        flipped[at] ^= 0x80;
        EXPECT_FALSE(key.verify(DigestAlgorithm::Md5, asBytes(kBody), flipped)) << "signature byte " << at;
    }
    EXPECT_FALSE(key.verify(DigestAlgorithm::Md5, asBytes(kBody), ByteView(signature).first(127)));
    EXPECT_FALSE(key.verify(DigestAlgorithm::Md5, asBytes(kBody), Bytes{}));
    const RsaPublicKey otherKey = RsaPrivateKey::generate(1024).publicKey();
    EXPECT_FALSE(otherKey.verify(DigestAlgorithm::Md5, asBytes(kBody), signature));
}

TEST(RsaKeyTest, KeysComeFromComponentsXmlAndPem) {
    const RsaPublicKey generated = signingKey().publicKey();
    const RsaPublicKey fromParts = RsaPublicKey::fromComponents(generated.modulus(), generated.exponent());
    EXPECT_EQ(fromParts.modulus(), generated.modulus());
    EXPECT_EQ(generated.exponent(), (Bytes{0x01, 0x00, 0x01}));

    // Wrapped text, attributes and private elements are tolerated.
    const std::string wrapped = "<RSAKeyValue>\n  <Modulus xmlns=\"\">" + Base64::encode(generated.modulus()) +
                                "</Modulus>\n  <Exponent>AQAB</Exponent>\n  <P>ignored</P>\n</RSAKeyValue>";
    EXPECT_EQ(RsaPublicKey::fromXml(wrapped).modulus(), generated.modulus());

    const RsaPrivateKey reloaded = RsaPrivateKey::fromPem(signingKey().toPem());
    Bytes signature = reloaded.sign(DigestAlgorithm::Sha256, asBytes(kBody));
    EXPECT_TRUE(generated.verify(DigestAlgorithm::Sha256, asBytes(kBody), signature));
}

TEST(RsaKeyTest, MalformedKeysAreRefused) {
    for (const char* xml : {"", "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>",
                            "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<RSAKeyValue><Modulus>not base64!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<RSAKeyValue><Modulus></Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"}) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(RsaPublicKey::fromXml(xml), CryptoError);
    }
    EXPECT_THROW(RsaPrivateKey::fromPem("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"),
                 CryptoError);
}

} // namespace
} // namespace platform
