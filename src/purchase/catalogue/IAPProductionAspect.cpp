/*
 * Keeps two catalogues side by side, each a list with an index by identifier: the server's and a
 * local fallback. Start arms the timer, UpdateBySec sends the request when it runs out, and
 * ResponseProductionInfo either arms it again or stores the reply and hands the list to the
 * callback and the pay aspect. Lookups go through Find, which switches to the server index as soon
 * as the server list exists. The map of subscription ids is independent of both catalogues and is
 * read from the preferences on first use.
 */
#include "purchase/catalogue/IAPProductionAspect.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "purchase/catalogue/CatalogueResources.h"
#include "purchase/catalogue/PriceText.h"
#include "purchase/core/IAPPayAspect.h"
#include "purchase/core/PurshcaseSdkHandler.h"
#include "purchase/net/NetworkManager.h"

namespace brivane::common::iap {

namespace {

using List = ProductionInfoList;

// Empty text counts as blank too, because all_of is true for an empty range. The unsigned char
// parameter keeps bytes above 127 within the range isspace accepts.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The "info" list of a catalogue reply text; throws JsonError when the text is not one.
std::shared_ptr<List> ParseCatalogue(const std::string& text) {
    const std::optional<Json> parsed = JsonHelper::DeserializeObject(text);
    if (!parsed) return nullptr;
    GetShopInfoReceiveData reply;
    reply.FromJson(*parsed);
    if (!reply.info) return nullptr;
    return std::make_shared<List>(std::move(*reply.info));
}

}  // namespace

// The index shares the product objects with the list instead of copying them.
IAPProductionAspect::Index IAPProductionAspect::MakeIndex(const List& list) {
    Index index;
    for (const auto& product : list) index.emplace(product->identifier, product);  // the first one stays
    return index;
}

// Zero makes the next UpdateBySec send the request. The local fallback and the subscription ids
// are left as they are.
void IAPProductionAspect::Start() {
    m_productionList.reset();
    m_productionID2Info.clear();
    m_timer = 0;
}

void IAPProductionAspect::UpdateBySec() {
    // A negative timer means idle. The due step takes the timer from 0 to -1, so one request goes
    // out and nothing more until a failed reply arms the timer again. Armed with 30, it reaches 0
    // on the 30th call and the request leaves on the 31st.
    if (m_timer < 0) return;
    const bool due = m_timer == 0;
    --m_timer;
    if (due && !m_productionList) RequestProductionInfo();
}

void IAPProductionAspect::RequestProductionInfo() {
    auto data = std::make_shared<GetShopInfoSendData>();
    data->api_version = m_iap.ApiVersion();
    NetworkManager::Instance()->Request(
        ProtocolNames::PROTOCOL_GET_SHOP_INFO, data,
        [this](std::shared_ptr<ResponseData> reply, std::shared_ptr<RequestData>) { ResponseProductionInfo(reply); },
        true);
}

void IAPProductionAspect::ResponseProductionInfo(const std::shared_ptr<ResponseData>& reply) {
    auto catalogue = std::dynamic_pointer_cast<GetShopInfoReceiveData>(reply);
    // A reply without a product list is a failure too: ignoring it would leave the store and
    // every paid order on disk waiting for the whole run.
    if (reply->status != NetworkErrorCodes::NO_ERROR || !catalogue || !catalogue->info) {
        m_timer = RetrySteps;
        return;
    }
    // The whole reply is stored, not just the list, because ParseCatalogue reads that same shape
    // back on a later run.
    SaveTmpProductionData(JsonHelper::SerializeObject(catalogue->ToJson()));
    m_productionList = std::make_shared<List>(*catalogue->info);
    // List and index are both in place before the callback and the pay aspect hear of them, so a
    // price lookup made from there already sees the server's products.
    m_productionID2Info = MakeIndex(*m_productionList);
    if (m_iap.PurchaseCallback) m_iap.PurchaseCallback->ProductionListReady(m_productionList);
    m_iap.payAspect->Init(m_productionList);
}

// The result is never null: without any catalogue it is an empty list. Callers that hold the
// fallback list must ask again to get the server's, since that one is a different object.
std::shared_ptr<List> IAPProductionAspect::GetProductions() {
    if (m_productionList) return m_productionList;
    SetupLocalProductionData();
    return m_localProductionList;
}

void IAPProductionAspect::SetupLocalProductionData() {
    // The fallback is loaded once and kept, even when it came out empty, so repeated lookups don't
    // read and parse the texts again.
    if (m_localProductionList) return;
    std::shared_ptr<List> list = LoadTmpProductionData();
    if (!list) list = LoadDefaultProductionData();
    m_localProductionList = list ? list : std::make_shared<List>();
    m_localProductionID2Info = MakeIndex(*m_localProductionList);
}

// Every failure gives null, blank or unreadable text included, which sends
// SetupLocalProductionData on to the shipped catalogue.
std::shared_ptr<List> IAPProductionAspect::LoadTmpProductionData() {
    auto store = PlayerPrefs::Store();
    if (!store) return nullptr;
    const std::string text = store->GetString(TMP_PRODUCTION_KEY, "");
    if (IsBlank(text)) return nullptr;
    try {
        return ParseCatalogue(text);
    } catch (const JsonError& error) {
        Log::LogError(std::string("[IAP] cached catalogue unreadable: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<List> IAPProductionAspect::LoadDefaultProductionData() {
    std::optional<std::string> text;
    const std::string& path = m_iap.LocalProductionResPath();
    if (!path.empty()) text = LoadCatalogueText(path);
    // The store handler is asked only when no text was found under the configured path. A text
    // that was found but cannot be parsed ends in null without trying the handler.
    if (!text) {
        if (PurshcaseSdkHandler* handler = IAP::Handler()) text = handler->GetDefaultProductionJson();
    }
    if (!text) return nullptr;
    try {
        return ParseCatalogue(*text);
    } catch (const JsonError& error) {
        Log::LogError(std::string("[IAP] 平台提供的本地商品信息错误!请检查Resources/IAP下的json文件 \n") + error.what());
        return nullptr;
    }
}

void IAPProductionAspect::SaveTmpProductionData(const std::string& replyJson) {
    auto store = PlayerPrefs::Store();
    if (!store) return;
    store->SetString(TMP_PRODUCTION_KEY, replyJson);
    store->Save();
}

// The pointer is borrowed from a product the index shares. Don't keep it across Start or a new
// server reply, as both replace the server index.
const ProductionInfo* IAPProductionAspect::Find(const std::string& productionID) {
    Index* index = &m_productionID2Info;
    if (!m_productionList) {
        SetupLocalProductionData();
        index = &m_localProductionID2Info;
    }
    auto found = index->find(productionID);
    return found == index->end() ? nullptr : found->second.get();
}

const std::string& IAPProductionAspect::GetPriceTag(const ProductionInfo& info, PriceTypes priceType) {
    return priceType == PriceTypes::CNY ? info.price_tag_cn : info.price_tag;
}

double IAPProductionAspect::GetPrice(const ProductionInfo& info, PriceTypes priceType) {
    return priceType == PriceTypes::CNY ? info.price_cn : info.price;
}

// The store's own price wins once its handler is initialised. The price type matters only for the
// catalogue price used otherwise.
std::optional<std::string> IAPProductionAspect::GetProductionPrice(const std::optional<std::string>& productionID,
                                                                   PriceTypes priceType) {
    if (!productionID) return std::nullopt;
    PurshcaseSdkHandler* handler = IAP::Handler();
    const bool initialized = handler && handler->IsInitialized();
    std::optional<std::string> price;
    if (initialized) price = handler->GetProductionPrice(*productionID);
    Log::LogInfo(fmt::format("[IAP] IAPCenter sdkInitialized={0}, hasProductionData={1}, price={2}",
                             initialized ? "True" : "False", HasProductionData() ? "True" : "False", price.value_or("")));
    if (!price || IsBlank(*price)) {
        // A blank store price is dropped first, so a product missing from the catalogue gives
        // nothing rather than blank text.
        price.reset();
        if (const ProductionInfo* info = Find(*productionID))
            price = PriceText::Format(GetPriceTag(*info, priceType), GetPrice(*info, priceType));
    }
    Log::LogInfo("[IAP] IAPCenter final price=" + price.value_or(""));
    return price;
}

// An unknown product gives 0.0, which the caller cannot tell from a real price of zero.
double IAPProductionAspect::GetProductionServerPrice(const std::string& productionID, PriceTypes priceType) {
    const ProductionInfo* info = Find(productionID);
    return info ? GetPrice(*info, priceType) : 0.0;
}

std::optional<std::string> IAPProductionAspect::GetSubsProductionOrderID(const std::optional<std::string>& productionID) {
    if (!productionID) return std::nullopt;
    // A remembered id is used first and works before the store is ready. An id fetched from the
    // handler is not remembered here; that takes a call to AddSubIDToProduction.
    if (auto cached = GetSubIDByProduction(*productionID)) return cached;
    PurshcaseSdkHandler* handler = IAP::Handler();
    if (handler && handler->IsInitialized()) return handler->GetSubsProductionOrderID(*productionID);
    return std::nullopt;
}

std::optional<std::string> IAPProductionAspect::GetSubIDByProduction(const std::string& productionID) {
    LoadSubIDCache();
    auto found = m_productionID2SubID->find(productionID);
    if (found == m_productionID2SubID->end()) return std::nullopt;
    return found->second;
}

void IAPProductionAspect::AddSubIDToProduction(const std::string& productionID, const std::string& subID) {
    LoadSubIDCache();
    (*m_productionID2SubID)[productionID] = subID;
    SaveSubIDCache();
}

void IAPProductionAspect::LoadSubIDCache() {
    if (m_productionID2SubID) return;
    // The map is created before anything can fail, because the callers dereference it right after
    // this call. An empty map also marks the cache as loaded, so a missing or broken text is not
    // read again.
    m_productionID2SubID.emplace();
    auto store = PlayerPrefs::Store();
    if (!store) return;
    try {
        const std::optional<Json> parsed = JsonHelper::DeserializeObject(store->GetString(SUB_ID_KEY, ""));
        if (!parsed || !parsed->is_object()) return;
        for (auto it = parsed->begin(); it != parsed->end(); ++it)
            if (it.value().is_string()) (*m_productionID2SubID)[it.key()] = it.value().get<std::string>();
    } catch (const JsonError&) {
        m_productionID2SubID->clear();
    }
}

// Writes the complete map over the stored text, so LoadSubIDCache must have run first; otherwise
// there would be no map to go through.
void IAPProductionAspect::SaveSubIDCache() {
    auto store = PlayerPrefs::Store();
    if (!store) return;
    Json object = Json::object();
    for (const auto& [product, sub] : *m_productionID2SubID) object[product] = sub;
    store->SetString(SUB_ID_KEY, object.dump());
    store->Save();
}

}  // namespace brivane::common::iap
