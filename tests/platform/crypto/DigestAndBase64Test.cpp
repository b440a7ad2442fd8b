#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DigestTest, KnownAnswers) {
    EXPECT_EQ(Digest::md5Hex(asBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::md5Hex(asBytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::sha256Hex(asBytes("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Digest::sha256Hex(asBytes("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    auto md5 = Digest::md5(asBytes("abc"));
    EXPECT_EQ(Digest::compute(DigestAlgorithm::Md5, asBytes("abc")), Bytes(md5.begin(), md5.end()));
}

TEST(Base64Test, Rfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::encode(asBytes(plain)), encoded);
        EXPECT_EQ(asText(Base64::decode(encoded)), plain);
    }
    const Bytes allBytes = [] {
        Bytes bytes;
        for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
        return bytes;
    }();
    EXPECT_EQ(Base64::decode(Base64::encode(allBytes)), allBytes);
}

TEST(Base64Test, WhiteSpaceIsSkippedAndMalformedTextRefused) {
    EXPECT_EQ(asText(Base64::decode(" Zm9v\r\n YmFy\n")), "foobar");
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zm9", "Zm=v", "Zm9v\x80YmFy"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Base64::decode(bad), CryptoError);
    }
}

} // namespace
} // namespace platform
