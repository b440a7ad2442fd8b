#pragma once
// The catalogue stage: fetches the shop catalogue from the order server, keeps the last good
// reply in the preferences, falls back to the cached or shipped catalogue until the server's
// arrives, answers price questions and remembers subscription order ids.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "purchase/core/IAP.h"
#include "purchase/core/IAPAspect.h"

namespace brivane::common::iap {

class IAPProductionAspect : public IAPAspect {
public:
    static constexpr const char* TMP_PRODUCTION_KEY = "IAP.TmpProductionKey";
    static constexpr const char* SUB_ID_KEY = "Iap_Production2SubID";
    static constexpr int32_t RetrySteps = 30;

    using IAPAspect::IAPAspect;

    void Start();
    void UpdateBySec();
    void RequestProductionInfo();
    void ResponseProductionInfo(const std::shared_ptr<ResponseData>& reply);

    const std::shared_ptr<ProductionInfoList>& ProductionList() const { return m_productionList; }
    bool HasProductionData() const { return m_productionList != nullptr; }
    std::shared_ptr<ProductionInfoList> GetProductions();
    std::optional<std::string> GetProductionPrice(const std::optional<std::string>& productionID, PriceTypes priceType);
    double GetProductionServerPrice(const std::string& productionID, PriceTypes priceType);
    static const std::string& GetPriceTag(const ProductionInfo& info, PriceTypes priceType);
    static double GetPrice(const ProductionInfo& info, PriceTypes priceType);

    std::optional<std::string> GetSubsProductionOrderID(const std::optional<std::string>& productionID);
    std::optional<std::string> GetSubIDByProduction(const std::string& productionID);
    void AddSubIDToProduction(const std::string& productionID, const std::string& subID);

private:
    using Index = std::unordered_map<std::string, std::shared_ptr<ProductionInfo>>;
    void SetupLocalProductionData();
    std::shared_ptr<ProductionInfoList> LoadTmpProductionData();
    std::shared_ptr<ProductionInfoList> LoadDefaultProductionData();
    void SaveTmpProductionData(const std::string& replyJson);
    void LoadSubIDCache();
    void SaveSubIDCache();
    // The server index, or the fallback one before the server catalogue arrives.
    const ProductionInfo* Find(const std::string& productionID);
    static Index MakeIndex(const ProductionInfoList& list);

    std::shared_ptr<ProductionInfoList> m_productionList;
    Index m_productionID2Info;
    std::shared_ptr<ProductionInfoList> m_localProductionList;
    Index m_localProductionID2Info;
    std::optional<std::map<std::string, std::string>> m_productionID2SubID;
    int32_t m_timer = -1;
};

}  // namespace brivane::common::iap
