/*
 * Declares the component and the callback object through which the purchase core talks back to it.
 * The component holds the callback by shared pointer, while the callback refers to the component
 * by plain reference and shares the script's listener. Store reaches the component through
 * GetInstance, calls Init on it, and then reads its public flags directly to answer readiness
 * questions.
 */
#pragma once
// The billing component on the persistent object "GameBase": owns the purchase facade, installs
// the channel's store handler, ticks the facade on every even frame and turns the facade's
// callbacks into the script listener's.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "purchase/core/IAP.h"
#include "purchase/store/LocalData.h"
#include "purchase/store/StoreTypes.h"

namespace billing {

using brivane::common::iap::PriceTypes;
using brivane::common::iap::ProductionInfoList;
using OnProductListCallback = std::function<void(const std::shared_ptr<ProductionInfoList>&)>;

class BillingImpl;

// Implements both callback interfaces in one object, so order results and waiting signals have the
// same listener at hand.
class BillingCallback final : public brivane::common::iap::IPurchaseCallback,
                              public brivane::common::iap::IWaittingCallback {
public:
    BillingCallback(BillingImpl& impl, std::shared_ptr<IPurchaseListener> listener, OnProductListCallback products)
        : billingImpl(impl), purchaseListener(std::move(listener)), productListCallback(std::move(products)) {}

    void ProductionListReady(const std::shared_ptr<ProductionInfoList>& list) override;
    void PurchaseInitReady() override;
    void PurchaseError(PurchaseErrorCode errorCode, const std::optional<std::string>& productionID) override;
    void PurchaseSuccess(std::shared_ptr<OrderResultData> resultData) override;
    void StartWaitting() override;
    void EndWaitting() override;

    // A plain reference that does not keep the component alive, so no callback may arrive after
    // the component is gone.
    BillingImpl& billingImpl;
    std::shared_ptr<IPurchaseListener> purchaseListener;
    OnProductListCallback productListCallback;
};

class BillingImpl : public platform::Component {
public:
    static constexpr const char* ObjectName = "GameBase";

    // The live component; made on a new persistent "GameBase" object when there is none.
    static BillingImpl* GetInstance();

    void Init(const BillingInitParams& initParams, std::shared_ptr<IPurchaseListener> purchaseListener,
              OnProductListCallback onProductListCallback);
    void StartPurchase(const std::string& productId, const std::vector<std::string>& options);
    void RestorePurchase(const std::string& productId);
    void RestoreAllPurchases();
    std::shared_ptr<ProductionInfoList> GetAllProducts();
    // The optional can say that there is no price; the amount variant below returns a plain double
    // and has no such separate state.
    std::optional<std::string> GetProductPrice(const std::string& productId, PriceTypes priceType);
    double GetProductPriceAmount(const std::string& productId, PriceTypes priceType);
    std::optional<std::string> GetSubProductOrderId(const std::string& subProductId);
    void SetupLocalProductsPath(const std::string& path);
    bool IsTestMode();
    void SetTestMode(bool enabled);
    void Dispose();

    // Dereferences without a check, so iap_ must be set before this is called. The reference is
    // good only while the component keeps its facade.
    brivane::common::iap::IAP& iap() { return *iap_; }
    // Store::IsBillingReady reports this flag, but only after its own initialized flag is set.
    bool IsIAPInitReady = false;
    bool IsProductsAvailable = false;
    bool isDisposed = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The sole owner of the facade. Members are destroyed in reverse order, so the component lets
    // go of billingCallback and localData before iap_ is destroyed.
    std::unique_ptr<brivane::common::iap::IAP> iap_;
    std::shared_ptr<LocalData> localData;
    std::shared_ptr<BillingCallback> billingCallback;
};

}  // namespace billing
