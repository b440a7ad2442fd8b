#include "purchase/core/IAPWaittingAspect.h"

#include "purchase/core/IAP.h"

namespace brivane::common::iap {

void IAPWaittingAspect::StartWait(int32_t bit) {
    if (m_waitFlag == 0 && m_iap.WaittingCallback) m_iap.WaittingCallback->StartWaitting();
    m_waitFlag |= bit;
}

// An end without its start changes nothing: the game sees exactly one end per start.
void IAPWaittingAspect::EndWait(int32_t bit) {
    if ((m_waitFlag & bit) == 0) return;
    m_waitFlag &= ~bit;
    if (m_waitFlag == 0 && m_iap.WaittingCallback) m_iap.WaittingCallback->EndWaitting();
}

}  // namespace brivane::common::iap
