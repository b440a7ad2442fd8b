/*
 * Makes the purchase types and the store usable from Lua under dotted class names. BindRecords
 * covers the types of the purchase core, BindStore those of the billing namespace, and
 * RegisterStoreBindings runs both for one script environment. AddStoreBindings is the entry point:
 * it hands that function, and the store's disposal, to the Lua manager. The quoted names are the
 * contract with scripts, so a C++ member can be renamed freely while its text must stay.
 */
#include <vector>

#include "app/lua/LuaMananger.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "purchase/store/Store.h"

namespace billing {

namespace {

namespace iap = brivane::common::iap;
using platform::ClassBinder;

// No class bound here gets a constructor: scripts read these records from results and do not build
// them through these bindings.
void BindRecords(platform::LuaState& lua) {
    ClassBinder<iap::SubscriptionReceiveData>(lua, "brivane.common.iap.SubscriptionReceiveData")
        .property("is_expired", &iap::SubscriptionReceiveData::is_expired)
        .property("account_status", &iap::SubscriptionReceiveData::account_status)
        .property("subscription_id", &iap::SubscriptionReceiveData::subscription_id)
        .property("expired_date", &iap::SubscriptionReceiveData::expired_date);
    // The last property goes through a lambda that casts subscriptionStatus to int32_t, so scripts
    // see a plain number. The others are bound straight to their members.
    ClassBinder<OrderResultData>(lua, "brivane.common.iap.OrderResultData")
        .property("isTest", &OrderResultData::isTest)
        .property("isPatch", &OrderResultData::isPatch)
        .property("productionID", &OrderResultData::productionID)
        .property("rewards", &OrderResultData::rewards)
        .property("gorder_id", &OrderResultData::gorder_id)
        .property("sorder_id", &OrderResultData::sorder_id)
        .property("receipt", &OrderResultData::receipt)
        .property("gp_token", &OrderResultData::gp_token)
        .property("signature", &OrderResultData::signature)
        .property("subscription", &OrderResultData::subscription)
        .property("subscriptionStatus", [](const OrderResultData& r) { return static_cast<int32_t>(r.subscriptionStatus); });
    // Exposes a part of the record. FillInfo also copies logo, title, discount and first_multiple,
    // which are not bound here; scripts read those from billing.ProductInfo as ProductIcon,
    // ProductTitle, ProductDiscount and FirstMultiper.
    ClassBinder<ProductionInfo>(lua, "brivane.common.iap.ProductionInfo")
        .property("name", &ProductionInfo::name)
        .property("type", &ProductionInfo::type)
        .property("identifier", &ProductionInfo::identifier)
        .property("content", &ProductionInfo::content)
        .property("price", &ProductionInfo::price)
        .property("price_tag", &ProductionInfo::price_tag)
        .property("price_cn", &ProductionInfo::price_cn)
        .property("price_tag_cn", &ProductionInfo::price_tag_cn)
        .property("local_name", &ProductionInfo::local_name)
        .property("local_desc", &ProductionInfo::local_desc);
    // Gives scripts names for the codes. The listener's completion function receives its code cast
    // to int32_t, so this table is where a script finds what the number means. The list is kept by
    // hand: a new enumerator has no name in scripts until it gets a line here.
    platform::EnumBinder<PurchaseErrorCode>(lua, "brivane.common.iap.PurchaseErrorCode")
        .value("DidNotSetuped", PurchaseErrorCode::DidNotSetuped)
        .value("NoNetwork", PurchaseErrorCode::NoNetwork)
        .value("SDKInitFail", PurchaseErrorCode::SDKInitFail)
        .value("HasUnfinishedPurchasing", PurchaseErrorCode::HasUnfinishedPurchasing)
        .value("NeedPatchWithDiffUser", PurchaseErrorCode::NeedPatchWithDiffUser)
        .value("NeedPatch", PurchaseErrorCode::NeedPatch)
        .value("SDKPayError", PurchaseErrorCode::SDKPayError)
        .value("SDKPayCancel", PurchaseErrorCode::SDKPayCancel)
        .value("GenerateGIDError", PurchaseErrorCode::GenerateGIDError)
        .value("Timeout", PurchaseErrorCode::Timeout)
        .value("ProductionReceived", PurchaseErrorCode::ProductionReceived)
        .value("MissOrderDetail", PurchaseErrorCode::MissOrderDetail)
        .value("OrderCheckFailed", PurchaseErrorCode::OrderCheckFailed)
        .value("ItemAlreadyOwned", PurchaseErrorCode::ItemAlreadyOwned)
        .value("ItemNotOwned", PurchaseErrorCode::ItemNotOwned)
        .value("RestoreUnFinished", PurchaseErrorCode::RestoreUnFinished)
        .value("Unknown", PurchaseErrorCode::Unknown);
}

void BindStore(platform::LuaState& lua) {
    // Scripts create an empty object and fill in its fields. What they leave out keeps its
    // default: version 0, empty addresses and empty functions, for which LocalData answers an
    // empty user id and level 0 if handed them.
    ClassBinder<BillingInitParams>(lua, "billing.BillingInitParams")
        .constructor<>()
        .property("version", &BillingInitParams::version)
        .property("urlGetShopInfo", &BillingInitParams::urlGetShopInfo)
        .property("urlGenOrder", &BillingInitParams::urlGenOrder)
        .property("urlVerifyOrder", &BillingInitParams::urlVerifyOrder)
        .property("urlFinishOrder", &BillingInitParams::urlFinishOrder)
        .property("GetUserId", &BillingInitParams::GetUserId)
        .property("GetLevelCount", &BillingInitParams::GetLevelCount);
    // The script names with a capital O map to the lower-case function fields, not to the virtual
    // operations of the same spelling. Assigning OnPurchaseReady in a script therefore sets
    // onPurchaseReady, which the virtual OnPurchaseReady calls when it is set. A function left
    // unset makes its event pass silently. The completion function takes three arguments: the
    // success flag, the code as a number and the result.
    ClassBinder<IPurchaseListener>(lua, "billing.IPurchaseListener")
        .constructor<>()
        .property("OnPurchaseReady", &IPurchaseListener::onPurchaseReady)
        .property("OnPurchaseComplete", &IPurchaseListener::onPurchaseComplete)
        .property("OnPurchaseWaiting", &IPurchaseListener::onPurchaseWaiting);
    // The constructor takes name, property, order and tag: ("pack1", "inshop", 5, "hot") gives
    // SortOrder 5 and makes IsInShop true. FillExtraInfo takes its values in another sequence,
    // with the order before the property. A product built this way has empty Identifier and
    // ProductType, so the three type tests answer false until FillInfo runs, for instance when a
    // list brings in a product of the same name.
    ClassBinder<ProductInfo>(lua, "billing.ProductInfo")
        .constructor<std::string, std::string, int32_t, std::string>()
        .property("IsVisible", &ProductInfo::IsVisible)
        .property("Identifier", &ProductInfo::Identifier)
        .property("ProductName", &ProductInfo::ProductName)
        .property("ProductType", &ProductInfo::ProductType)
        .property("Content", &ProductInfo::Content)
        .property("Currency", &ProductInfo::Currency)
        .property("Price", &ProductInfo::Price)
        .property("ProductIcon", &ProductInfo::ProductIcon)
        .property("ProductTitle", &ProductInfo::ProductTitle)
        .property("ProductDiscount", &ProductInfo::ProductDiscount)
        .property("FirstMultiper", &ProductInfo::FirstMultiper)
        .property("CurrencyCN", &ProductInfo::CurrencyCN)
        .property("PriceCN", &ProductInfo::PriceCN)
        .property("LocaleTitle", &ProductInfo::LocaleTitle)
        .property("LocaleDescription", &ProductInfo::LocaleDescription)
        .property("SortOrder", &ProductInfo::SortOrder)
        .property("PromotionTag", &ProductInfo::PromotionTag)
        .property("Property", &ProductInfo::Property)
        .method("SetVisible", &ProductInfo::SetVisible)
        .method("FillExtraInfo", &ProductInfo::FillExtraInfo)
        .method("IsSubscription", &ProductInfo::IsSubscription)
        .method("IsBundlePack", &ProductInfo::IsBundlePack)
        .method("IsCoinsPack", &ProductInfo::IsCoinsPack)
        .method("IsInShop", &ProductInfo::IsInShop);
    // There is no constructor, so scripts obtain the shared object through GetInstance.
    // ProductCount, IsProductsAvailable and IsTestMode are properties, read without a call, while
    // IsBillingReady is a method. Reading IsProductsAvailable or IsTestMode raises the StoreError
    // while there is no component, although it looks like plain field access. FillProductInfos is
    // left out: lists enter through the pre-init and the product-list callback.
    ClassBinder<Store>(lua, "billing.Store")
        .staticFunction("GetInstance", &Store::GetInstance)
        .method("PreInitAndLoadLocalShop", &Store::PreInitAndLoadLocalShop)
        .method("Init", [](Store& store, const BillingInitParams& params, std::shared_ptr<IPurchaseListener> listener) {
            // The listener arrives as a shared pointer by value and is moved on, so the store side
            // shares ownership of the script's object.
            store.Init(params, std::move(listener));
        })
        .method("IsBillingReady", &Store::IsBillingReady)
        .method("Purchase", [](Store& store, const std::string& productId, std::optional<std::vector<std::string>> options) {
            // The options are optional for scripts: an absent list becomes an empty vector, the
            // form Store::Purchase expects.
            store.Purchase(productId, options.value_or(std::vector<std::string>{}));
        })
        .method("RestorePurchase", &Store::RestorePurchase)
        .method("RestoreAllPurchases", &Store::RestoreAllPurchases)
        .method("AddProduct", &Store::AddProduct)
        .method("GetProduct", &Store::GetProduct)
        .method("GetProductByName", &Store::GetProductByName)
        .method("GetProductByIndex", &Store::GetProductByIndex)
        .property("ProductCount", &Store::ProductCount)
        .method("SortProducts", &Store::SortProducts)
        .method("GetProductPrice", &Store::GetProductPrice)
        .method("GetProductPriceAmount", &Store::GetProductPriceAmount)
        .method("GetSubProductOrderId", &Store::GetSubProductOrderId)
        .property("IsProductsAvailable", &Store::IsProductsAvailable)
        .property("IsTestMode", &Store::IsTestMode, &Store::SetTestMode)
        .method("Dispose", &Store::Dispose);
}

}  // namespace

// Keeps no state of its own, so it can run again for each new environment; class bindings belong
// to the environment they were made in.
void RegisterStoreBindings(platform::LuaState& lua) {
    BindRecords(lua);
    BindStore(lua);
}

void AddStoreBindings() {
    LuaMananger::AddBindings(&RegisterStoreBindings);
    // DisposeInstance is static and so fits where a plain function is wanted, which the member
    // Dispose would not. It may run even if the store was never initialized, since Dispose then
    // returns early.
    LuaMananger::SetStoreDispose(&Store::DisposeInstance);
}

}  // namespace billing
