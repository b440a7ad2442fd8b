/*
 * Moves pending orders towards an end. A countdown runs a step over the list, and each order's
 * client_status decides whether it is left alone, sent to verification, or taken off the list,
 * with a report for the failed, cancelled and acquired ones. "Checking" orders stay listed until
 * the verification stage removes them. Start must run first: it swaps the aspect's own list for
 * the one in the order book, and only that one is saved.
 */
#include "purchase/orders/IAPSupplementAspect.h"

#include <algorithm>

#include "app/root/Log.h"
#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/core/IAP.h"
#include "purchase/core/Transaction.h"
#include "purchase/orders/IAPOrderPatchAspect.h"
#include "purchase/orders/IAPVerifyGorderIDAspect.h"

namespace brivane::common::iap {

void IAPSupplementAspect::Start() {
    m_timer = IAPConst::IAP_Supplement_Interval;
    PurchaseData& data = m_iap.GetPurchaseData();
    if (!data.supplementList) data.supplementList = std::make_shared<SupplementList>();
    // The list is shared with the book, not copied, so later additions and removals are what the
    // next save writes.
    m_supplementInfo = data.supplementList;
    Log::LogInfo("[IAP] IAP supplementInfo recovering count = " + std::to_string(m_supplementInfo->size()));
    ReapCreatedOrder();
    m_iap.SetPurchaseDataDirty();
}

// Start calls this on the orders just loaded, so a "Created" one was left by an earlier run.
// "Reaping" makes the next step report it as failed, while orders created later in this run stay
// "Created" and are skipped.
void IAPSupplementAspect::ReapCreatedOrder() {
    for (const auto& order : *m_supplementInfo)
        if (order->client_status == "Created") order->client_status = "Reaping";
}

void IAPSupplementAspect::UpdateBySec() {
    // The countdown stands still until the catalogue is there, so the first step comes a full
    // interval after that.
    if (!m_iap.productionAspect->HasProductionData()) return;
    --m_timer;
    if (m_timer > 0) return;
    UpdateSupplementOrder();
    m_timer = IAPConst::IAP_Supplement_Interval;
}

void IAPSupplementAspect::UpdateSupplementOrder() {
    bool removed = false;
    // The loop walks a copy because it erases from the real list; the copy's pointers also keep a
    // removed order alive until the loop ends.
    const SupplementList orders = *m_supplementInfo;
    for (const auto& order : orders) {
        const std::string& state = order->client_status;
        if (state == "Created") continue;
        if (state == "Checking") {
            // This asks again on every step; the verification stage turns away a store order id it
            // already holds.
            m_iap.verifyGorderIDAspect->RequestVerifyGorderIDByPatch(order);
            continue;
        }
        if (state == "Reaping") {
            order->client_status = "client_sdk_failed";
            order->sdk_failed_code = "no_sorderID";
        }
        // state refers to client_status itself, so a reaped order reads as "client_sdk_failed"
        // here and is reported.
        if (order->client_status == "client_sdk_failed" || state == "client_sdk_cancelled" || state == "client_acquired")
            m_iap.orderPatchAspect->AddNoticeInfo(*order);
        std::erase(*m_supplementInfo, order);
        removed = true;
    }
    if (removed) m_iap.SetPurchaseDataDirty();
}

void IAPSupplementAspect::AddSupplementInfo(const std::shared_ptr<SupplementInfo>& order) {
    if (!order) return;
    m_supplementInfo->push_back(order);
    m_iap.SetPurchaseDataDirty();
}

void IAPSupplementAspect::ReplaceOrAddSupplementInfoByGorderID(const std::shared_ptr<SupplementInfo>& order) {
    if (!order) return;
    auto same = std::find_if(m_supplementInfo->begin(), m_supplementInfo->end(),
                             [&](const auto& other) { return other->gorder_id == order->gorder_id; });
    if (same != m_supplementInfo->end()) *same = order;
    else m_supplementInfo->push_back(order);
    m_iap.SetPurchaseDataDirty();
}

void IAPSupplementAspect::RemoveSupplementInfo(const std::shared_ptr<SupplementInfo>& order) {
    std::erase(*m_supplementInfo, order);
    m_iap.SetPurchaseDataDirty();
}

void IAPSupplementAspect::MoveSupplementInfoToLast(const std::shared_ptr<SupplementInfo>& order) {
    order->is_patch = true;
    auto found = std::find(m_supplementInfo->begin(), m_supplementInfo->end(), order);
    // Rotating keeps the order of the others: moving A in A, B, C gives B, C, A.
    if (found != m_supplementInfo->end()) std::rotate(found, found + 1, m_supplementInfo->end());
    m_iap.SetPurchaseDataDirty();
}

bool IAPSupplementAspect::IsSameSorderIDExist(const std::optional<std::string>& sorderID) const {
    return std::any_of(m_supplementInfo->begin(), m_supplementInfo->end(),
                       [&](const auto& order) { return order->sorder_id == sorderID; });
}

// The first matching "Checking" order decides. sameUserID is written only when the result is true,
// so callers must not read it after false.
bool IAPSupplementAspect::HasCheckingOrderWithSameProductionID(const std::string& userID, const std::string& productionID,
                                                               bool& sameUserID) const {
    for (const auto& order : *m_supplementInfo) {
        if (order->client_status != "Checking" || order->production_id.empty() || order->user_id.empty() ||
            order->production_id != productionID)
            continue;
        sameUserID = order->user_id == userID;
        return true;
    }
    return false;
}

void IAPSupplementAspect::ReceiveUnfinishedTransaction(const Transaction& transaction) {
    auto order = SupplementInfo::Create(transaction);
    order->user_id = IAP::CurrentUserID();
    // "Checking" makes the next step queue this order for verification.
    order->client_status = "Checking";
    order->is_patch = true;
    Log::LogInfo("[IAP] IAP Receive Unfinished Transaction added to the pending orders");
    AddSupplementInfo(order);
}

}  // namespace brivane::common::iap
