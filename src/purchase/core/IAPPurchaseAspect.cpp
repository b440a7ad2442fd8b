/*
 * Takes a purchase from the game's request to the pay stage. StartPurchase runs its checks, starts
 * the pay wait and asks for an order id. The reply then either records an order and calls Pay, or
 * reports an error and ends the wait. A refused purchase leaves no trace here, since both the wait
 * and the request come after the last check.
 */
#include "purchase/core/IAPPurchaseAspect.h"

#include "app/root/Log.h"
#include "purchase/core/IAP.h"
#include "purchase/core/IAPPayAspect.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/net/NetworkManager.h"
#include "purchase/orders/IAPSupplementAspect.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

void IAPPurchaseAspect::StartPurchase(const std::string& productionID, const std::optional<std::string>& opt1,
                                      const std::optional<std::string>& opt2, const std::optional<std::string>& opt3) {
    if (!NetworkManager::HasNetwork()) {
        m_iap.PurchaseError(PurchaseErrorCode::NoNetwork, productionID);
        return;
    }
    PurshcaseSdkHandler* handler = IAP::Handler();
    // A null handler skips the store checks without stopping the purchase: the order id is still
    // requested.
    if (handler && handler->HasUnfinishedPurchasing()) {
        m_iap.PurchaseError(PurchaseErrorCode::HasUnfinishedPurchasing, productionID);
        return;
    }
    bool sameUser = false;
    if (m_iap.supplementAspect->HasCheckingOrderWithSameProductionID(IAP::CurrentUserID(), productionID, sameUser)) {
        m_iap.PurchaseError(sameUser ? PurchaseErrorCode::NeedPatchWithDiffUser : PurchaseErrorCode::NeedPatch, productionID);
        return;
    }
    if (handler && handler->IsTransactionUnfinished(productionID)) {
        m_iap.PurchaseError(PurchaseErrorCode::NeedPatch, productionID);
        return;
    }
    // Started only after the last check, because the early returns above do not end it. In this
    // stage only a failed reply ends the wait; after a good reply it is still on when Pay is
    // called.
    m_iap.waittingAspect->StartWaitPay();
    RequestGenerateGorderID(productionID, opt1, opt2, opt3);
}

void IAPPurchaseAspect::RequestGenerateGorderID(const std::string& productionID, const std::optional<std::string>& opt1,
                                                const std::optional<std::string>& opt2,
                                                const std::optional<std::string>& opt3) {
    auto data = std::make_shared<GenerateGorderIdSendData>();
    data->production_id = productionID;
    data->is_test = IAP::IsTestFlag();
    // Without local data the level stays at the record's default of 0.
    if (const ILocalData* local = IAP::LocalData()) data->level = local->Level();
    data->opt1 = opt1;
    data->opt2 = opt2;
    data->opt3 = opt3;
    data->api_version = m_iap.ApiVersion();
    // The callback copies productionID, because the caller's string may be gone when the reply
    // comes. It keeps a plain pointer to this aspect, which therefore has to outlive the request.
    NetworkManager::Instance()->Request(
        ProtocolNames::PROTOCOL_GENERATE_GORDER_ID, data,
        [this, productionID](std::shared_ptr<ResponseData> reply, std::shared_ptr<RequestData>) {
            ResponseGenerateGorderID(productionID, reply);
        },
        false);
}

void IAPPurchaseAspect::ResponseGenerateGorderID(const std::string& productionID,
                                                 const std::shared_ptr<ResponseData>& reply) {
    Log::LogInfo("[IAP] ResponseGenerateGorderID done " + std::to_string(reply->status));
    auto generated = std::dynamic_pointer_cast<GenerateGorderIdReceiveData>(reply);
    // Status 0 alone is not enough: a plain ResponseData makes the cast give null and is handled
    // as a failure too.
    if (reply->status != NetworkErrorCodes::NO_ERROR || !generated) {
        m_iap.PurchaseError(PurchaseErrorCode::GenerateGIDError, productionID);
        m_iap.waittingAspect->EndWaitPay();
        return;
    }
    auto order = SupplementInfo::Create();
    order->user_id = IAP::CurrentUserID();
    order->client_status = "Created";
    order->gorder_id = generated->gorder_id;
    order->production_id = productionID;
    // The order is handed over before Pay runs, so the supplement stage knows its gorder_id before
    // the payment begins.
    m_iap.supplementAspect->AddSupplementInfo(order);
    m_iap.payAspect->Pay(productionID, generated->gorder_id);
}

}  // namespace brivane::common::iap
