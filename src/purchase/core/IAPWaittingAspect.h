#pragma once
// The waiting stage: one start and one end for the game around overlapping waits of the
// network, the payment and a restore.

#include <cstdint>

#include "purchase/core/IAPAspect.h"

namespace brivane::common::iap {

class IAPWaittingAspect : public IAPAspect {
public:
    static constexpr int32_t Network = 1, Pay = 2, Restore = 4;
    using IAPAspect::IAPAspect;

    void StartWaitNetwork() { StartWait(Network); }
    void EndWaitNetwork() { EndWait(Network); }
    void StartWaitPay() { StartWait(Pay); }
    void EndWaitPay() { EndWait(Pay); }
    void StartWaitRestore() { StartWait(Restore); }
    void EndWaitRestore() { EndWait(Restore); }
    int32_t WaitFlag() const { return m_waitFlag; }

private:
    void StartWait(int32_t bit);
    void EndWait(int32_t bit);
    int32_t m_waitFlag = 0;
};

}  // namespace brivane::common::iap
