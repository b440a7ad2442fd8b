/*
 * Keeps the script-facing product list and passes purchase calls on to the billing component.
 * PreInitAndLoadLocalShop and Init both acquire the component, and the lists they bring in are
 * merged by product name in FillProductInfos. Only Init raises isInitialized, so after the
 * pre-init alone price queries already reach the component while IsBillingReady still says false.
 * Dispose forgets the component and lowers the flag but leaves the products in place.
 */
#include "purchase/store/Store.h"

#include <algorithm>

#include "app/launch/GameChannel.h"
#include "app/root/Log.h"

namespace billing {

bool Store::isInitialized = false;
platform::ObjectRef<BillingImpl> Store::billingImpl;

Store* Store::GetInstance() {
    static Store instance;
    return &instance;
}

// Looks the component up again on each call instead of keeping a raw pointer, and turns a missing
// one into a StoreError.
BillingImpl& Store::Billing() {
    BillingImpl* impl = billingImpl.Get();
    if (!impl) throw StoreError(NullBillingMessage);
    return *impl;
}

PriceTypes Store::PriceType() { return GameChannel::IsCNChannels() ? PriceTypes::CNY : PriceTypes::USD; }

void Store::PreInitAndLoadLocalShop() {
    BillingImpl* impl = BillingImpl::GetInstance();
    billingImpl = platform::ObjectRef<BillingImpl>(impl);
    const std::string file = ShopSettings::GetLocalShopInfoFileName(GameChannel::GetStoreChannel());
    // Cuts the name at its first dot, because the path is passed without the extension: channel
    // "abc" gives "ShopInfoabc.json" and then "ShopInfoabc".
    impl->SetupLocalProductsPath(file.substr(0, file.find('.')));
    FillProductInfos(impl->GetAllProducts());
}

void Store::Init(const BillingInitParams& params, std::shared_ptr<IPurchaseListener> listener) {
    // A repeated call is dropped together with its parameters and listener; a new listener is
    // taken only after Dispose.
    if (isInitialized) return;
    // Set before the component's Init runs, so a nested call from inside it returns at once.
    isInitialized = true;
    BillingImpl* impl = BillingImpl::GetInstance();
    billingImpl = platform::ObjectRef<BillingImpl>(impl);
    // The lambda captures this, which holds for the GetInstance object because that lives until
    // the program exits.
    impl->Init(params, std::move(listener),
                                     [this](const std::shared_ptr<ProductionInfoList>& list) { FillProductInfos(list); });
}

// The flag is tested first because Billing() throws without a component; before Init this
// therefore answers false instead of raising an error.
bool Store::IsBillingReady() { return isInitialized && Billing().IsIAPInitReady; }

void Store::Purchase(const std::string& productId, const std::vector<std::string>& options) {
    Billing().StartPurchase(productId, options);
}

void Store::RestorePurchase(const std::string& productId) { Billing().RestorePurchase(productId); }
void Store::RestoreAllPurchases() { Billing().RestoreAllPurchases(); }

// Uniqueness goes by ProductName, not Identifier, and the product already in the list wins. Null
// is refused here, which lets the lookups dereference entries without a check.
void Store::AddProduct(const std::shared_ptr<ProductInfo>& product) {
    if (!product) return;
    if (GetProductByName(product->ProductName)) {
        Log::LogWarning("Store add same product " + product->ProductName + " been ignored.");
        return;
    }
    productInfos.push_back(product);
}

std::shared_ptr<ProductInfo> Store::GetProduct(const std::string& productId) const {
    for (const auto& product : productInfos)
        if (product->Identifier == productId) return product;
    return nullptr;
}

std::shared_ptr<ProductInfo> Store::GetProductByName(const std::string& name) const {
    for (const auto& product : productInfos)
        if (product->ProductName == name) return product;
    return nullptr;
}

std::shared_ptr<ProductInfo> Store::GetProductByIndex(int32_t index) const {
    // The range is checked while the index is still signed; cast first, -1 would become a huge
    // position.
    if (index < 0 || index >= ProductCount()) return nullptr;
    return productInfos[static_cast<std::size_t>(index)];
}

// The stable sort keeps products of equal SortOrder in their present order, such as those still at
// the default 0. Positions change, so an index used earlier with GetProductByIndex may now name
// another product.
void Store::SortProducts() {
    std::stable_sort(productInfos.begin(), productInfos.end(),
                     [](const auto& a, const auto& b) { return a->SortOrder < b->SortOrder; });
}

std::optional<std::string> Store::GetProductPrice(const std::string& productId) {
    return Billing().GetProductPrice(productId, PriceType());
}

double Store::GetProductPriceAmount(const std::string& productId) {
    return Billing().GetProductPriceAmount(productId, PriceType());
}

std::optional<std::string> Store::GetSubProductOrderId(const std::string& subProductId) {
    return Billing().GetSubProductOrderId(subProductId);
}

bool Store::IsProductsAvailable() { return Billing().IsProductsAvailable; }
bool Store::IsTestMode() { return Billing().IsTestMode(); }
void Store::SetTestMode(bool enabled) { Billing().SetTestMode(enabled); }

void Store::Dispose() {
    BillingImpl* impl = billingImpl.Get();
    if (!isInitialized || !impl) return;
    // The component is disposed through the local pointer before the shared reference is dropped.
    impl->Dispose();
    billingImpl.Reset();
    isInitialized = false;
}

void Store::FillProductInfos(const std::shared_ptr<ProductionInfoList>& list) {
    if (!list) return;
    for (const auto& info : *list) {
        // A known product is refilled in place, so scripts already holding it see the new values
        // and its visibility and sort order survive. Products missing from the new list are kept.
        // An info without a name is matched under the empty name, the same text FillInfo stores
        // for it.
        if (auto same = GetProductByName(info->name.value_or(""))) same->FillInfo(*info);
        else productInfos.push_back(std::make_shared<ProductInfo>(*info));
    }
}

}  // namespace billing
