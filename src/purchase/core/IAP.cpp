/*
 * Wires the purchase stages together and drives them from one frame tick. Setup loads the order
 * book, registers the server addresses and starts the stages; until then ticks, purchases and
 * saves do nothing or report an error. Update writes a changed book, runs the one-second steps and
 * polls order verification. The stages reach each other, the book and the game's callbacks through
 * this object, and the store handler through a static lookup.
 */
#include "purchase/core/IAP.h"

#include "app/launch/GameOptionsSetting.h"
#include "app/root/Log.h"
#include "purchase/catalogue/IAPProductionAspect.h"
#include "purchase/core/IAPLostTransactionAspect.h"
#include "purchase/core/IAPPayAspect.h"
#include "purchase/core/IAPPurchaseAspect.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/net/NetworkManager.h"
#include "purchase/orders/IAPOrderPatchAspect.h"
#include "purchase/orders/IAPSupplementAspect.h"
#include "purchase/orders/IAPVerifyGorderIDAspect.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

namespace {

// One provider for the whole process, created on first use; the facade that ran Setup last decides
// what it holds.
std::shared_ptr<ILocalData>& SharedLocalData() {
    static std::shared_ptr<ILocalData> data;
    return data;
}

}  // namespace

// The stages receive a facade that is still being built, so their constructors may keep the
// reference but must not use it. The empty book lets GetPurchaseData return a valid reference
// before Setup.
IAP::IAP()
    : payAspect(std::make_unique<IAPPayAspect>(*this)),
      productionAspect(std::make_unique<IAPProductionAspect>(*this)),
      resissueAspect(std::make_unique<IAPLostTransactionAspect>(*this)),
      orderPatchAspect(std::make_unique<IAPOrderPatchAspect>(*this)),
      purchaseAspect(std::make_unique<IAPPurchaseAspect>(*this)),
      supplementAspect(std::make_unique<IAPSupplementAspect>(*this)),
      waittingAspect(std::make_unique<IAPWaittingAspect>(*this)),
      verifyGorderIDAspect(std::make_unique<IAPVerifyGorderIDAspect>(*this)),
      m_purchaseData(std::make_shared<PurchaseData>()) {
    if (!NetworkManager::Instance()) NetworkManager::CreateInstance();
}

IAP::~IAP() {
    // Both stages have delegates on the store handler that capture them, so they must unsubscribe
    // before they are freed.
    payAspect->Destroy();
    resissueAspect->Destroy();
    // The provider may call into scripts or objects that go with this facade.
    if (m_localData && SharedLocalData() == m_localData) SharedLocalData().reset();
}

// The pointer is not owned and goes stale once Setup replaces the provider or the facade holding
// it is destroyed.
ILocalData* IAP::LocalData() { return SharedLocalData().get(); }

std::string IAP::CurrentUserID() {
    const ILocalData* data = LocalData();
    return data ? data->UserID() : std::string();
}

PurshcaseSdkHandler* IAP::Handler() { return PurchaseSDK::Instance().handler(); }

int32_t IAP::IsTestFlag() { return GameOptionsSetting::EnableDBG() ? 1 : 0; }

void IAP::Setup(int32_t apiVersion, std::shared_ptr<ILocalData> localData, const std::string& shopInfoUrl,
                const std::string& generate_gorder_id, const std::string& verify_gorder_id,
                const std::string& gorder_patch) {
    m_apiVersion = apiVersion;
    m_setuped = true;
    // Copied before the move below empties the parameter; both must hold the same object for the
    // destructor's comparison.
    m_localData = localData;
    SharedLocalData() = std::move(localData);
    m_isPurchaseDataDirty = false;
    m_purchaseData = PurchaseData::Load();
    NetworkManager* network = NetworkManager::Instance();
    if (!network) network = NetworkManager::CreateInstance();
    network->AddProtocolUrl(ProtocolNames::PROTOCOL_GET_SHOP_INFO, shopInfoUrl);
    network->AddProtocolUrl(ProtocolNames::PROTOCOL_GENERATE_GORDER_ID, generate_gorder_id);
    network->AddProtocolUrl(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, verify_gorder_id);
    network->AddProtocolUrl(ProtocolNames::PROTOCOL_GORDER_PATCH, gorder_patch);
    // The handler needs the facade before a purchase can start: PelkoPurchaseHandler reads the API
    // version from it and otherwise sends 1.
    if (PurshcaseSdkHandler* handler = Handler()) handler->SetIAP(this);
    payAspect->Start();
    productionAspect->Start();
    resissueAspect->Start();
    orderPatchAspect->Start();
    supplementAspect->Start();
    // Takes the first step at once, so every countdown set by a Start above is already one step
    // shorter when Setup returns.
    UpdateBySec();
}

void IAP::Update(float deltaTime) {
    if (!m_setuped) return;
    // However often the book was marked since the last frame, it is written once.
    if (m_isPurchaseDataDirty) {
        m_isPurchaseDataDirty = false;
        SavePurchaseDataNow();
    }
    m_timer += deltaTime;
    if (m_timer > 1.0f) {
        // Subtracting keeps the remainder: 0.9 plus a 0.25 frame gives one step and leaves 0.15. A
        // long frame still gives one step, and the rest is caught up by one step in each following
        // frame.
        m_timer -= 1.0f;
        UpdateBySec();
    }
    // Runs every frame, not once a second like the stages above.
    verifyGorderIDAspect->Update();
}

void IAP::UpdateBySec() {
    // Before payAspect, so that a retried store init in the same step gets the list as this stage
    // left it.
    productionAspect->UpdateBySec();
    payAspect->UpdateBySec();
    resissueAspect->UpdateBySec();
    orderPatchAspect->UpdateBySec();
    supplementAspect->UpdateBySec();
}

void IAP::StartPurchase(const std::string& productionID, const std::optional<std::string>& opt1,
                        const std::optional<std::string>& opt2, const std::optional<std::string>& opt3) {
    if (!m_setuped) {
        PurchaseError(PurchaseErrorCode::DidNotSetuped, productionID);
        return;
    }
    purchaseAspect->StartPurchase(productionID, opt1, opt2, opt3);
}

void IAP::RestoreAll() {
    if (!m_setuped) {
        PurchaseError(PurchaseErrorCode::DidNotSetuped, std::nullopt);
        return;
    }
    payAspect->RestoreAll();
}

std::shared_ptr<ProductionInfoList> IAP::GetProductions() { return productionAspect->GetProductions(); }

std::optional<std::string> IAP::GetProductionPrice(const std::optional<std::string>& productionID, PriceTypes priceType) {
    return productionAspect->GetProductionPrice(productionID, priceType);
}

double IAP::GetProductionServerPrice(const std::string& productionID, PriceTypes priceType) {
    return productionAspect->GetProductionServerPrice(productionID, priceType);
}

std::optional<std::string> IAP::GetSubsProductionOrderID(const std::optional<std::string>& productionID) {
    if (!m_setuped) return std::nullopt;
    return productionAspect->GetSubsProductionOrderID(productionID);
}

void IAP::SetDebugMode(bool enabled) {
    if (PurshcaseSdkHandler* handler = Handler()) handler->SetDebugMode(enabled);
}

bool IAP::IsInDebugMode() {
    PurshcaseSdkHandler* handler = Handler();
    return handler && handler->IsInDebugMode();
}

void IAP::SetPurchaseDataDirty() {
    // Before Setup the book is the constructor's empty one, and saving it could replace stored
    // orders.
    if (m_setuped) m_isPurchaseDataDirty = true;
}

void IAP::SavePurchaseDataNow() {
    if (!m_setuped) return;
    // Cleared before the attempt and set again only if saving throws, so a failed write does not
    // count as done.
    m_isPurchaseDataDirty = false;
    try {
        m_purchaseData->Save();
    } catch (const std::exception& error) {
        // Kept dirty: the next tick tries again.
        m_isPurchaseDataDirty = true;
        Log::LogError(std::string("[IAP] purchase data not saved: ") + error.what());
    }
}

void IAP::Destroy() {
    if (!m_setuped) return;
    // Store events are cut off first, then the game's listener is dropped; unsaved changes are
    // written last.
    payAspect->Destroy();
    PurchaseCallback.reset();
    if (m_isPurchaseDataDirty) SavePurchaseDataNow();
}

void IAP::PurchaseError(PurchaseErrorCode code, const std::optional<std::string>& productionID) {
    if (PurchaseCallback) PurchaseCallback->PurchaseError(code, productionID);
}

void IAP::PurchaseSuccess(std::shared_ptr<OrderResultData> result) {
    if (PurchaseCallback) PurchaseCallback->PurchaseSuccess(std::move(result));
}

}  // namespace brivane::common::iap
