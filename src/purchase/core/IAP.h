#pragma once
// The purchase facade: runs a server-verified purchase from the player's tap to the reward
// through eight stages driven by one tick, and keeps every unfinished order in the
// purchase-data file so that nothing paid is lost across restarts.

#include <memory>
#include <optional>
#include <string>

#include "purchase/core/PurchaseCallbacks.h"
#include "purchase/net/ILocalData.h"

namespace brivane::common::iap {

class IAPPayAspect;
class IAPProductionAspect;
class IAPLostTransactionAspect;
class IAPOrderPatchAspect;
class IAPPurchaseAspect;
class IAPSupplementAspect;
class IAPWaittingAspect;
class IAPVerifyGorderIDAspect;
class PurchaseData;
class PurshcaseSdkHandler;

enum class PriceTypes { USD = 0, CNY = 1 };

// Intervals in the facade's one-second steps.
struct IAPConst {
    static constexpr int32_t IAP_Init_Retry_Interval = 30;
    static constexpr int32_t IAP_UNinit_Timeout = 10;
    static constexpr int32_t IAP_Lost_Reissue_Interval = 60;
    static constexpr int32_t IAP_Gorder_Patch_Interval = 1;
    static constexpr int32_t IAP_Supplement_Interval = 10;
};

class IAP {
public:
    IAP();
    ~IAP();
    IAP(const IAP&) = delete;
    IAP& operator=(const IAP&) = delete;

    void Setup(int32_t apiVersion, std::shared_ptr<ILocalData> localData, const std::string& shopInfoUrl,
               const std::string& generate_gorder_id, const std::string& verify_gorder_id,
               const std::string& gorder_patch);
    void Update(float deltaTime);
    void StartPurchase(const std::string& productionID, const std::optional<std::string>& opt1,
                       const std::optional<std::string>& opt2, const std::optional<std::string>& opt3);
    void RestoreAll();
    std::shared_ptr<ProductionInfoList> GetProductions();
    std::optional<std::string> GetProductionPrice(const std::optional<std::string>& productionID, PriceTypes priceType);
    double GetProductionServerPrice(const std::string& productionID, PriceTypes priceType);
    std::optional<std::string> GetSubsProductionOrderID(const std::optional<std::string>& productionID);
    void SetDebugMode(bool enabled);
    bool IsInDebugMode();

    void SetPurchaseCallback(std::shared_ptr<IPurchaseCallback> callback) { PurchaseCallback = std::move(callback); }
    void SetWaittingCallback(std::shared_ptr<IWaittingCallback> callback) { WaittingCallback = std::move(callback); }
    void SetLocalProductionResPath(std::string path) { m_localProductionResPath = std::move(path); }
    PurchaseData& GetPurchaseData() { return *m_purchaseData; }
    int32_t ApiVersion() const { return m_apiVersion; }
    const std::string& LocalProductionResPath() const { return m_localProductionResPath; }
    bool IsSetupDone() const { return m_setuped; }

    void SetPurchaseDataDirty();
    // Writes the order book at once: a paid order is on disk before it is verified, and a
    // verdict leaves the book before the game hears of it.
    void SavePurchaseDataNow();
    void Destroy();

    // The provider of the request envelope, set by Setup.
    static ILocalData* LocalData();
    static std::string CurrentUserID();
    // The installed store handler; null when the channel has none.
    static PurshcaseSdkHandler* Handler();
    // 1 in a debug build, else 0: the "is_test" of every request.
    static int32_t IsTestFlag();

    // Reports to the game's listener, when one is set.
    void PurchaseError(PurchaseErrorCode code, const std::optional<std::string>& productionID);
    void PurchaseSuccess(std::shared_ptr<OrderResultData> result);

    std::shared_ptr<IPurchaseCallback> PurchaseCallback;
    std::shared_ptr<IWaittingCallback> WaittingCallback;

    std::unique_ptr<IAPPayAspect> payAspect;
    std::unique_ptr<IAPProductionAspect> productionAspect;
    std::unique_ptr<IAPLostTransactionAspect> resissueAspect;
    std::unique_ptr<IAPOrderPatchAspect> orderPatchAspect;
    std::unique_ptr<IAPPurchaseAspect> purchaseAspect;
    std::unique_ptr<IAPSupplementAspect> supplementAspect;
    std::unique_ptr<IAPWaittingAspect> waittingAspect;
    std::unique_ptr<IAPVerifyGorderIDAspect> verifyGorderIDAspect;

private:
    void UpdateBySec();

    std::shared_ptr<ILocalData> m_localData;
    std::shared_ptr<PurchaseData> m_purchaseData;
    bool m_isPurchaseDataDirty = false;
    float m_timer = 0.0f;
    bool m_setuped = false;
    int32_t m_apiVersion = 1;
    std::string m_localProductionResPath;
};

}  // namespace brivane::common::iap
