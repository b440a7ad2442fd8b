#pragma once

#include <optional>
#include <string>

namespace platform {

// Receipts of the desktop store stand-in: the store order id and the product, signed with the
// stand-in's key (HMAC-SHA256), so that an order server holding the same key tells a receipt the
// store issued from one written by hand. The key is a setting: $M3_STORE_RECEIPT_KEY, else the
// development key that the stand-in and the development order server share.
class StoreReceipt {
public:
    static constexpr const char* kKeyVariable = "M3_STORE_RECEIPT_KEY";
    static constexpr const char* kDevelopmentKey = "m3-desktop-store-development-key";
    static constexpr std::size_t kMaxReceiptBytes = 4096;

    struct Content {
        std::string storeOrderId;
        std::string productId;
    };

    static std::string configuredKey();
    static std::string sign(const std::string& key, const Content& content);
    // The content when the receipt is well formed and signed with the key.
    static std::optional<Content> verify(const std::string& key, const std::string& receipt);
};

} // namespace platform
