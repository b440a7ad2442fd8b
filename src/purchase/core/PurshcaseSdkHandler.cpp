/*
 * Creates the single PurchaseSDK on first use and keeps it until exit.
 */
#include "purchase/core/PurshcaseSdkHandler.h"

namespace brivane::common::iap {

PurchaseSDK& PurchaseSDK::Instance() {
    static PurchaseSDK instance;
    return instance;
}

}  // namespace brivane::common::iap
