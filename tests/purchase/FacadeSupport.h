/*
 * Runs a purchase facade inside a test game and collects what it reports. A test installs a store
 * handler, calls SetUpFacade and then uses Drive, because frames pumped by the base fixture do not
 * tick the facade. The recorder stays across restarts, so its counts add up over all runs of one
 * test.
 */
#pragma once
// The purchase facade driven directly, with a chosen store handler on "GameBase" over the
// desktop store stand-in, and a recorder of everything the facade tells the game.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/PurchaseFlowSupport.h"
#include "purchase/core/IAP.h"
#include "purchase/core/PurshcaseSdkHandler.h"
#include "purchase/store/LocalData.h"

namespace purchasetest {

struct FacadeRecorder : brivane::common::iap::IPurchaseCallback, brivane::common::iap::IWaittingCallback {
    void ProductionListReady(const std::shared_ptr<brivane::common::iap::ProductionInfoList>&) override { ++lists; }
    void PurchaseInitReady() override { ++initReady; }
    void PurchaseError(PurchaseErrorCode code, const std::optional<std::string>& productionID) override {
        errors.emplace_back(code, productionID);
    }
    void PurchaseSuccess(std::shared_ptr<OrderResultData> result) override { successes.push_back(std::move(result)); }
    void StartWaitting() override { ++starts; }
    void EndWaitting() override { ++ends; }

    int lists = 0, initReady = 0, starts = 0, ends = 0;
    std::vector<std::pair<PurchaseErrorCode, std::optional<std::string>>> errors;
    std::vector<std::shared_ptr<OrderResultData>> successes;
};

class FacadeTest : public PurchaseFlowTest {
protected:
    template <typename Handler>
    Handler* Install() {
        // The object belongs to the current run, so a restarted game needs a new Install before
        // the next SetUpFacade.
        auto* object = platform::GameObject::Create("GameBase");
        Handler* handler = object->AddComponent<Handler>();
        brivane::common::iap::PurchaseSDK::Instance().Setup(handler);
        return handler;
    }
    void SetUpFacade(const std::string& user = UserId) {
        user_ = user;
        facade_ = std::make_unique<brivane::common::iap::IAP>();
        facade_->SetPurchaseCallback(recorder_);
        facade_->SetWaittingCallback(recorder_);
        // The lambda reads user_ when called, so a test can switch players after set-up by
        // assigning it.
        auto local = std::make_shared<billing::LocalData>([this] { return user_; }, [] { return 4; });
        facade_->Setup(2, local, Url("get_shop_info"), Url("generate_gorder_id"), Url("verify_gorder_id"),
                       Url("gorder_patch"));
    }
    // Frames with the facade ticked on each; Dt makes every tick one step.
    bool Drive(const std::function<bool()>& done, int maxFrames = 3000) {
        // Checking before the tick saves a tick when the result is already there. A condition that
        // never holds gets maxFrames + 1 ticks, as PumpUntil evaluates it once more after its last
        // frame.
        return PumpUntil([&] {
            if (done()) return true;
            facade_->Update(Dt);
            return done();
        }, Dt, maxFrames);
    }
    void DriveSteps(int steps) {
        Drive([] { return false; }, steps);
    }
    void TearDown() override {
        // The facade goes before the run and the order server it talks to.
        facade_.reset();
        PurchaseFlowTest::TearDown();
    }

    std::string user_;
    std::shared_ptr<FacadeRecorder> recorder_ = std::make_shared<FacadeRecorder>();
    std::unique_ptr<brivane::common::iap::IAP> facade_;
};

}  // namespace purchasetest
