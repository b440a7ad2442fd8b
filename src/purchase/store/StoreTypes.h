#pragma once
// What scripts hand the store and receive from it: the set-up parameters, the listener, the
// script-facing product, the shop settings and the store's errors.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "purchase/net/NetworkData.h"
#include "purchase/orders/OrderResultData.h"

namespace billing {

using brivane::common::iap::OrderResultData;
using brivane::common::iap::ProductionInfo;
using brivane::common::iap::PurchaseErrorCode;

// A store entry point used before Store.Init, or a restore the channel does not have.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BillingInitParams {
    int32_t version = 0;
    std::string urlGetShopInfo, urlGenOrder, urlVerifyOrder, urlFinishOrder;
    std::function<std::string()> GetUserId;
    std::function<int32_t()> GetLevelCount;
};

// The script's listener: scripts set the three functions; C++ may override the operations.
class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;
    virtual void OnPurchaseReady() {
        if (onPurchaseReady) onPurchaseReady();
    }
    virtual void OnPurchaseComplete(bool isSuccess, PurchaseErrorCode errorCode, std::shared_ptr<OrderResultData> result) {
        if (onPurchaseComplete) onPurchaseComplete(isSuccess, static_cast<int32_t>(errorCode), std::move(result));
    }
    virtual void OnPurchaseWaiting(bool iswait) {
        if (onPurchaseWaiting) onPurchaseWaiting(iswait);
    }

    std::function<void()> onPurchaseReady;
    std::function<void(bool, int32_t, std::shared_ptr<OrderResultData>)> onPurchaseComplete;
    std::function<void(bool)> onPurchaseWaiting;
};

class ProductInfo {
public:
    ProductInfo() = default;
    explicit ProductInfo(const ProductionInfo& info) { FillInfo(info); }
    ProductInfo(std::string name, std::string property, int32_t order, std::string tag)
        : ProductName(std::move(name)), SortOrder(order), PromotionTag(std::move(tag)), Property(std::move(property)) {}

    // Refills the store fields; visibility, order, tag and property stay.
    ProductInfo& FillInfo(const ProductionInfo& info);
    void SetVisible(bool visible) { IsVisible = visible; }
    void FillExtraInfo(int32_t order, std::string property, std::string promotionTag);
    bool IsSubscription() const { return ProductType == "sub"; }
    bool IsBundlePack() const { return ProductType == "bundle"; }
    bool IsCoinsPack() const { return ProductType == "coin"; }
    bool IsInShop() const { return Property == "inshop"; }

    bool IsVisible = true;
    std::string Identifier, ProductName, ProductType, Content, Currency;
    double Price = 0;
    std::string ProductIcon, ProductTitle;
    double ProductDiscount = 0;
    double FirstMultiper = 0;
    std::string CurrencyCN;
    double PriceCN = 0;
    std::string LocaleTitle, LocaleDescription;
    int32_t SortOrder = 0;
    std::string PromotionTag, Property;
};

struct ShopProvider {
    std::string ChannelName, PackageIdentifier;
};

// The build's shop settings.
struct ShopSettings {
    static constexpr const char* SHOP_INFO_FILE_FORMAT = "ShopInfo{0}.json";
    static constexpr const char* SHOP_LOCAL_CONFIG_FILE = "ShopLocalConfig.json";

    std::string ShopInfoUrl;
    int32_t ShopAPIVersion = 0;
    std::vector<ShopProvider> Providers;
    std::string ShopConfigUrl, ShopConfigAppVersion, ShopConfigPackage;

    static std::string GetLocalShopInfoFileName(const std::optional<std::string>& storeChannelName);
    bool IsValid() const { return !ShopInfoUrl.empty() && !Providers.empty(); }
};

}  // namespace billing
