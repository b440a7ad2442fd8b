/*
 * Sends paid orders to the order server one at a time and acts on the answer. Both request methods
 * feed one queue; Update takes its head when no request is in flight, and ResponseVerifyGorderID
 * turns the reply's status into a verdict, tells the game, updates the order book, saves it and
 * then finishes the store transaction. m_verifyingSorderID holds the store order ids from queueing
 * until the reply is handled, which keeps an order from being verified twice at once. Orders
 * flagged as patches get no error callback, since no purchase is waiting on them.
 */
#include "purchase/orders/IAPVerifyGorderIDAspect.h"

#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/core/IAP.h"
#include "purchase/core/IAPPayAspect.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/core/PurshcaseSdkHandler.h"
#include "purchase/net/NetworkManager.h"
#include "purchase/orders/IAPOrderPatchAspect.h"
#include "purchase/orders/IAPSupplementAspect.h"

namespace brivane::common::iap {

namespace {

// Done removes the order from the pending list; Kept moves it to the end, flagged as a patch, to
// be tried again.
enum class Outcome { Done, Kept };

struct Verdict {
    std::optional<PurchaseErrorCode> error;  // nothing: a success
    bool finish = false;                     // finish the store transaction
    Outcome outcome = Outcome::Done;
};

// The server's status mapped to what happens. Network failures are no verdict: the order stays
// (a server error of 500 or more included), so a paid order is never dropped without one.
Verdict VerdictOf(int32_t status) {
    // For example, status 0 is a success that also finishes the store transaction, while status 7
    // tells a fresh purchase Timeout, leaves the transaction open and keeps the order.
    switch (status) {
        case 0: return {std::nullopt, true, Outcome::Done};
        case 1: case 3: case 5: return {PurchaseErrorCode::MissOrderDetail, true, Outcome::Done};
        case 9: case 10: return {PurchaseErrorCode::OrderCheckFailed, true, Outcome::Done};
        case 12: return {PurchaseErrorCode::NeedPatchWithDiffUser, true, Outcome::Done};
        case 13: case 14: return {PurchaseErrorCode::ProductionReceived, true, Outcome::Done};
        case 7: case 8: case -1: case -2: case -3: case -4:
            return {PurchaseErrorCode::Timeout, false, Outcome::Kept};
        default: return {PurchaseErrorCode::Unknown, false, Outcome::Done};
    }
}

}  // namespace

bool IAPVerifyGorderIDAspect::Queue(const std::shared_ptr<SupplementInfo>& order, bool isPatch, bool customVerify,
                                    bool front) {
    if (!order) return false;
    // A store order already queued or in flight is refused. An order without a store order id
    // skips this test.
    if (order->sorder_id && m_verifyingSorderID.count(order->sorder_id)) return false;
    VerifyItem item{order, isPatch, order->optionArg, customVerify};
    // A store event overtakes waiting patches: with P1, P2 queued, a new F gives F, P1, P2. The
    // request in flight is not interrupted.
    if (front) m_sendDataList.push_front(std::move(item));
    else m_sendDataList.push_back(std::move(item));
    m_verifyingSorderID.insert(order->sorder_id);
    return true;
}

void IAPVerifyGorderIDAspect::RequestVerifyGorderID(const std::shared_ptr<SupplementInfo>& order, bool isPatch,
                                                    bool customVerify) {
    Queue(order, isPatch, customVerify, true);
}

void IAPVerifyGorderIDAspect::RequestVerifyGorderIDByPatch(const std::shared_ptr<SupplementInfo>& order) {
    Queue(order, true, false, false);
}

void IAPVerifyGorderIDAspect::Update() {
    if (m_inFlight || m_sendDataList.empty()) return;
    VerifyItem item = m_sendDataList.front();
    m_sendDataList.pop_front();
    auto data = std::make_shared<VerifyGorderIdSendData>();
    data->production_id = item.info->production_id;
    data->gorder_id = item.info->gorder_id;
    data->sorder_id = item.info->sorder_id;
    data->receipt = item.info->receipt;
    data->iap_user_id = item.info->iap_user_id;
    data->is_patch = item.isPath;
    data->is_test = IAP::IsTestFlag();
    data->api_version = m_iap.ApiVersion();
    // Set before the call, because a reply delivered inside Request clears the flag, and setting
    // it afterwards would block the queue.
    m_inFlight = true;
    const int64_t id = NetworkManager::Instance()->Request(
        ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, data,
        [this](std::shared_ptr<ResponseData> reply, std::shared_ptr<RequestData> request) {
            ResponseVerifyGorderID(reply, request);
        },
        item.isPath);
    // If the reply already came inside Request, m_inFlight is false again; storing the item then
    // would leave an entry that no reply collects.
    if (id > 0 && m_inFlight) m_requestID2VerifyItem[static_cast<uint32_t>(id)] = std::move(item);
}

void IAPVerifyGorderIDAspect::ResponseVerifyGorderID(const std::shared_ptr<ResponseData>& reply,
                                                     const std::shared_ptr<RequestData>& request) {
    m_inFlight = false;
    // Either cast may give null, for instance when a failure carries a plain reply. The values
    // below therefore fall back from the request to the queued item and then to empty ones.
    auto sent = std::dynamic_pointer_cast<VerifyGorderIdSendData>(request);
    auto verified = std::dynamic_pointer_cast<VerifyGorderIdReceiveData>(reply);
    auto found = m_requestID2VerifyItem.find(reply->requestID);
    std::optional<VerifyItem> item;
    if (found != m_requestID2VerifyItem.end()) {
        // Copied out before the erase, which would otherwise destroy the item still needed below.
        item = found->second;
        m_requestID2VerifyItem.erase(found);
    }
    const std::string productID = sent ? sent->production_id : (item ? item->info->production_id : std::string());
    const std::optional<std::string> sentSorderID = sent ? sent->sorder_id : (item ? item->info->sorder_id : std::nullopt);
    // With neither item nor request to go by, the reply counts as a patch, so no purchase error is
    // raised for it.
    const bool isPatch = item ? item->isPath : (!sent || sent->is_patch);
    const std::optional<std::string> optionArg = item ? item->optingArg : std::nullopt;
    PurshcaseSdkHandler* handler = IAP::Handler();

    Verdict verdict = VerdictOf(reply->status);
    bool custom = false;
    // A handler that returns true takes the order over: no award or error is passed on and the
    // transaction is not finished here. A patch then leaves the pending list, and a fresh order
    // stays on it. This replaces whatever verdict the status gave.
    if (item && item->customVerify && verified && handler && handler->OnVerifyOrder(*verified)) {
        custom = true;
        verdict = {std::nullopt, false, isPatch ? Outcome::Done : Outcome::Kept};
    }
    // On success the reply's store order id is used where there is a typed reply; on an error, the
    // id that was sent.
    const std::optional<std::string> storeOrderID = verdict.error ? sentSorderID : verified ? verified->sorder_id : sentSorderID;
    const bool success = !custom && !verdict.error;
    // The server answers the same awards until it hears "client_acquired"; a store order this
    // book already reports as received is not rewarded twice.
    const bool rewardedBefore = success && m_iap.orderPatchAspect->IsAcquired(storeOrderID);
    std::shared_ptr<OrderResultData> result;
    if (success && !rewardedBefore) {
        result = OrderResultData::Build(isPatch, productID, verified ? verified->awards : std::string(),
                                        verified && verified->is_test, item ? item->info.get() : nullptr,
                                        verified ? verified->subscription : nullptr);
        // Only a subscription that is still running and has an id is recorded on its product.
        if (verified && verified->subscription && !verified->subscription->is_expired &&
            verified->subscription->subscription_id)
            m_iap.productionAspect->AddSubIDToProduction(productID, *verified->subscription->subscription_id);
    }

    // The game applies the award first; then the order book records it on disk, and only then is
    // the store transaction finished. A process that dies in between finds either the paid order
    // still pending (verified again, the same awards) or the award recorded with the store
    // transaction still open (finished by the lost-transaction check).
    if (!custom) {
        if (result) m_iap.PurchaseSuccess(result);
        else if (!isPatch && verdict.error) m_iap.PurchaseError(*verdict.error, productID);
        else if (!isPatch && rewardedBefore) m_iap.PurchaseError(PurchaseErrorCode::ProductionReceived, productID);
    }
    if (item) {
        if (verdict.outcome == Outcome::Done) {
            if ((!isPatch || success) && !rewardedBefore) {
                const auto gorder = verified && verified->gorder_id ? verified->gorder_id : item->info->gorder_id;
                const auto sorder = verified && verified->sorder_id ? verified->sorder_id : item->info->sorder_id;
                m_iap.orderPatchAspect->AddNoticeInfo(gorder, sorder, "client_acquired");
            }
            m_iap.supplementAspect->RemoveSupplementInfo(item->info);
        } else {
            // An order without a verdict goes behind the others, so it does not hold them up at
            // the next step.
            m_iap.supplementAspect->MoveSupplementInfoToLast(item->info);
        }
        m_iap.SavePurchaseDataNow();
    }
    if (!custom && verdict.finish && handler) handler->FinishTransactionBySOrderId(productID, storeOrderID, optionArg);
    // Released only now, so a request for the same order made from the callbacks above is refused.
    // From here a kept order can be queued again by the next pending-order step.
    m_verifyingSorderID.erase(sentSorderID);

    if (!custom && !isPatch) m_iap.waittingAspect->EndWaitPay();
    // Told after each reply with a known item, kept orders included, so a restore can count it.
    if (item) m_iap.payAspect->OnRestoreOrderVerified(item->info->sorder_id);
}

}  // namespace brivane::common::iap
