#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Gzip.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const Bytes kNistKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kNistPlain = fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kNistCipher = fromHex(
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

TEST(Aes128CbcTest, NistVectorWithAPaddingBlock) {
    Bytes encrypted = Aes128Cbc::encrypt(kNistKey, kNistIv, kNistPlain);
    ASSERT_EQ(encrypted.size(), kNistPlain.size() + 16) << "whole blocks gain a full padding block";
    EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 64), kNistCipher);
    EXPECT_EQ(Aes128Cbc::decrypt(kNistKey, kNistIv, encrypted), kNistPlain);
}

TEST(Aes128CbcTest, RoundTripsEveryPaddingLength) {
    for (std::size_t length = 0; length <= 33; ++length) {
        Bytes plain(length, static_cast<std::uint8_t>(length));
        Bytes encrypted = Aes128Cbc::encrypt(kNistKey, kNistIv, plain);
        EXPECT_EQ(encrypted.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Aes128Cbc::decrypt(kNistKey, kNistIv, encrypted), plain) << length;
    }
}

TEST(Aes128CbcTest, RefusesBadInput) {
    Bytes encrypted = Aes128Cbc::encrypt(kNistKey, kNistIv, asBytes("short text"));
    Bytes wrongPadding = encrypted;
    wrongPadding.back() ^= 0x01;
    EXPECT_THROW(Aes128Cbc::decrypt(kNistKey, kNistIv, wrongPadding), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(kNistKey, kNistIv, ByteView(encrypted).first(15)), CryptoError);
    EXPECT_THROW(Aes128Cbc::decrypt(kNistKey, kNistIv, Bytes{}), CryptoError);
    EXPECT_THROW(Aes128Cbc::encrypt(ByteView(kNistKey).first(15), kNistIv, encrypted), CryptoError);
    EXPECT_THROW(Aes128Cbc::encrypt(kNistKey, ByteView(kNistIv).first(8), encrypted), CryptoError);
}

TEST(GzipTest, RoundTripAndStreamsOfOtherWriters) {
    for (const Bytes& data : {Bytes{}, Bytes(asBytes("hello").begin(), asBytes("hello").end()), Bytes(300000, 7)}) {
        Bytes packed = Gzip::compress(data);
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(Gzip::decompress(packed, data.size()), data);
    }
    // Written by another gzip implementation.
    const Bytes foreign = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xff, 0xcb,
                           0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x48, 0xaf, 0xca, 0x2c, 0x00,
                           0x00, 0x4a, 0x9b, 0xb1, 0x5c, 0x0b, 0x00, 0x00, 0x00};
    EXPECT_EQ(asText(Gzip::decompress(foreign, 1024)), "hello, gzip");
    Bytes twoMembers = foreign;
    twoMembers.insert(twoMembers.end(), foreign.begin(), foreign.end());
    EXPECT_EQ(asText(Gzip::decompress(twoMembers, 1024)), "hello, gziphello, gzip");
}

TEST(GzipTest, ABombPastTheCapIsRefused) {
    const Bytes bomb = Gzip::compress(Bytes(16 << 20, 0));
    ASSERT_LT(bomb.size(), 64u * 1024);
    EXPECT_THROW(Gzip::decompress(bomb, 1 << 20), OutputCapExceeded);
    EXPECT_THROW(Gzip::decompress(bomb, (16 << 20) - 1), OutputCapExceeded);
    EXPECT_EQ(Gzip::decompress(bomb, 16 << 20).size(), 16u << 20);
}

TEST(GzipTest, DamagedStreamsAreRefused) {
    const Bytes packed = Gzip::compress(Bytes(5000, 'z'));
    Bytes corrupted = packed;
    corrupted[corrupted.size() - 6] ^= 0xff;  // inside the CRC-32 of the trailer
    Bytes trailing = packed;
    trailing.push_back(0x00);
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"cut short", Bytes(packed.begin(), packed.end() - 4)},
        {"only a header", Bytes(packed.begin(), packed.begin() + 10)},
        {"bad checksum", corrupted},
        {"not gzip", Bytes(asBytes("plain text").begin(), asBytes("plain text").end())},
        {"trailing byte", trailing},
        {"empty", Bytes{}},
    };
    for (const auto& [name, stream] : damaged) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Gzip::decompress(stream, 1 << 20), CryptoError);
    }
}

} // namespace
} // namespace platform
