/*
 * Finds payments the store still holds and decides what each one needs. They arrive by a timed
 * question or by the store's own event, and both ways end in OnLostTransaction. There a payment is
 * finished if already rewarded, ignored if already tracked, and otherwise passed to the supplement
 * stage.
 */
#include "purchase/core/IAPLostTransactionAspect.h"

#include "app/root/Log.h"
#include "purchase/core/IAP.h"
#include "purchase/orders/IAPOrderPatchAspect.h"
#include "purchase/orders/IAPSupplementAspect.h"

namespace brivane::common::iap {

void IAPLostTransactionAspect::Start() {
    m_timer = FirstAskSteps;
    // Drops an earlier subscription, so a repeated Setup does not deliver each event twice.
    Destroy();
    PurshcaseSdkHandler* handler = IAP::Handler();
    if (!handler) return;
    m_lost = MakeDelegate<void(const Transaction&)>([this](const Transaction& t) { OnLostTransaction(t); });
    handler->onLostTransaction.Add(m_lost);
    m_subscribed = platform::ObjectRef<PurshcaseSdkHandler>(handler);
}

void IAPLostTransactionAspect::Destroy() {
    // Unsubscribes from the handler that was subscribed to, which need not be the one installed
    // now.
    if (PurshcaseSdkHandler* handler = m_subscribed.Get()) handler->onLostTransaction.Remove(m_lost);
    m_subscribed.Reset();
}

void IAPLostTransactionAspect::UpdateBySec() {
    // Setup itself takes the first step, 5 to 4, so the first question comes four steps later and
    // then every 60.
    --m_timer;
    if (m_timer > 0) return;
    m_timer = IAPConst::IAP_Lost_Reissue_Interval;
    CheckSDKUnfinishedTransaction();
}

void IAPLostTransactionAspect::CheckSDKUnfinishedTransaction() {
    if (PurshcaseSdkHandler* handler = IAP::Handler()) OnLostTransaction(handler->GetNextUnfinishedTransaction());
}

void IAPLostTransactionAspect::OnLostTransaction(const std::optional<Transaction>& transaction) {
    Log::LogInfo(std::string("[IAP] IAP Receive Unfinished Transaction ") + (transaction ? "True" : "False"));
    if (!transaction) return;
    // Rewarded and recorded, but the process ended before the store heard it: finish it now.
    if (m_iap.orderPatchAspect->IsAcquired(transaction->sorderId)) {
        if (PurshcaseSdkHandler* handler = IAP::Handler())
            handler->FinishTransactionBySOrderId(transaction->productionID, transaction->sorderId, transaction->optionArg);
        return;
    }
    // Without this test each repeated question would add the same payment again.
    if ( m_iap.orderPatchAspect->IsSameSorderIDExist(transaction->sorderId) ||
        m_iap.supplementAspect->IsSameSorderIDExist(transaction->sorderId))
        return;
    m_iap.supplementAspect->ReceiveUnfinishedTransaction(*transaction);
}

}  // namespace brivane::common::iap
