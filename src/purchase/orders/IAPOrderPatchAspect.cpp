/*
 * Reports order states to the order server, one notice per interval, and keeps each notice until
 * the server has confirmed it. UpdateBySec sends the front of patchInfoList; the reply either
 * deletes the notice or moves it to the aside list, which CheckIapFile merges back at the next
 * Start. Both lists live in the purchase data, so each change is followed by SetPurchaseDataDirty.
 * Start must run first, because the other methods use patchInfoList without a null check.
 */
#include "purchase/orders/IAPOrderPatchAspect.h"

#include <algorithm>

#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/core/IAP.h"
#include "purchase/net/NetworkManager.h"

namespace brivane::common::iap {

void IAPOrderPatchAspect::Start() {
    m_timer = IAPConst::IAP_Gorder_Patch_Interval;
    CheckIapFile();
}

// Adopts the file's report list and brings back the reports set aside in the last run.
void IAPOrderPatchAspect::CheckIapFile() {
    PurchaseData& data = m_iap.GetPurchaseData();
    if (!data.noticeList) data.noticeList = std::make_shared<NoticeList>();
    if (!data.asideNoticeList) data.asideNoticeList = std::make_shared<NoticeList>();
    // Shares the list with the purchase data instead of copying it, so later additions and
    // removals reach both.
    patchInfoList = data.noticeList;
    if (!data.asideNoticeList->empty()) {
        // Returned reports go behind those already waiting, and the aside list is then emptied so
        // none is held twice.
        patchInfoList->insert(patchInfoList->end(), data.asideNoticeList->begin(), data.asideNoticeList->end());
        data.asideNoticeList->clear();
        m_iap.SetPurchaseDataDirty();
    }
}

void IAPOrderPatchAspect::UpdateBySec() {
    // The countdown stands still until there is production data.
    if (!m_iap.productionAspect->HasProductionData()) return;
    --m_timer;
    if (m_timer > 0) return;
    m_timer = IAPConst::IAP_Gorder_Patch_Interval;
    // The notice stays in the list while its request runs; only the reply takes it out.
    if (!patchInfoList->empty()) RequestOrderPatch(*patchInfoList->front());
}

void IAPOrderPatchAspect::RequestOrderPatch(const NoticeInfo& notice) {
    auto data = std::make_shared<GorderPatchSendData>();
    // The values are copied before the request, since a refusal calls back at once and removes the
    // notice from the list.
    data->gorder_id = notice.gorder_id;
    data->client_status = notice.client_status;
    data->sdk_failed_code = notice.sdk_failed_code.value_or("");
    data->is_test = IAP::IsTestFlag();
    data->api_version = m_iap.ApiVersion();
    NetworkManager::Instance()->Request(
        ProtocolNames::PROTOCOL_GORDER_PATCH, data,
        [this](std::shared_ptr<ResponseData> reply, std::shared_ptr<RequestData> request) {
            ResponseOrderPatch(reply, request);
        },
        true);
}

void IAPOrderPatchAspect::ResponseOrderPatch(const std::shared_ptr<ResponseData>& reply,
                                             const std::shared_ptr<RequestData>& request) {
    if (reply->status == NetworkErrorCodes::NO_ERROR) {
        if (auto patched = std::dynamic_pointer_cast<GorderPatchReceiveData>(reply)) DeleteNoticeInfoByGorderId(patched->gorder_id);
    } else if (auto sent = std::dynamic_pointer_cast<GorderPatchSendData>(request)) {
        // Local refusals, such as a missing network, arrive here too, so one failed try sets the
        // notice aside until the next start.
        AsideNoticeInfoByGorderID(sent->gorder_id);
    }
}

void IAPOrderPatchAspect::AddNoticeInfo(const SupplementInfo& order) {
    auto notice = std::make_shared<NoticeInfo>();
    notice->gorder_id = order.gorder_id;
    notice->sorder_id = order.sorder_id;
    notice->client_status = order.client_status;
    notice->sdk_failed_code = order.sdk_failed_code;
    patchInfoList->push_back(std::move(notice));
    m_iap.SetPurchaseDataDirty();
}

void IAPOrderPatchAspect::AddNoticeInfo(const std::optional<std::string>& gorder_id,
                                        const std::optional<std::string>& sorder_id, const std::string& status) {
    auto notice = std::make_shared<NoticeInfo>();
    notice->gorder_id = gorder_id;
    notice->sorder_id = sorder_id;
    notice->client_status = status;
    patchInfoList->push_back(std::move(notice));
    m_iap.SetPurchaseDataDirty();
}

// The server has the report: a copy set aside while it was in flight need not go again.
void IAPOrderPatchAspect::DeleteNoticeInfoByGorderId(const std::optional<std::string>& gorderID) {
    const auto same = [&](const auto& notice) { return notice->gorder_id == gorderID; };
    std::erase_if(*patchInfoList, same);
    std::erase_if(*m_iap.GetPurchaseData().asideNoticeList, same);
    m_iap.SetPurchaseDataDirty();
}

void IAPOrderPatchAspect::AsideNoticeInfoByGorderID(const std::optional<std::string>& gorderID) {
    NoticeList& aside = *m_iap.GetPurchaseData().asideNoticeList;
    // Copied to the aside list before the erase below, or the notices would be lost.
    for (const auto& notice : *patchInfoList)
        if (notice->gorder_id == gorderID) aside.push_back(notice);
    std::erase_if(*patchInfoList, [&](const auto& notice) { return notice->gorder_id == gorderID; });
    m_iap.SetPurchaseDataDirty();
}

bool IAPOrderPatchAspect::IsSameSorderIDExist(const std::optional<std::string>& sorderID) const {
    return std::any_of(patchInfoList->begin(), patchInfoList->end(),
                       [&](const auto& notice) { return notice->sorder_id == sorderID; });
}

bool IAPOrderPatchAspect::IsAcquired(const std::optional<std::string>& sorderID) const {
    // Two missing ids compare equal, so without this test an acquired notice lacking an id would
    // match any order lacking one.
    if (!sorderID) return false;
    const auto acquired = [&](const auto& notice) {
        return notice->client_status == "client_acquired" && notice->sorder_id == sorderID;
    };
    // Notices set aside count as well, because a failed report does not change that the order was
    // acquired.
    const NoticeList& aside = *m_iap.GetPurchaseData().asideNoticeList;
    return std::any_of(patchInfoList->begin(), patchInfoList->end(), acquired) ||
           std::any_of(aside.begin(), aside.end(), acquired);
}

}  // namespace brivane::common::iap
