/*
 * Signs and checks receipts with one shared key. sign() writes the order id, the product and their
 * MAC as JSON; verify() parses such a text, computes the MAC again through the same Mac() and
 * returns the content on a match. A change to Mac() therefore invalidates receipts issued before
 * it.
 */
#include "platform/device/StoreReceipt.h"

#include <cstdlib>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/crypto/Digest.h"

namespace platform {

namespace {

// "SO-1" and "gem" are signed as "4:SO-13:gem". Without the lengths, "ab" with "c" would sign like
// "a" with "bc".
std::string Mac(const std::string& key, const StoreReceipt::Content& content) {
    // The two texts with their lengths, so no pair of texts signs like another.
    const std::string message = std::to_string(content.storeOrderId.size()) + ":" + content.storeOrderId +
                                std::to_string(content.productId.size()) + ":" + content.productId;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), mac, &length);
    return Digest::toHex(ByteView(mac, length));
}

} // namespace

std::string StoreReceipt::configuredKey() {
    const char* key = std::getenv(kKeyVariable);
    // A variable set to the empty text counts as unset.
    return key != nullptr && *key != '\0' ? key : kDevelopmentKey;
}

std::string StoreReceipt::sign(const std::string& key, const Content& content) {
    return nlohmann::ordered_json{
        {"sorderId", content.storeOrderId}, {"productionID", content.productId}, {"signature", Mac(key, content)}}
        .dump();
}

std::optional<StoreReceipt::Content> StoreReceipt::verify(const std::string& key, const std::string& receipt) {
    // Checked first, so an oversized text is not parsed.
    if (receipt.size() > kMaxReceiptBytes) return std::nullopt;
    // With exceptions off, malformed JSON gives a discarded value, which the object check below
    // rejects.
    const auto json = nlohmann::json::parse(receipt, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto text = [&](const char* name) -> std::optional<std::string> {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    const auto order = text("sorderId"), product = text("productionID"), signature = text("signature");
    if (!order || !product || !signature) return std::nullopt;
    Content content{*order, *product};
    const std::string expected = Mac(key, content);
    // The sizes must match first because CRYPTO_memcmp reads the same number of bytes from both;
    // its time does not depend on where they differ.
    if (signature->size() != expected.size() || CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return content;
}

} // namespace platform
