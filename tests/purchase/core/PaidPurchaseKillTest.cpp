// A paid purchase whose process dies at any step between the payment and the order server's
// acknowledgement: the next run rewards it exactly once, and never loses it. The game's wallet
// is a file in the data folder, so a killed run keeps exactly what it had written.

#include <fstream>

#include "purchase/PurchaseFlowSupport.h"

namespace {

using namespace purchasetest;

// The game's side: each reward adds one to a counter on disk, as the game saves what it gives.
struct WalletListener : RecordingListener {
    explicit WalletListener(std::filesystem::path file) : file_(std::move(file)) {}
    void OnPurchaseComplete(bool isSuccess, PurchaseErrorCode errorCode, std::shared_ptr<OrderResultData> result) override {
        if (isSuccess) {
            const int total = Read(file_) + 1;
            std::ofstream(file_, std::ios::trunc) << total;
        }
        RecordingListener::OnPurchaseComplete(isSuccess, errorCode, std::move(result));
    }
    static int Read(const std::filesystem::path& file) {
        int total = 0;
        std::ifstream in(file);
        in >> total;
        return total;
    }
    std::filesystem::path file_;
};

enum class KillPoint {
    AfterPayment,            // the store took the money; its message was never handled
    BeforeServerRecorded,    // verification sent, lost before the order server saw it
    AfterServerRecorded,     // the order server recorded the verification; its answer was lost
    BeforeStoreFinished,     // rewarded and recorded; the store transaction still open
    BeforeAcknowledgement,   // "client_acquired" sent, lost before the server saw it
    AcknowledgementUnheard,  // the server recorded "client_acquired"; its answer was lost
};

class PaidPurchaseKillTest : public PurchaseFlowTest, public ::testing::WithParamInterface<KillPoint> {
protected:
    std::filesystem::path Wallet() const { return DataDir() / "wallet.txt"; }
    std::shared_ptr<WalletListener> NewListener() const { return std::make_shared<WalletListener>(Wallet()); }
    std::filesystem::path Snapshot() const { return DataDir().parent_path() / (DataDir().filename().string() + "-killed"); }

    void TakeSnapshot() {
        if (snapshotTaken_) return;
        snapshotTaken_ = true;
        std::filesystem::copy(DataDir(), Snapshot(), std::filesystem::copy_options::recursive);
    }
    // The process dies: the next one starts on the folder as it was at the snapshot.
    void Kill(const std::function<void()>& afterDeath = {}) {
        RestartGame();
        if (afterDeath) afterDeath();
        std::filesystem::remove_all(DataDir());
        std::filesystem::rename(Snapshot(), DataDir());
        RestartGame();
    }
    bool AllSettled() {
        const auto data = File();
        return store_->unfinishedCount() == 0 && PendingCount() == 0 && data->noticeList->empty() &&
               data->asideNoticeList->empty();
    }

    bool snapshotTaken_ = false;
};

TEST_P(PaidPurchaseKillTest, IsRewardedExactlyOnce) {
    const KillPoint point = GetParam();
    const char* held = point == KillPoint::BeforeServerRecorded || point == KillPoint::AfterServerRecorded
                           ? "verify_gorder_id"
                       : point == KillPoint::BeforeAcknowledgement || point == KillPoint::AcknowledgementUnheard
                           ? "gorder_patch"
                           : nullptr;
    if (held) {
        OrderServer::Behaviour hold;
        hold.hold = true;
        server_->QueueBehaviour(held, hold);
    }
    store_->setCallHook([&](const std::string& method, bool done) {
        if ((point == KillPoint::AfterPayment && method == "startPurchase" && done) ||
            (point == KillPoint::BeforeStoreFinished && method == "consume" && !done))
            TakeSnapshot();
    });
    StartBilling(NewListener()).StartPurchase("com.m3.gems6", {});
    ASSERT_TRUE(PumpUntil([&] {
        if (held && server_->HeldCount() > 0) TakeSnapshot();
        return snapshotTaken_;
    }, Dt));
    store_->setCallHook({});
    Kill([&] {
        if (held) server_->Release(point == KillPoint::AfterServerRecorded || point == KillPoint::AcknowledgementUnheard);
    });

    StartBilling(NewListener());
    ASSERT_TRUE(PumpUntil([&] { return AllSettled(); }, Dt)) << "unfinished " << store_->unfinishedCount()
                                                              << ", pending " << PendingCount() << ", file " << File()->ToJson().dump();
    PumpSteps(70);  // past the next checks for lost transactions and pending orders
    EXPECT_EQ(WalletListener::Read(Wallet()), 1);
    EXPECT_TRUE(AllSettled());

    // A later run finds nothing more to reward.
    RestartGame();
    StartBilling(NewListener());
    PumpSteps(70);
    EXPECT_EQ(WalletListener::Read(Wallet()), 1);
}

std::string KillPointName(const ::testing::TestParamInfo<KillPoint>& info) {
    static const char* const names[] = {"AfterPayment",        "BeforeServerRecorded",  "AfterServerRecorded",
                                        "BeforeStoreFinished", "BeforeAcknowledgement", "AcknowledgementUnheard"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PaidPurchaseKillTest,
                         ::testing::Values(KillPoint::AfterPayment, KillPoint::BeforeServerRecorded,
                                           KillPoint::AfterServerRecorded, KillPoint::BeforeStoreFinished,
                                           KillPoint::BeforeAcknowledgement, KillPoint::AcknowledgementUnheard),
                         KillPointName);

}  // namespace
