/*
 * Gives the game one billing component in front of the purchase code. GetInstance finds or creates
 * it, Awake builds the IAP object and installs the store channel's handler, and Init supplies the
 * settings and callbacks, so Init must come before any purchase. Events travel back through
 * BillingCallback, which keeps the ready flags current and passes the rest to the game's listener
 * if there is one. Dispose cuts the listener off and shuts the purchase code down.
 */
#include "purchase/store/BillingImpl.h"

#include "app/launch/GameChannel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "purchase/channels/ChannelHandlers.h"

namespace billing {

namespace iap = brivane::common::iap;

namespace {

// The static sits inside a function so that it is built on first use, whatever the order in which
// files are initialised.
platform::ObjectRef<BillingImpl>& Registered() {
    static platform::ObjectRef<BillingImpl> instance;
    return instance;
}

}  // namespace

void BillingCallback::ProductionListReady(const std::shared_ptr<ProductionInfoList>& list) {
    // The callback also runs for a null list, which then leaves the products marked as
    // unavailable.
    if (productListCallback) productListCallback(list);
    billingImpl.IsProductsAvailable = list != nullptr;
}

void BillingCallback::PurchaseInitReady() {
    // Set before the listener is called, so a listener that checks the flag at once finds it true.
    billingImpl.IsIAPInitReady = true;
    if (purchaseListener) purchaseListener->OnPurchaseReady();
}

void BillingCallback::PurchaseError(PurchaseErrorCode errorCode, const std::optional<std::string>& productionID) {
    if (!purchaseListener) return;
    std::shared_ptr<OrderResultData> result;
    // The listener gets a null result when no product is known, so it must test the pointer.
    if (productionID) result = OrderResultData::Build(false, *productionID, "", false, nullptr, nullptr);
    purchaseListener->OnPurchaseComplete(false, errorCode, result);
}

void BillingCallback::PurchaseSuccess(std::shared_ptr<OrderResultData> resultData) {
    // The code means nothing on success; the listener should go by the flag.
    if (purchaseListener) purchaseListener->OnPurchaseComplete(true, PurchaseErrorCode::Unknown, std::move(resultData));
}

void BillingCallback::StartWaitting() {
    if (purchaseListener) purchaseListener->OnPurchaseWaiting(true);
}

void BillingCallback::EndWaitting() {
    if (purchaseListener) purchaseListener->OnPurchaseWaiting(false);
}

BillingImpl* BillingImpl::GetInstance() {
    if (BillingImpl* live = Registered().Get()) return live;
    auto* object = platform::GameObject::Create(ObjectName);
    platform::GameObject::DontDestroyOnLoad(object);
    // Awake registers the new component, which is how later calls find it.
    return object->AddComponent<BillingImpl>();
}

void BillingImpl::Awake() {
    Registered() = platform::ObjectRef<BillingImpl>(this);
    iap_ = std::make_unique<iap::IAP>();
    iap::InstallChannelHandler(*gameObject(), iap::ChooseStoreChannel(iap::BuildChannelFacts()));
}

void BillingImpl::Init(const BillingInitParams& initParams, std::shared_ptr<IPurchaseListener> purchaseListener,
                       OnProductListCallback onProductListCallback) {
    // Lets the component be used again after Dispose; the IAP object from Awake is kept and set up
    // anew.
    isDisposed = false;
    localData = std::make_shared<LocalData>(initParams.GetUserId, initParams.GetLevelCount);
    iap_->Setup(initParams.version, localData, initParams.urlGetShopInfo, initParams.urlGenOrder,
                initParams.urlVerifyOrder, initParams.urlFinishOrder);
    // One object serves both purchase and waiting events, so dropping its listener silences both.
    billingCallback = std::make_shared<BillingCallback>(*this, std::move(purchaseListener), std::move(onProductListCallback));
    iap_->SetPurchaseCallback(billingCallback);
    iap_->SetWaittingCallback(billingCallback);
}

void BillingImpl::Update() {
    // Work is done on even frames only: frame 10 runs, 11 is skipped, 12 runs.
    if (isDisposed || time().frameCount() % 2 != 0) return;
    iap_->Update(time().deltaTime());
}

void BillingImpl::StartPurchase(const std::string& productId, const std::vector<std::string>& options) {
    // Missing options become empty optionals: a list holding just "a" passes "a" and two empty
    // values.
    auto option = [&](std::size_t i) { return i < options.size() ? std::optional<std::string>(options[i]) : std::nullopt; };
    iap_->StartPurchase(productId, option(0), option(1), option(2));
}

void BillingImpl::RestorePurchase(const std::string& productId) {
    // On this channel a restore goes through the normal purchase path for the one product. The
    // Apple branch restores everything and ignores productId.
    if (GameChannel::IsChannelGP()) StartPurchase(productId, {});
    else if (GameChannel::IsSupportAppleIAP()) iap_->RestoreAll();
    else throw StoreError("current channel not support the purchase restore");
}

void BillingImpl::RestoreAllPurchases() {
    if (!GameChannel::IsSupportAppleIAP()) throw StoreError("current channel not support all purchases restore");
    iap_->RestoreAll();
}

std::shared_ptr<ProductionInfoList> BillingImpl::GetAllProducts() { return iap_->GetProductions(); }

std::optional<std::string> BillingImpl::GetProductPrice(const std::string& productId, PriceTypes priceType) {
    return iap_->GetProductionPrice(productId, priceType);
}

double BillingImpl::GetProductPriceAmount(const std::string& productId, PriceTypes priceType) {
    return iap_->GetProductionServerPrice(productId, priceType);
}

std::optional<std::string> BillingImpl::GetSubProductOrderId(const std::string& subProductId) {
    return iap_->GetSubsProductionOrderID(subProductId);
}

void BillingImpl::SetupLocalProductsPath(const std::string& path) { iap_->SetLocalProductionResPath(path); }
bool BillingImpl::IsTestMode() { return iap_->IsInDebugMode(); }
void BillingImpl::SetTestMode(bool enabled) { iap_->SetDebugMode(enabled); }

void BillingImpl::Dispose() {
    if (isDisposed) return;
    IsIAPInitReady = false;
    IsProductsAvailable = false;
    // Dropped before Destroy, so anything reported during the shutdown no longer reaches the game.
    if (billingCallback) billingCallback->purchaseListener.reset();
    if (localData) localData->Clean();
    iap_->Destroy();
    isDisposed = true;
}

void BillingImpl::OnDestroy() {
    Dispose();
    // Cleared only by the registered instance, so destroying another one does not unregister it.
    if (Registered().Get() == this) Registered().Reset();
}

}  // namespace billing
