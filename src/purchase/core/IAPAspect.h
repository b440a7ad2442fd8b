#pragma once
// One stage of the purchase facade: each keeps its facade and does one job.

namespace brivane::common::iap {

class IAP;

class IAPAspect {
public:
    explicit IAPAspect(IAP& iap) : m_iap(iap) {}
    virtual ~IAPAspect() = default;
    IAPAspect(const IAPAspect&) = delete;
    IAPAspect& operator=(const IAPAspect&) = delete;

protected:
    IAP& m_iap;
};

}  // namespace brivane::common::iap
