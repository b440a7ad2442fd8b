// The store as scripts use it: the whole purchase from Lua, the null-billing error, Init and
// Dispose, the product list, and the Lua host's end disposing the store.

#include <gmock/gmock.h>

#include "app/lua/LuaMananger.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "purchase/PurchaseFlowSupport.h"
#include "purchase/store/Store.h"

namespace {

using namespace purchasetest;
using ::testing::Contains;
using ::testing::HasSubstr;

class StoreTest : public PurchaseFlowTest {
protected:
    // The base fixture is set up before the loop asks it for addresses. Each one becomes a Lua
    // global named after its protocol, such as URL_get_shop_info, which kInitScript copies into
    // the init parameters.
    void SetUp() override {
        PurchaseFlowTest::SetUp();
        lua_ = std::make_unique<platform::LuaState>();
        billing::RegisterStoreBindings(*lua_);
        for (const char* protocol : OrderServer::Protocols) lua_->setGlobal(std::string("URL_") + protocol, Url(protocol));
    }
    // The store is one object for the whole process, so a test has to end it here; left
    // initialised, it would ignore the next test's Init. The Lua state goes only after the store
    // has dropped the functions that live in it.
    void TearDown() override {
        billing::Store::GetInstance()->Dispose();  // lets go of the script's functions first
        lua_.reset();
        PurchaseFlowTest::TearDown();
    }
    template <typename V>
    V Global(const char* name) { return lua_->getGlobal<V>(name); }

    std::unique_ptr<platform::LuaState> lua_;
};

// Prepares the parameters and the listener but leaves the call to Init to each test. The callbacks
// only write to the globals ready, completes and waits, which the C++ side polls while it pumps
// frames. A completion without a result is stored with empty rewards, because result may be nil.
constexpr const char* kInitScript = R"(
    store = billing.Store.GetInstance()
    ready, completes, waits = false, {}, {}
    params = billing.BillingInitParams()
    params.version = 3
    params.urlGetShopInfo = URL_get_shop_info
    params.urlGenOrder = URL_generate_gorder_id
    params.urlVerifyOrder = URL_verify_gorder_id
    params.urlFinishOrder = URL_gorder_patch
    params.GetUserId = function() return "lua-user" end
    params.GetLevelCount = function() return 5 end
    listener = billing.IPurchaseListener()
    listener.OnPurchaseReady = function() ready = true end
    listener.OnPurchaseComplete = function(ok, code, result)
        completes[#completes + 1] = { ok = ok, code = code, rewards = result and result.rewards or "" }
    end
    listener.OnPurchaseWaiting = function(w) waits[#waits + 1] = w end
)";

TEST_F(StoreTest, AScriptBuysThroughTheStore) {
    lua_->run(kInitScript);
    // Purchase is tried before Init in the same chunk. The pcall turns the C++ exception into ok =
    // false and a message in err, so the script carries on to Init.
    lua_->run(R"(
        ok, err = pcall(function() store:Purchase("com.m3.gems6") end)
        store:Init(params, listener)
    )");
    EXPECT_FALSE(Global<bool>("ok"));
    EXPECT_THAT(Global<std::string>("err"), HasSubstr("Billing IAP object is null. Call Billing.Init() first."));
    ASSERT_TRUE(PumpUntil([&] { return Global<bool>("ready"); }, Dt));
    // Lookup by index gives nil rather than an error just outside both ends of the list, at -1 and
    // at ProductCount.
    lua_->run(R"(
        store:Purchase("com.m3.gems6")
        count = store.ProductCount
        byName = store:GetProductByName("gems_small").Identifier
        price = store:GetProductPrice("com.m3.gems6")
        outside = store:GetProductByIndex(-1) == nil and store:GetProductByIndex(store.ProductCount) == nil
    )");
    // The number of completions is worked out in Lua and handed over as a boolean global, since
    // completes itself is a Lua table.
    ASSERT_TRUE(PumpUntil([&] {
        lua_->run("done = #completes > 0");
        return Global<bool>("done");
    }, Dt));
    // The waiting flags go through tostring because table.concat does not accept booleans. One
    // purchase switches waiting on and then off, which gives "true,false".
    lua_->run(R"(
        first = completes[1]
        success, code, rewards = first.ok, first.code, first.rewards
        unknown = brivane.common.iap.PurchaseErrorCode.Unknown
        waitText = table.concat((function() local t = {} for i, w in ipairs(waits) do t[i] = tostring(w) end return t end)(), ",")
    )");
    EXPECT_TRUE(Global<bool>("success"));
    // A successful purchase also carries an error code, and it is Unknown; a listener has to
    // decide by the ok flag and not by the code.
    EXPECT_EQ(Global<int>("code"), Global<int>("unknown"));
    EXPECT_EQ(Global<std::string>("rewards"), "gems:60");
    EXPECT_EQ(Global<std::string>("waitText"), "true,false");
    EXPECT_EQ(Global<int>("count"), 4);
    EXPECT_EQ(Global<std::string>("byName"), "com.m3.gems6");
    EXPECT_EQ(Global<std::string>("price"), "CNY 6.00");
    EXPECT_TRUE(Global<bool>("outside"));
    // Index 1 is the second request the server received. Its user_id is the return value of the
    // script's GetUserId, so the Lua function really was called from C++.
    EXPECT_EQ(server_->Calls()[1].request["user_id"], "lua-user");
}

TEST_F(StoreTest, InitActsOnceUntilDisposeAndDisposeForgetsTheBillingComponent) {
    lua_->run(kInitScript);
    lua_->run("store:Init(params, listener)");
    ASSERT_TRUE(PumpUntil([&] { return Global<bool>("ready"); }, Dt));
    // A second Init while the store is live sends no request, so the count of get_shop_info stays
    // at 1 after two more steps.
    lua_->run("store:Init(params, listener)");
    PumpSteps(2);
    EXPECT_EQ(server_->CallCount("get_shop_info"), 1);

    lua_->run(R"(
        store:Dispose()
        ok, err = pcall(function() store:Purchase("com.m3.gems6") end)
    )");
    EXPECT_FALSE(billing::Store::IsInitialized());
    EXPECT_FALSE(Global<bool>("ok"));
    lua_->run("store:Init(params, listener)");
    // After Dispose the same parameters and listener can be used again, and Init fetches the
    // catalogue a second time.
    ASSERT_TRUE(PumpUntil([&] { return server_->CallCount("get_shop_info") == 2; }, Dt));
}

TEST_F(StoreTest, TheServerCatalogueRefillsProductsInPlaceAndScriptEntriesKeepTheirExtras) {
    // The store's list lives as long as the process: this test's product has a name of its own.
    auto catalogue = OrderServer::SampleCatalogue();
    catalogue[0]["name"] = "refill_me";
    server_->SetCatalogue(catalogue);
    billing::Store& store = *billing::Store::GetInstance();
    // The script's entry and the catalogue item are matched by name. The identifier and price are
    // absent here and come from the server, while the sort order 7, the tag "hot", the shop flag
    // and the visibility set below must survive the refill.
    auto mine = std::make_shared<billing::ProductInfo>("refill_me", "inshop", 7, "hot");
    mine->SetVisible(false);
    store.AddProduct(mine);
    // A second product of the same name is dropped with a log line, so the first object, with its
    // order of 7, stays in the list.
    store.AddProduct(std::make_shared<billing::ProductInfo>("refill_me", "", 1, ""));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("Store add same product refill_me been ignored.")));
    lua_->run(kInitScript);
    lua_->run("store:Init(params, listener)");
    ASSERT_TRUE(PumpUntil([&] { return Global<bool>("ready"); }, Dt));
    // Compares pointers: the refill changes the existing object instead of replacing it, so
    // whoever already holds the product sees the new price.
    EXPECT_EQ(store.GetProductByName("refill_me"), mine);
    EXPECT_EQ(mine->Identifier, "com.m3.gems6");
    EXPECT_EQ(mine->PriceCN, 6.0);
    EXPECT_FALSE(mine->IsVisible);
    EXPECT_EQ(mine->SortOrder, 7);
    EXPECT_EQ(mine->PromotionTag, "hot");
    EXPECT_TRUE(mine->IsInShop());
    store.SortProducts();
    EXPECT_EQ(store.GetProductByIndex(store.ProductCount() - 1), mine);
}

TEST_F(StoreTest, AnErrorWithoutAProductHandsTheListenerNoResult) {
    auto listener = std::make_shared<RecordingListener>();
    billing::BillingImpl* impl = billing::BillingImpl::GetInstance();
    // The callback is built by hand, without Init or a server, so that both forms of the error can
    // be sent straight to the listener.
    billing::BillingCallback callback(*impl, listener, nullptr);
    // Without a product id the listener receives a null result and must check before reading it;
    // with an id, as in the next call, the result names that product.
    callback.PurchaseError(PurchaseErrorCode::RestoreUnFinished, std::nullopt);
    callback.PurchaseError(PurchaseErrorCode::NoNetwork, std::string("com.m3.gems6"));
    ASSERT_EQ(listener->completes.size(), 2u);
    EXPECT_EQ(listener->completes[0].result, nullptr);
    ASSERT_NE(listener->completes[1].result, nullptr);
    EXPECT_EQ(listener->completes[1].result->productionID, "com.m3.gems6");
    // The official channel has no restores.
    EXPECT_THROW(impl->RestoreAllPurchases(), billing::StoreError);
    EXPECT_THROW(impl->RestorePurchase("com.m3.gems6"), billing::StoreError);
}

TEST_F(StoreTest, TheLuaHostsEndDisposesTheStore) {
    billing::AddStoreBindings();
    lua_->run(kInitScript);
    lua_->run("store:Init(params, listener)");
    // Makes sure the store is live first, so that the final check shows a change made by the
    // host's end and not a store that never started.
    ASSERT_TRUE(billing::Store::IsInitialized());
    auto* host = platform::GameObject::Create("LuaHost");
    host->AddComponent<LuaMananger>();
    // The test never calls Dispose itself. The frame stepped after Destroy lets the host's
    // teardown run before the store is checked.
    platform::Object::Destroy(host);
    Step();
    EXPECT_FALSE(billing::Store::IsInitialized());
}

}  // namespace
