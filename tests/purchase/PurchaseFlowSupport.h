/*
 * Takes the billing component from its parameters to recorded results, inside a game run whose
 * store and saved orders share one temporary folder. The base fixture starts the server and the
 * run, then the store is added to that run's engine. StartBilling waits for the ready call, after
 * which tests pump frames and read the listener, the store or the saved purchase data.
 */
#pragma once
// A game run that buys: the billing component on "GameBase" over the desktop store stand-in,
// set up against the development order server, with a listener that records what the game
// hears.

#include <memory>
#include <tuple>
#include <vector>

#include "platform/device/DesktopStoreBilling.h"
#include "purchase/PurchaseTestSupport.h"
#include "purchase/orders/PurchaseData.h"
#include "purchase/store/BillingImpl.h"

namespace purchasetest {

using brivane::common::iap::OrderResultData;
using brivane::common::iap::PurchaseErrorCode;

struct RecordingListener : billing::IPurchaseListener {
    struct Complete {
        bool success;
        PurchaseErrorCode code;
        std::shared_ptr<OrderResultData> result;
    };
    void OnPurchaseReady() override { ++ready; }
    void OnPurchaseComplete(bool isSuccess, PurchaseErrorCode errorCode, std::shared_ptr<OrderResultData> result) override {
        completes.push_back({isSuccess, errorCode, std::move(result)});
    }
    void OnPurchaseWaiting(bool iswait) override { waits.push_back(iswait); }
    int Rewards() const {
        int count = 0;
        for (const auto& complete : completes) count += complete.success ? 1 : 0;
        return count;
    }

    int ready = 0;
    std::vector<Complete> completes;
    std::vector<bool> waits;
};

class PurchaseFlowTest : public PurchaseTest {
protected:
    static constexpr const char* UserId = "user-7f3a";
    // A step lasts one second and a tick runs one at most, so the 0.1 s left over by each tick
    // never makes a second step in the same tick.
    static constexpr float Dt = 1.1f;  // every tick of the facade is one of its steps

    void SetUp() override {
        PurchaseTest::SetUp();
        InstallStore();
    }
    void InstallStore() {
        store_ = std::make_shared<platform::DesktopStoreBilling>(DataDir());
        run_->app().engine().addService<platform::StoreBilling>(store_);
    }
    // The store is a service of the engine that Restart destroys, so the new engine gets a new
    // store object over the same folder.
    void RestartGame() {
        Restart();
        InstallStore();
    }

    billing::BillingInitParams Params() const {
        billing::BillingInitParams params;
        params.version = 3;
        params.urlGetShopInfo = Url("get_shop_info");
        params.urlGenOrder = Url("generate_gorder_id");
        params.urlVerifyOrder = Url("verify_gorder_id");
        params.urlFinishOrder = Url("gorder_patch");
        params.GetUserId = [] { return std::string(UserId); };
        params.GetLevelCount = [] { return 12; };
        return params;
    }

    // The billing component set up, with the store ready.
    billing::BillingImpl& StartBilling(std::shared_ptr<RecordingListener> listener = nullptr) {
        // A listener passed in must not have heard ready yet: with its count already above zero,
        // the wait below ends before this Init has finished.
        listener_ = listener ? std::move(listener) : std::make_shared<RecordingListener>();
        billing::BillingImpl* impl = billing::BillingImpl::GetInstance();
        impl->Init(Params(), listener_, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return listener_->ready > 0; }, Dt));
        return *impl;
    }

    // Always returns false, since the condition never holds. Two frames go to each step, leaving
    // time for replies: PumpSteps(5) runs 10 frames, or 11 s of game time.
    bool PumpSteps(int steps) { return PumpUntil([] { return false; }, Dt, 2 * steps); }

    static std::shared_ptr<brivane::common::iap::PurchaseData> File() {
        return brivane::common::iap::PurchaseData::Load();
    }
    static std::size_t PendingCount() {
        auto data = File();
        // Data without a list counts as nothing pending.
        return data->supplementList ? data->supplementList->size() : 0;
    }

    std::shared_ptr<platform::DesktopStoreBilling> store_;
    std::shared_ptr<RecordingListener> listener_;
};

}  // namespace purchasetest
