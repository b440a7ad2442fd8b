// The catalogue: display prices, the fallback chain before the server's catalogue arrives, the
// retry of a failed fetch, and subscription order ids.

#include <fstream>

#include <gmock/gmock.h>

#include "app/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "purchase/FacadeSupport.h"
#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/catalogue/PriceText.h"
#include "purchase/channels/DefaultPurchaseHandler.h"
#include "purchase/channels/PelkoPurchaseHandler.h"
#include "purchase/net/NetworkManager.h"

namespace {

using namespace purchasetest;
namespace iap = brivane::common::iap;
using iap::PriceTypes;

TEST(PriceTextTest, AmountsAreRoundedFromTheExactValueWithGroupSeparators) {
    struct Case {
        double value;
        const char* text;
    };
    // The stored binary value decides, not the decimal one written here. 0.125 is stored exactly,
    // so it is a true tie and goes up to 0.13, while 1.005 is stored slightly below itself and
    // gives 1.00. 999.995 lies slightly above and carries into a new group, 1,000.00. -0.004
    // rounds to zero and must lose its minus sign.
    for (const Case& c : {Case{6, "6.00"}, Case{0.125, "0.13"}, Case{1.005, "1.00"}, Case{2.675, "2.67"},
                          Case{0.995, "0.99"}, Case{999.995, "1,000.00"}, Case{1234.5, "1,234.50"},
                          Case{1e6, "1,000,000.00"}, Case{-0.004, "0.00"}, Case{-12.345, "-12.35"}, Case{0.29, "0.29"}})
        EXPECT_EQ(iap::PriceText::Amount(c.value), c.text) << c.value;
    EXPECT_EQ(iap::PriceText::Format("CNY", 6), "CNY 6.00");
}

// A store-less handler that ships a default catalogue of its own.
class ShippedCatalogueHandler : public iap::DefaultPurchaseHandler {
public:
    // Has the same shape as a server reply, with an identifier the server's sample lacks, so a
    // test can tell which source was shown.
    std::optional<std::string> GetDefaultProductionJson() override {
        return R"({"status":0,"info":[{"name":"shipped","identifier":"shipped.item","price_cn":3,"price_tag_cn":"CNY"}]})";
    }
};

class CatalogueTest : public FacadeTest {
protected:
    std::vector<std::string> Identifiers() {
        std::vector<std::string> ids;
        // Keeps the catalogue's order and its duplicates. The list is dereferenced unchecked, so
        // GetProductions has to give an empty list, not null, when there is no catalogue.
        for (const auto& product : *facade_->GetProductions()) ids.push_back(product->identifier);
        return ids;
    }
};

TEST_F(CatalogueTest, BeforeTheServerAnswersTheCacheThenTheShippedCatalogueThenNothingIsShown) {
    Install<iap::DefaultPurchaseHandler>();
    reachable_ = false;  // the fetch is refused: no server catalogue in this run
    SetUpFacade();
    EXPECT_TRUE(Identifiers().empty());

    // Each restart keeps the data folder, so what one run caches is there for the next. The runs
    // therefore build on each other and cannot be reordered.
    RestartGame();
    Install<ShippedCatalogueHandler>();
    SetUpFacade();
    EXPECT_THAT(Identifiers(), ::testing::ElementsAre("shipped.item"));

    RestartGame();
    Install<ShippedCatalogueHandler>();
    reachable_ = true;
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->lists > 0; }));  // the server's, cached

    RestartGame();
    Install<ShippedCatalogueHandler>();
    reachable_ = false;
    SetUpFacade();
    // The shipped catalogue is available here too, so the server's products show that the cache is
    // preferred. The repeated identifier is in the server's own list and is not merged.
    EXPECT_THAT(Identifiers(), ::testing::ElementsAre("com.m3.gems6", "com.m3.monthcard", "com.m3.gems68", "com.m3.gems68"));

    // An unreadable cache falls through to the shipped catalogue.
    RestartGame();
    // Written after the restart, because the preference store belongs to the new run, and before
    // set-up, so that the facade finds the broken text. The network is still refused, as
    // reachable_ keeps its value over restarts.
    PlayerPrefs::Store()->SetString(iap::IAPProductionAspect::TMP_PRODUCTION_KEY, "{broken");
    Install<ShippedCatalogueHandler>();
    SetUpFacade();
    EXPECT_THAT(Identifiers(), ::testing::ElementsAre("shipped.item"));
}

TEST_F(CatalogueTest, PricesComeFromTheCatalogueWhenTheStoreHasNoneAndTheFirstOfAnIdentifierWins) {
    Install<iap::DefaultPurchaseHandler>();  // initialised, answers blank prices
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->lists > 0; }));
    EXPECT_EQ(facade_->GetProductionPrice(std::string("com.m3.gems6"), PriceTypes::CNY), "CNY 6.00");
    EXPECT_EQ(facade_->GetProductionPrice(std::string("com.m3.gems6"), PriceTypes::USD), "USD 0.99");
    // The catalogue holds this identifier twice; 68 is the price of the first entry.
    EXPECT_EQ(facade_->GetProductionServerPrice("com.m3.gems68", PriceTypes::CNY), 68.0);
    // An unknown or absent identifier gives no text at all, whereas the numeric price further down
    // falls back to zero.
    EXPECT_EQ(facade_->GetProductionPrice(std::string("unknown"), PriceTypes::CNY), std::nullopt);
    EXPECT_EQ(facade_->GetProductionPrice(std::nullopt, PriceTypes::CNY), std::nullopt);
    EXPECT_EQ(facade_->GetProductionServerPrice("unknown", PriceTypes::CNY), 0.0);
}

TEST_F(CatalogueTest, AFailedFetchOrOneWithoutAListGoesOutAgainAtTheThirtyFirstStep) {
    Install<iap::DefaultPurchaseHandler>();
    // Queued behaviours are used up in order, one per call, so the third fetch gets the server's
    // normal reply.
    server_->QueueBehaviour("get_shop_info", {500, std::nullopt, 0});
    server_->QueueBehaviour("get_shop_info", {200, 0, 0});  // status 0, but no product list
    SetUpFacade();
    // Waits with PumpUntil and not Drive, which would tick the facade and use up steps of the
    // retry countdown before the counting starts.
    ASSERT_TRUE(PumpUntil([] { return iap::NetworkManager::Instance()->IsIdle(); }));
    auto step = [&] {
        facade_->Update(Dt);
        Step(1, Dt);  // game time goes on with the steps
        // Lets a fetch sent by this step finish before the next one, so the countdown restarts at
        // a known step.
        PumpUntil([] { return iap::NetworkManager::Instance()->IsIdle(); });
    };
    // After 30 steps the count is still 1, and the 31st makes it 2. The second round does the same
    // from there, reaching 3 at step 62 overall.
    for (int fetch = 1; fetch <= 2; ++fetch) {
        for (int i = 0; i < 30; ++i) step();
        EXPECT_EQ(server_->CallCount("get_shop_info"), fetch);
        step();
        EXPECT_EQ(server_->CallCount("get_shop_info"), fetch + 1);
    }
    EXPECT_TRUE(facade_->productionAspect->HasProductionData());
    // Only the third reply carried products, so the two before it must not have told the game of a
    // list.
    EXPECT_EQ(recorder_->lists, 1);
}

TEST_F(CatalogueTest, AVerifiedSubscriptionKeepsItsOrderIdAcrossRuns) {
    Install<iap::PelkoPurchaseHandler>();
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    facade_->StartPurchase("com.m3.monthcard", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Drive([&] { return !recorder_->successes.empty(); }));
    EXPECT_EQ(recorder_->successes[0]->subscriptionStatus, iap::SubscriptionStatus::SUBSCRIPTION_PURCHASED);
    EXPECT_EQ(facade_->GetSubsProductionOrderID(std::string("com.m3.monthcard")), "SUB-SO-1");

    RestartGame();
    Install<iap::PelkoPurchaseHandler>();
    SetUpFacade();
    // Asked straight after set-up, before any tick or frame, so the id can only come from what the
    // earlier run saved.
    EXPECT_EQ(facade_->GetSubsProductionOrderID(std::string("com.m3.monthcard")), "SUB-SO-1");
    // A product that is no subscription has no such id.
    EXPECT_EQ(facade_->GetSubsProductionOrderID(std::string("com.m3.gems6")), std::nullopt);
}

}  // namespace

namespace {

TEST(ShippedCatalogueTest, EveryShippedCatalogueReadsAsACatalogueReply) {
    for (const char* name : {"IAPConfig/defaultProductionData_pelko", "IAPConfig/defaultProductionData_gp",
                             "IAPConfig/defaultProductionData_amazon", "ShopInfoOfficial"}) {
        std::ifstream in(std::string(M3_RES_DIR) + "/json/" + name + ".json");
        // A file that cannot be opened reads as empty text, so the checks that follow also cover a
        // missing catalogue.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto parsed = iap::JsonHelper::DeserializeObject(text);
        // The parsed value and the list are dereferenced next, so these two checks end the test,
        // while the later ones let the remaining catalogues be read.
        ASSERT_TRUE(parsed) << name;
        iap::GetShopInfoReceiveData reply;
        reply.FromJson(*parsed);
        ASSERT_TRUE(reply.info) << name;
        EXPECT_EQ(reply.info->size(), 4u) << name;
        EXPECT_TRUE(std::any_of(reply.info->begin(), reply.info->end(), [](const auto& p) { return p->Subscription(); }));
    }
}

}  // namespace
