/*
 * Stands between the store handler's events and the order stages. It starts the store, retries
 * after a failure and holds a purchase made too early; results become orders to be verified or
 * errors for the game. A restore runs beside this with its own record, which ends when the store
 * has finished listing and every listed order has been answered. The countdowns move only in
 * UpdateBySec.
 */
#include "purchase/core/IAPPayAspect.h"

#include "app/root/Log.h"
#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/core/IAP.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/orders/IAPSupplementAspect.h"
#include "purchase/orders/IAPVerifyGorderIDAspect.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

void IAPPayAspect::Start() {
    m_timer = -1;
    // Removes earlier delegates while the members still hold them; once they are overwritten
    // below, the old ones could no longer be removed.
    Destroy();
    PurshcaseSdkHandler* handler = IAP::Handler();
    if (!handler) return;
    m_success = MakeDelegate<void(const Transaction&)>([this](const Transaction& t) { OnPurchaseSuccess(t); });
    m_fail = MakeDelegate<void(const Transaction&)>([this](const Transaction& t) { OnPurchaseFail(t); });
    m_initialized = MakeDelegate<void(bool)>([this](bool ok) { OnInitialized(ok); });
    m_disconnect = MakeDelegate<void()>([this] { OnDisconnect(); });
    m_restore = MakeDelegate<void(const Transaction&)>([this](const Transaction& t) { OnRestore(t); });
    m_restoreFinish = MakeDelegate<void(bool)>([this](bool ok) { OnRestoreFinish(ok); });
    handler->onPurchaseSuccess.Add(m_success);
    handler->onPurchaseFail.Add(m_fail);
    handler->onInitialized.Add(m_initialized);
    handler->onDisconnect.Add(m_disconnect);
    handler->onRestore.Add(m_restore);
    handler->onRestoreFinish.Add(m_restoreFinish);
    m_subscribed = platform::ObjectRef<PurshcaseSdkHandler>(handler);
}

void IAPPayAspect::Destroy() {
    PurshcaseSdkHandler* handler = m_subscribed.Get();
    // Forgetting the handler here makes a second call harmless, as when Destroy of the facade is
    // followed by its destructor.
    m_subscribed.Reset();
    if (!handler) return;
    handler->onPurchaseSuccess.Remove(m_success);
    handler->onPurchaseFail.Remove(m_fail);
    handler->onInitialized.Remove(m_initialized);
    handler->onDisconnect.Remove(m_disconnect);
    handler->onRestore.Remove(m_restore);
    handler->onRestoreFinish.Remove(m_restoreFinish);
}

void IAPPayAspect::FailHanging(const std::optional<std::string>& productionID) {
    m_iap.PurchaseError(PurchaseErrorCode::SDKInitFail, productionID);
    m_iap.waittingAspect->EndWaitPay();
    m_hangingPurchaseData.reset();
}

void IAPPayAspect::UpdateBySec() {
    // Zero and below mean no retry is waiting. From 30 the store init is repeated on the thirtieth
    // step, unless the handler has become ready by then.
    if (m_timer > 0) {
        --m_timer;
        PurshcaseSdkHandler* handler = IAP::Handler();
        if (m_timer == 0 && !(handler && handler->IsInitialized())) Init(m_iap.productionAspect->ProductionList());
    }
    if (m_hangingPurchaseData && m_hangingPurchaseData->timeout > 0) {
        // A purchase held with a timeout of 10 fails on the tenth step.
        m_hangingPurchaseData->timeout -= 1;
        if (m_hangingPurchaseData->timeout <= 0) FailHanging(m_hangingPurchaseData->productionID);
    }
}

void IAPPayAspect::Init(const std::shared_ptr<ProductionInfoList>& list) {
    if (PurshcaseSdkHandler* handler = IAP::Handler()) handler->Init(list);
    IsIniting = true;
    // Moves a countdown that has just reached 0 to -1; one that is still running only loses a
    // step.
    if (m_timer >= 0) --m_timer;
}

// A ready store gets the purchase at once and anything held is dropped. Otherwise init is
// requested, and the purchase is then kept for a later OnInitialized or the timeout.
void IAPPayAspect::Pay(const std::string& productionID, const std::optional<std::string>& gorderID) {
    Log::LogInfo("[IAP] ### Pay " + productionID);
    PurshcaseSdkHandler* handler = IAP::Handler();
    if (handler && handler->IsInitialized()) {
        m_hangingPurchaseData.reset();
        handler->Purchase(productionID, gorderID);
        return;
    }
    Init(m_iap.productionAspect->ProductionList());
    m_hangingPurchaseData = HangingPurchaseData{productionID, gorderID, static_cast<float>(IAPConst::IAP_UNinit_Timeout)};
}

void IAPPayAspect::OnInitialized(bool ok) {
    IsIniting = false;
    if (m_hangingPurchaseData) {
        // Copied because the reset destroys the strings that Purchase takes by reference.
        // Resetting first also keeps a purchase started from within that call from being cleared.
        HangingPurchaseData hanging = *m_hangingPurchaseData;
        if (ok) {
            m_hangingPurchaseData.reset();
            if (PurshcaseSdkHandler* handler = IAP::Handler()) handler->Purchase(hanging.productionID, hanging.gorderID);
        } else {
            FailHanging(hanging.productionID);
        }
    }
    if (ok) {
        if (m_iap.PurchaseCallback) m_iap.PurchaseCallback->PurchaseInitReady();
    } else {
        m_timer = IAPConst::IAP_Init_Retry_Interval;
    }
}

void IAPPayAspect::OnDisconnect() {
    if (m_hangingPurchaseData) FailHanging(std::nullopt);
    // Arms the retry; UpdateBySec checks the handler again at the end, so one that has reconnected
    // by itself is not initialized twice.
    m_timer = IAPConst::IAP_Init_Retry_Interval;
    IsIniting = false;
}

void IAPPayAspect::OnPurchaseSuccess(const Transaction& transaction) {
    Log::LogInfo("[IAP] OnPurchaseSuccess");
    // A transaction already marked as verified needs no order and no server request.
    if (transaction.isVerified) return;
    auto order = SupplementInfo::Create(transaction);
    order->user_id = IAP::CurrentUserID();
    order->client_status = "Checking";
    m_iap.supplementAspect->ReplaceOrAddSupplementInfoByGorderID(order);
    // Written at once, not at the next tick: if the process ends during verification, the paid
    // order is still on disk.
    m_iap.SavePurchaseDataNow();
    // The second argument is true just when the store result carried no order id.
    m_iap.verifyGorderIDAspect->RequestVerifyGorderID(order, !order->gorder_id.has_value(), false);
}

void IAPPayAspect::OnPurchaseFail(const Transaction& transaction) {
    Log::LogInfo("[IAP] OnPurchaseFail " + transaction.failCode.value_or(""));
    PurchaseErrorCode code = PurchaseErrorCode::SDKPayError;
    // Only a failure with a real order id is recorded. "Cancelled" for order "G1" gives the status
    // client_sdk_cancelled and the code SDKPayCancel. An empty id reports SDKPayError whatever the
    // fail code, and a missing id reports nothing, but the wait ends in all cases.
    if (transaction.gorderID && !transaction.gorderID->empty()) {
        auto order = SupplementInfo::Create(transaction);
        order->user_id = IAP::CurrentUserID();
        const std::string failCode = transaction.failCode.value_or("");
        if (failCode == "Cancelled") {
            order->client_status = "client_sdk_cancelled";
            code = PurchaseErrorCode::SDKPayCancel;
        } else {
            order->client_status = "client_sdk_failed";
            if (failCode == "ItemAlreadyOwned") code = PurchaseErrorCode::ItemAlreadyOwned;
            else if (failCode == "ItemNotOwned") code = PurchaseErrorCode::ItemNotOwned;
        }
        m_iap.supplementAspect->ReplaceOrAddSupplementInfoByGorderID(order);
    }
    if (transaction.gorderID) m_iap.PurchaseError(code, transaction.productionID);
    m_iap.waittingAspect->EndWaitPay();
}

void IAPPayAspect::RestoreAll() {
    // The record exists exactly while a restore runs, so it also serves as the busy flag. A second
    // request is refused before it touches the wait state of the first.
    if (m_restoringOrderData) {
        m_iap.PurchaseError(PurchaseErrorCode::RestoreUnFinished, std::nullopt);
        return;
    }
    m_iap.waittingAspect->StartWaitRestore();
    PurshcaseSdkHandler* handler = IAP::Handler();
    if (handler && handler->IsInitialized()) {
        // Created before the call, so that restore events raised during it already find the
        // record.
        m_restoringOrderData.emplace();
        handler->RestoreAll();
    } else {
        m_iap.PurchaseError(PurchaseErrorCode::SDKInitFail, std::nullopt);
        m_iap.waittingAspect->EndWaitRestore();
    }
}

void IAPPayAspect::OnRestore(const Transaction& transaction) {
    auto order = SupplementInfo::Create(transaction, true);
    order->user_id = IAP::CurrentUserID();
    order->client_status = "Checking";
    // Noted before the request is sent, so that an answer finds its id to erase. Unlike a new
    // payment, a restored one is not put into the order book here.
    if (m_restoringOrderData) m_restoringOrderData->restoringSorderIDSet.insert(transaction.originalSorderId);
    m_iap.verifyGorderIDAspect->RequestVerifyGorderID(order, true, false);
}

void IAPPayAspect::OnRestoreFinish(bool) {
    if (!m_restoringOrderData) return;
    // The result flag is ignored: even a failed listing ends the store's part, and orders already
    // received are still waited for.
    m_restoringOrderData->isSDKRestoringDone = true;
    CheckRestoreAllDone();
}

void IAPPayAspect::OnRestoreOrderVerified(const std::optional<std::string>& sorderID) {
    if (!m_restoringOrderData) return;
    m_restoringOrderData->restoringSorderIDSet.erase(sorderID);
    CheckRestoreAllDone();
}

// Both conditions are needed. If A is verified before the store lists B, the set is empty for a
// moment but the listing is not done; if the listing ends first, A and B still hold the wait. A
// restore that finds nothing ends straight from OnRestoreFinish.
void IAPPayAspect::CheckRestoreAllDone() {
    if (!m_restoringOrderData || !m_restoringOrderData->isSDKRestoringDone ||
        !m_restoringOrderData->restoringSorderIDSet.empty())
        return;
    m_iap.waittingAspect->EndWaitRestore();
    m_restoringOrderData.reset();
}

}  // namespace brivane::common::iap
