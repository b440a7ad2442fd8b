// The store-channel handlers against the desktop store stand-in: which handler a channel
// gets, what each store answer turns into, and what the official store is asked to charge.

#include <gmock/gmock.h>

#include "purchase/FacadeSupport.h"
#include "purchase/channels/ChannelHandlers.h"
#include "purchase/channels/GPPurchaseHandler.h"
#include "purchase/channels/PelkoPurchaseHandler.h"
#include "purchase/core/IAPPayAspect.h"
#include "purchase/orders/IAPSupplementAspect.h"

namespace {

using namespace purchasetest;
namespace iap = brivane::common::iap;
using Outcome = platform::DesktopStoreBilling::Outcome;

TEST(ChannelChoiceTest, TheFirstMatchingChannelWins) {
    struct Case {
        iap::ChannelFacts facts;
        iap::StoreChannelKind kind;
    };
    for (const Case& c : {Case{{true, true, true}, iap::StoreChannelKind::GooglePlay},
                          Case{{false, true, true}, iap::StoreChannelKind::Amazon},
                          Case{{false, false, true}, iap::StoreChannelKind::Official},
                          Case{{false, false, false}, iap::StoreChannelKind::None}})
        EXPECT_EQ(iap::ChooseStoreChannel(c.facts), c.kind);
    // This build is the official channel's.
    EXPECT_EQ(iap::ChooseStoreChannel(iap::BuildChannelFacts()), iap::StoreChannelKind::Official);
}

class GooglePlayTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        handler_ = Install<iap::GPPurchaseHandler>();
        SetUpFacade();
        ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    }
    void Buy(Outcome outcome) {
        store_->queueOutcome(outcome);
        recorder_->errors.clear();
        recorder_->successes.clear();
        facade_->StartPurchase("com.m3.gems6", std::nullopt, std::nullopt, std::nullopt);
    }
    iap::GPPurchaseHandler* handler_ = nullptr;
};

TEST_F(GooglePlayTest, ProductsAreAskedForAsInAppAndSubscriptionIds) {
    EXPECT_EQ(handler_->InAppProductionIDs(), "com.m3.gems6,com.m3.gems68,com.m3.gems68");
    EXPECT_EQ(handler_->SubsProductionIDs(), "com.m3.monthcard");
    EXPECT_EQ(store_->recorder().count("requestProducts"), 1u);
    auto list = std::make_shared<iap::ProductionInfoList>();
    auto product = std::make_shared<iap::ProductionInfo>();
    product->identifier = "only.inapp";
    list->push_back(product);
    handler_->Init(list);
    EXPECT_EQ(handler_->SubsProductionIDs(), "");  // an empty group is the empty text
}

TEST_F(GooglePlayTest, StoreAnswersBecomeTheGamesResults) {
    struct Case {
        Outcome outcome;
        std::optional<PurchaseErrorCode> code;  // nothing: a reward
        const char* state;                      // what the report says
    };
    for (const Case& c : {Case{Outcome::Success, std::nullopt, "client_acquired"},
                          Case{Outcome::Cancel, PurchaseErrorCode::SDKPayCancel, "client_sdk_cancelled"},
                          Case{Outcome::AlreadyOwned, PurchaseErrorCode::ItemAlreadyOwned, "client_sdk_failed"}}) {
        const int reportsBefore = server_->CallCount("gorder_patch");
        Buy(c.outcome);
        ASSERT_TRUE(Drive([&] { return !recorder_->errors.empty() || !recorder_->successes.empty(); }));
        if (c.code) {
            ASSERT_EQ(recorder_->errors.size(), 1u);
            EXPECT_EQ(recorder_->errors[0].first, *c.code);
        } else {
            EXPECT_EQ(recorder_->successes.size(), 1u);
        }
        ASSERT_TRUE(Drive([&] { return server_->CallCount("gorder_patch") > reportsBefore; }));
        EXPECT_EQ(server_->Calls().back().request["client_status"], c.state);
        EXPECT_FALSE(handler_->HasUnfinishedPurchasing());
    }
    EXPECT_EQ(recorder_->starts, recorder_->ends);
}

TEST_F(GooglePlayTest, ALostPaymentMessageIsRecoveredByTheUnfinishedTransactionCheck) {
    Buy(Outcome::LostTransaction);
    // No message comes; the lost-transaction check asks the store in the background.
    ASSERT_TRUE(Drive([&] { return !recorder_->successes.empty(); }));
    EXPECT_TRUE(recorder_->successes[0]->isPatch);
    EXPECT_EQ(store_->unfinishedCount(), 0u);
}

TEST_F(GooglePlayTest, ADisconnectStartsTheRetryCountdownAndTheNextInitConnectsAgain) {
    Buy(Outcome::Disconnect);
    ASSERT_TRUE(Drive([&] { return facade_->payAspect->Timer() == 30; }));
    // The store never answered the payment: it is still in progress there.
    facade_->StartPurchase("com.m3.gems68", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_FALSE(recorder_->errors.empty());
    EXPECT_EQ(recorder_->errors.back().first, PurchaseErrorCode::HasUnfinishedPurchasing);
    // The handler stays initialised, so the countdown's end asks nothing; its next Init
    // connects before it asks for the products.
    const auto setups = store_->recorder().count("setup");
    DriveSteps(31);
    EXPECT_EQ(store_->recorder().count("setup"), setups);
    handler_->Init(nullptr);
    EXPECT_EQ(store_->recorder().count("setup"), setups + 1);
}

TEST_F(FacadeTest, TheOfficialStoreIsAskedForTheAmountInCents) {
    nlohmann::ordered_json catalogue = OrderServer::SampleCatalogue();
    // The later of two products of one identifier is the one sold. 0.29 is stored as 0.28999...:
    // truncating its cents would ask for 28.
    catalogue[3]["price_cn"] = 0.29;
    server_->SetCatalogue(catalogue);
    Install<iap::PelkoPurchaseHandler>();
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    struct Case {
        const char* product;
        const char* amount;
    };
    for (const Case& c : {Case{"com.m3.gems6", "600"}, Case{"com.m3.gems68", "29"}}) {
        recorder_->successes.clear();
        facade_->StartPurchase(c.product, std::nullopt, std::nullopt, std::nullopt);
        ASSERT_TRUE(Drive([&] { return !recorder_->successes.empty(); })) << c.product;
        EXPECT_EQ(store_->lastPaymentProduct(), c.product);
        EXPECT_EQ(store_->lastPaymentAmount(), c.amount);
    }
    // A product the official catalogue lacks fails at once.
    recorder_->errors.clear();
    facade_->StartPurchase("not.in.catalogue", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Drive([&] { return !recorder_->errors.empty(); }));
    EXPECT_EQ(recorder_->errors[0].first, PurchaseErrorCode::ItemNotOwned);
}

TEST_F(FacadeTest, ASuccessForAnotherProductLeavesThePurchaseInProgress) {
    auto* handler = Install<iap::PelkoPurchaseHandler>();
    auto list = std::make_shared<iap::ProductionInfoList>();
    list->push_back(std::make_shared<iap::ProductionInfo>());
    list->back()->identifier = "com.m3.gems6";
    handler->Init(list);
    handler->Purchase("com.m3.gems6", std::string("gorder-5"));
    handler->OnPurchaseSuccess(R"({"productionID":"other","sorderId":"SO-x"})");
    EXPECT_TRUE(handler->HasUnfinishedPurchasing());
    handler->OnPurchaseSuccess("not json");  // logged and dropped
    EXPECT_TRUE(handler->HasUnfinishedPurchasing());
}

}  // namespace
