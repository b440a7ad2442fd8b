#pragma once
// What scripts buy through: a plain singleton that keeps the script-facing product list and
// forwards to the billing component. Every entry point that needs the billing component raises
// "Billing IAP object is null. Call Billing.Init() first." while there is none.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/store/BillingImpl.h"
#include "purchase/store/StoreTypes.h"

namespace platform {
class LuaState;
}  // namespace platform

namespace billing {

class Store {
public:
    static constexpr const char* NullBillingMessage = "Billing IAP object is null. Call Billing.Init() first.";

    static Store* GetInstance();
    // For the Lua host's end: Store.GetInstance() then Dispose.
    static void DisposeInstance() { GetInstance()->Dispose(); }

    void PreInitAndLoadLocalShop();
    void Init(const BillingInitParams& params, std::shared_ptr<IPurchaseListener> listener);
    bool IsBillingReady();
    void Purchase(const std::string& productId, const std::vector<std::string>& options);
    void RestorePurchase(const std::string& productId);
    void RestoreAllPurchases();
    void AddProduct(const std::shared_ptr<ProductInfo>& product);
    std::shared_ptr<ProductInfo> GetProduct(const std::string& productId) const;
    std::shared_ptr<ProductInfo> GetProductByName(const std::string& name) const;
    std::shared_ptr<ProductInfo> GetProductByIndex(int32_t index) const;
    int32_t ProductCount() const { return static_cast<int32_t>(productInfos.size()); }
    void SortProducts();
    std::optional<std::string> GetProductPrice(const std::string& productId);
    double GetProductPriceAmount(const std::string& productId);
    std::optional<std::string> GetSubProductOrderId(const std::string& subProductId);
    bool IsProductsAvailable();
    bool IsTestMode();
    void SetTestMode(bool enabled);
    void Dispose();

    void FillProductInfos(const std::shared_ptr<ProductionInfoList>& list);
    static bool IsInitialized() { return isInitialized; }

private:
    // The billing component, or the null-reference error.
    static BillingImpl& Billing();
    static PriceTypes PriceType();

    std::vector<std::shared_ptr<ProductInfo>> productInfos;
    static bool isInitialized;
    // Forgotten at Dispose, so the entry points refuse until the next Init.
    static platform::ObjectRef<BillingImpl> billingImpl;
};

// The store's classes in one script environment.
void RegisterStoreBindings(platform::LuaState& lua);
// Registers the store's classes with every new script environment and the store's disposal
// with the Lua host's end.
void AddStoreBindings();

}  // namespace billing
