// Whole purchases against the development order server and the desktop store: the road from
// the tap to the reward, what each verdict does, and what survives a killed process.

#include <gmock/gmock.h>

#include "purchase/PurchaseFlowSupport.h"

namespace {

using namespace purchasetest;
using ::testing::ElementsAre;
namespace iap = brivane::common::iap;

// Nothing here calls the later stages directly: StartPurchase only begins the purchase, and the
// order, payment, verification, consume and report all happen while the test pumps.
TEST_F(PurchaseFlowTest, ATapIsOrderedPaidVerifiedAndRewardedOnce) {
    // The second and third callbacks supply what goes out as social_id and social_token, which the
    // request checks below compare with "m-1" and "login-token-1".
    billing::LocalData::SetSocialLogin({[] { return std::string("mobliephone"); }, [] { return std::string("m-1"); },
                                        [] { return std::string("login-token-1"); }});
    billing::BillingImpl& billing = StartBilling();
    billing.StartPurchase("com.m3.gems6", {"from-shop"});
    ASSERT_TRUE(PumpUntil([&] { return !listener_->completes.empty(); }, Dt));
    PumpSteps(4);  // the order report goes out afterwards

    // Counted after the extra steps rather than straight after the wait, so a second completion
    // for the same payment would fail here.
    ASSERT_EQ(listener_->completes.size(), 1u);
    const auto& complete = listener_->completes[0];
    EXPECT_TRUE(complete.success);
    // A success also carries the code Unknown, so the flag and not the code tells a reward from a
    // failure.
    EXPECT_EQ(complete.code, PurchaseErrorCode::Unknown);
    EXPECT_EQ(complete.result->rewards, "gems:60");
    EXPECT_FALSE(complete.result->isPatch);
    EXPECT_EQ(complete.result->productionID, "com.m3.gems6");
    EXPECT_EQ(complete.result->gorder_id, "gorder-1");
    // The receipt is opened with the same configured key the store signs with, and verify gives no
    // value when the signature does not fit. The store order id inside it, "SO-1", must equal the
    // sorder_id sent for verification.
    const auto receipt = platform::StoreReceipt::verify(platform::StoreReceipt::configuredKey(), complete.result->receipt);
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->storeOrderId, "SO-1");
    // The wait is raised once and lifted once; a missing false would leave the game waiting after
    // the reward.
    EXPECT_THAT(listener_->waits, ElementsAre(true, false));

    EXPECT_EQ(store_->lastPaymentAmount(), "600");
    EXPECT_EQ(store_->unfinishedCount(), 0u);  // consumed after the verdict
    EXPECT_EQ(PendingCount(), 0u);
    EXPECT_TRUE(File()->noticeList->empty());

    std::vector<std::string> protocols;
    for (const auto& call : server_->Calls()) protocols.push_back(call.protocol);
    // The exact list also proves that no call was repeated, and the indices below depend on it: 1
    // is the order, 2 the verification, 3 the report.
    EXPECT_THAT(protocols, ElementsAre("get_shop_info", "generate_gorder_id", "verify_gorder_id", "gorder_patch"));
    const auto calls = server_->Calls();
    EXPECT_EQ(calls[1].request["user_id"], UserId);
    EXPECT_EQ(calls[1].request["level"], 12);
    EXPECT_EQ(calls[1].request["opt1"], "from-shop");
    EXPECT_EQ(calls[1].request["api_version"], 3);
    EXPECT_EQ(calls[2].request["sorder_id"], "SO-1");
    EXPECT_EQ(calls[2].request["is_patch"], false);
    EXPECT_EQ(calls[3].request["client_status"], "client_acquired");
    // The account's login token goes with every request that names it.
    EXPECT_EQ(calls[1].request["social_id"], "m-1");
    EXPECT_EQ(calls[1].request["social_token"], "login-token-1");
    // The login is static in LocalData and outlives this test's billing object, so it is cleared
    // to keep it out of later tests' requests.
    billing::LocalData::SetSocialLogin({});

    // Nothing secret or personal reached the log on the way.
    for (const auto& line : log_.texts())
        for (const std::string& secret : {complete.result->receipt, std::string("token-1"), std::string("signature-1"),
                                          std::string("SO-1"), std::string("gorder-1"), std::string(UserId),
                                          std::string("store-user"), std::string("login-token-1")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// One game run goes through all the cases, so orders kept by earlier cases are still there during
// later ones. Each case therefore buys its own product and looks only at that product's state.
TEST_F(PurchaseFlowTest, EachVerdictTellsTheGameAndEndsOrKeepsTheOrder) {
    struct Case {
        int http;
        // Without a value no status is forced on the reply, and the HTTP code alone makes the
        // case.
        std::optional<int32_t> status;
        PurchaseErrorCode code;
        bool kept;      // the order stays for a later try
        bool finished;  // the store transaction was consumed
    };
    // "Kept" and "finished" are separate outcomes. Status 7 keeps the order and leaves the
    // transaction open, status 9 drops the order and consumes the transaction, and status 2 drops
    // the order yet leaves the transaction open.
    const std::vector<Case> cases = {
        {200, 1, PurchaseErrorCode::MissOrderDetail, false, true},
        {200, 9, PurchaseErrorCode::OrderCheckFailed, false, true},
        {200, 12, PurchaseErrorCode::NeedPatchWithDiffUser, false, true},
        {200, 14, PurchaseErrorCode::ProductionReceived, false, true},
        {200, 7, PurchaseErrorCode::Timeout, true, false},
        {200, 2, PurchaseErrorCode::Unknown, false, false},
        // A server error is no verdict: the paid order stays.
        {500, std::nullopt, PurchaseErrorCode::Timeout, true, false},
    };
    // Copies of the first sample product under the names p0 to p6, one for each case.
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto product = OrderServer::SampleCatalogue()[0];
        product["identifier"] = "p" + std::to_string(i);
        product["name"] = "product " + std::to_string(i);
        catalogue.push_back(product);
    }
    server_->SetCatalogue(catalogue);
    billing::BillingImpl& billing = StartBilling();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string product = "p" + std::to_string(i);
        // Standing, so that background checks of earlier kept orders hear the same.
        server_->SetBehaviour("verify_gorder_id", {c.http, c.status, 0});
        // Emptied so that the wait below cannot be met by the completion of the case before.
        listener_->completes.clear();
        billing.StartPurchase(product, {});
        ASSERT_TRUE(PumpUntil([&] { return !listener_->completes.empty(); }, Dt)) << product;
        EXPECT_FALSE(listener_->completes[0].success) << product;
        EXPECT_EQ(listener_->completes[0].code, c.code) << product;
        // Asked for this product alone: while p5 runs, p4 is still unfinished from status 7, so a
        // count over the whole store would say nothing about p5.
        const bool unfinished = store_->call("", "hasUnfinishedTransaction", {product}) == "true";
        EXPECT_EQ(unfinished, !c.finished) << product;
        bool pending = false;
        const auto data = File();
        // Both the product and the state must match; an order left in another state than
        // "Checking" does not count as kept.
        for (const auto& order : *data->supplementList)
            pending = pending || (order->production_id == product && order->client_status == "Checking");
        EXPECT_EQ(pending, c.kept) << product;
    }
}

TEST_F(PurchaseFlowTest, APaidOrderSurvivesAKilledProcessAndIsRewardedOnceAfterRestart) {
    server_->SetBehaviour("verify_gorder_id", {503, std::nullopt, 0});
    StartBilling().StartPurchase("com.m3.gems6", {});
    // Paid at the store, on disk as "Checking", and the order server not reached yet.
    ASSERT_TRUE(PumpUntil([&] { return PendingCount() == 1 && server_->CallCount("verify_gorder_id") > 0; }, Dt));
    ASSERT_EQ(File()->supplementList->front()->client_status, "Checking");
    // The copy lies beside the data folder, not in it, so that removing the folder leaves the copy
    // alone and a plain rename can put it in place.
    const auto crashed = DataDir().parent_path() / (DataDir().filename().string() + "-crashed");
    std::filesystem::copy(DataDir(), crashed, std::filesystem::copy_options::recursive);

    // The process dies; the next one starts on the folder as it was at that moment.
    RestartGame();
    // The swap stands between two restarts: the first ends the old run before its folder goes, the
    // second lets the next run begin from the copy. The old folder must go first, as a rename
    // cannot replace a folder that still has content.
    std::filesystem::remove_all(DataDir());
    std::filesystem::rename(crashed, DataDir());
    // The 503 was a standing behaviour; the empty one lifts it, or the new run could not get its
    // verdict either.
    server_->SetBehaviour("verify_gorder_id", {});
    RestartGame();
    StartBilling();
    ASSERT_TRUE(PumpUntil([&] { return listener_->Rewards() > 0; }, Dt));
    PumpSteps(25);  // later steps, the lost-transaction check among them
    ASSERT_EQ(listener_->completes.size(), 1u);
    // The reward comes from the order found on disk and not from a tap in this run, which isPatch
    // tells the game.
    EXPECT_TRUE(listener_->completes[0].result->isPatch);
    EXPECT_EQ(listener_->completes[0].result->rewards, "gems:60");
    EXPECT_EQ(PendingCount(), 0u);
    EXPECT_EQ(store_->unfinishedCount(), 0u);

    RestartGame();
    StartBilling();
    PumpSteps(25);
    // The count starts again with the new run, so zero means this third run gave nothing on top of
    // the earlier reward.
    EXPECT_EQ(listener_->Rewards(), 0);
}

// "Created" means that no store order id was ever written down, so there is nothing to verify. The
// next run reports the order as failed instead of asking for a reward.
TEST_F(PurchaseFlowTest, AnOrderLeftCreatedByACrashIsReportedAsFailedAfterRestart) {
    // The store drops its connection instead of answering the payment.
    store_->queueOutcome(platform::DesktopStoreBilling::Outcome::Disconnect);
    StartBilling().StartPurchase("com.m3.gems6", {});
    ASSERT_TRUE(PumpUntil([&] { return PendingCount() == 1; }, Dt));
    ASSERT_EQ(File()->supplementList->front()->client_status, "Created");

    RestartGame();
    StartBilling();
    ASSERT_TRUE(PumpUntil([&] { return server_->CallCount("gorder_patch") > 0; }, Dt));
    // This is the test's own copy of the call list, so the reference taken from its end stays
    // valid while the server records more. The wait stopped at the first gorder_patch, which makes
    // the last call the report.
    const auto calls = server_->Calls();
    const auto& report = calls.back().request;
    EXPECT_EQ(report["gorder_id"], "gorder-1");
    EXPECT_EQ(report["client_status"], "client_sdk_failed");
    EXPECT_EQ(report["sdk_failed_code"], "no_sorderID");
    // The report's answer has to come back before the order and its notice can leave the file.
    PumpSteps(3);
    EXPECT_EQ(PendingCount(), 0u);
    EXPECT_TRUE(File()->noticeList->empty());
    EXPECT_EQ(listener_->completes.size(), 0u);
}

// Unlike the killed runs, this one has no restart: the same run must notice the open store
// transaction by itself.
TEST_F(PurchaseFlowTest, APaymentWhoseMessageWasLostIsFoundAndRewardedInTheBackground) {
    store_->queueOutcome(platform::DesktopStoreBilling::Outcome::LostTransaction);
    billing::BillingImpl& billing = StartBilling();
    billing.StartPurchase("com.m3.gems6", {});
    ASSERT_TRUE(PumpUntil([&] { return listener_->Rewards() > 0; }, Dt));
    // The last completion is read, so one without a reward before it would not matter.
    EXPECT_TRUE(listener_->completes.back().result->isPatch);
    EXPECT_EQ(store_->unfinishedCount(), 0u);
    EXPECT_EQ(server_->CallCount("verify_gorder_id"), 1);
}

}  // namespace

namespace {

using namespace purchasetest;

TEST_F(PurchaseFlowTest, PaidOrdersWrittenIntoThePurchaseFileAreNotRewardedAgain) {
    StartBilling().StartPurchase("com.m3.gems6", {});
    // Waiting for the notice list to empty means the server has heard "client_acquired". Until
    // then it would repeat the awards for SO-1, and the copies below could be paid.
    ASSERT_TRUE(PumpUntil([&] { return listener_->Rewards() > 0 && File()->noticeList->empty(); }, Dt));
    const std::string receipt = listener_->completes[0].result->receipt;

    // The game ends; the player copies the paid order under other order ids and another store
    // order id.
    RestartGame();
    // The file is changed after the old run has ended and before the next begins, so the new run
    // reads the added orders as its own.
    auto data = File();
    data->supplementList = std::make_shared<brivane::common::iap::SupplementList>();
    // The first two copies name SO-1, which is already acquired; the third names SO-2, which does
    // not fit the receipt signed for SO-1. The missing order id covers an order known only by its
    // store id.
    for (const auto& [gorder, sorder] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"gorder-50", "SO-1"}, {std::nullopt, "SO-1"}, {"gorder-51", "SO-2"}}) {
        auto order = std::make_shared<brivane::common::iap::SupplementInfo>();
        order->user_id = UserId;
        // "Checking" marks the order as paid, so the next run sends it for verification; "Created"
        // would only be reported as failed.
        order->client_status = "Checking";
        order->gorder_id = gorder;
        order->sorder_id = sorder;
        order->production_id = "com.m3.gems6";
        order->receipt = receipt;
        data->supplementList->push_back(order);
    }
    data->Save();
    StartBilling();
    ASSERT_TRUE(PumpUntil([&] { return PendingCount() == 0; }, Dt));
    EXPECT_EQ(listener_->Rewards(), 0);
    // One verification for the real purchase and one for each of the three copies: they were
    // refused by the server, not skipped by the client.
    EXPECT_EQ(server_->CallCount("verify_gorder_id"), 4);
}

}  // namespace
