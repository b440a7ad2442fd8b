// The facade's stages driven directly: the tick, the waits the game sees, and the checks that
// stop a second purchase of a product still being verified.

#include <gmock/gmock.h>

#include "purchase/FacadeSupport.h"
#include "purchase/channels/DefaultPurchaseHandler.h"
#include "purchase/channels/PelkoPurchaseHandler.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/orders/IAPOrderPatchAspect.h"
#include "purchase/orders/IAPVerifyGorderIDAspect.h"

namespace {

using namespace purchasetest;
namespace iap = brivane::common::iap;

TEST_F(FacadeTest, OverlappingWaitsGiveOneStartAndOneEndAndAnEndWithoutStartGivesNone) {
    Install<iap::DefaultPurchaseHandler>();
    SetUpFacade();
    iap::IAPWaittingAspect& waits = *facade_->waittingAspect;
    waits.StartWaitPay();
    waits.StartWaitRestore();
    waits.StartWaitNetwork();
    waits.EndWaitPay();
    waits.EndWaitNetwork();
    EXPECT_EQ(recorder_->starts, 1);
    EXPECT_EQ(recorder_->ends, 0);
    waits.EndWaitRestore();
    EXPECT_EQ(recorder_->ends, 1);
    // A second end of a wait that is over would tell the game a wait ended that never began.
    waits.EndWaitPay();
    waits.EndWaitRestore();
    EXPECT_EQ(recorder_->ends, 1);
}

TEST_F(FacadeTest, ATickOfTwoAndAHalfSecondsRunsOneStepAndCarriesTheRest) {
    Install<iap::DefaultPurchaseHandler>();
    SetUpFacade();
    // The catalogue was asked for during set-up; it is awaited without ticking the facade, so
    // nothing is carried into the ticks below (every tick of Dt leaves 0.1 s behind, and how many
    // the reply takes depends on how fast the loopback server answers).
    ASSERT_TRUE(PumpUntil([&] { return recorder_->lists > 0; }));
    // The order-report stage sends one report per step once the catalogue is there: count the
    // steps by the reports that go out.
    iap::IAPOrderPatchAspect& reports = *facade_->orderPatchAspect;
    for (const char* order : {"gorder-a", "gorder-b", "gorder-c"})
        reports.AddNoticeInfo(std::string(order), std::string("SO"), "client_acquired");
    auto reportsLeft = [&](std::size_t count) { return PumpUntil([&] { return reports.Notices().size() == count; }); };
    facade_->Update(2.5f);
    ASSERT_TRUE(reportsLeft(2));
    facade_->Update(0.0f);  // 1.5 s were carried over: one more step
    ASSERT_TRUE(reportsLeft(1));
    facade_->Update(0.0f);  // 0.5 s left: no step
    PumpUntil([] { return false; }, Dt, 20);
    EXPECT_EQ(reports.Notices().size(), 1u);
}

TEST_F(FacadeTest, AProductStillBeingVerifiedCannotBeBoughtAgain) {
    Install<iap::PelkoPurchaseHandler>();
    server_->SetBehaviour("verify_gorder_id", {200, 7, 0});  // no verdict: the order stays
    SetUpFacade("player-a");
    ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    facade_->StartPurchase("com.m3.gems6", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Drive([&] { return !recorder_->errors.empty(); }));
    ASSERT_EQ(recorder_->errors[0].first, PurchaseErrorCode::Timeout);
    struct Case {
        const char* user;
        PurchaseErrorCode code;
    };
    for (const Case& c : {Case{"player-a", PurchaseErrorCode::NeedPatchWithDiffUser}, Case{"player-b", PurchaseErrorCode::NeedPatch}}) {
        user_ = c.user;
        recorder_->errors.clear();
        facade_->StartPurchase("com.m3.gems6", std::nullopt, std::nullopt, std::nullopt);
        ASSERT_EQ(recorder_->errors.size(), 1u) << c.user;
        EXPECT_EQ(recorder_->errors[0].first, c.code) << c.user;
    }
    EXPECT_EQ(server_->CallCount("generate_gorder_id"), 1);
}

TEST_F(FacadeTest, TheStorelessHandlerFailsEveryPurchaseAsAStoreError) {
    Install<iap::DefaultPurchaseHandler>();
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    facade_->StartPurchase("com.m3.gems6", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Drive([&] { return !recorder_->errors.empty(); }));
    // "Canceled" is not the store's "Cancelled": a failure, not a cancel.
    EXPECT_EQ(recorder_->errors[0].first, PurchaseErrorCode::SDKPayError);
    ASSERT_TRUE(Drive([&] { return server_->CallCount("gorder_patch") > 0; }));
    EXPECT_EQ(server_->Calls().back().request["client_status"], "client_sdk_failed");
    EXPECT_EQ(recorder_->starts, 1);
    EXPECT_EQ(recorder_->ends, 1);
}

TEST_F(FacadeTest, OneStoreOrderIsQueuedForVerificationOnce) {
    Install<iap::DefaultPurchaseHandler>();
    SetUpFacade();
    auto order = std::make_shared<iap::SupplementInfo>();
    order->sorder_id = "SO-z";
    auto again = std::make_shared<iap::SupplementInfo>(*order);
    iap::IAPVerifyGorderIDAspect& verify = *facade_->verifyGorderIDAspect;
    verify.RequestVerifyGorderID(order, false, false);
    verify.RequestVerifyGorderID(again, false, false);
    verify.RequestVerifyGorderIDByPatch(again);
    EXPECT_EQ(verify.QueuedCount(), 1u);
    // Orders without a store order id are not told apart.
    verify.RequestVerifyGorderIDByPatch(std::make_shared<iap::SupplementInfo>());
    verify.RequestVerifyGorderIDByPatch(std::make_shared<iap::SupplementInfo>());
    EXPECT_EQ(verify.QueuedCount(), 3u);
}

TEST_F(FacadeTest, ASecondRestoreWhileOneRunsIsRefusedAndChangesNoWait) {
    auto* handler = Install<iap::DefaultPurchaseHandler>();
    SetUpFacade();
    ASSERT_TRUE(Drive([&] { return recorder_->initReady > 0; }));
    facade_->RestoreAll();
    facade_->RestoreAll();
    ASSERT_EQ(recorder_->errors.size(), 1u);
    EXPECT_EQ(recorder_->errors[0].first, PurchaseErrorCode::RestoreUnFinished);
    EXPECT_EQ(recorder_->starts, 1);
    EXPECT_EQ(recorder_->ends, 0);
    handler->onRestoreFinish.Invoke(true);
    EXPECT_EQ(recorder_->ends, 1);
}

TEST_F(FacadeTest, BeforeSetUpPurchasesAndRestoresReportNotSetUp) {
    Install<iap::DefaultPurchaseHandler>();
    iap::IAP facade;
    facade.SetPurchaseCallback(recorder_);
    facade.StartPurchase("com.m3.gems6", std::nullopt, std::nullopt, std::nullopt);
    facade.RestoreAll();
    ASSERT_EQ(recorder_->errors.size(), 2u);
    EXPECT_EQ(recorder_->errors[0], std::make_pair(PurchaseErrorCode::DidNotSetuped, std::optional<std::string>("com.m3.gems6")));
    EXPECT_EQ(recorder_->errors[1], std::make_pair(PurchaseErrorCode::DidNotSetuped, std::optional<std::string>()));
}

}  // namespace
