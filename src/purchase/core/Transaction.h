#pragma once
// What a store handler reports about one store payment; the phone side sends it as JSON.

#include <optional>
#include <string>

#include "purchase/net/RecordFields.h"

namespace brivane::common::iap {

struct Transaction : FieldRecord {
    bool isSucc = false;
    bool isVerified = false;
    std::string productionID;
    std::optional<std::string> sorderId;
    std::optional<std::string> originalSorderId;
    std::string iap_user_id;
    std::optional<std::string> gorderID;
    std::string receipt;
    std::string gptoken;
    std::string signature;
    std::optional<std::string> failCode;
    std::optional<std::string> optionArg;

    // Throws JsonError when the text is not a transaction.
    static Transaction Parse(const std::string& json);
    IAP_RECORD_FIELDS(FieldRecord, isSucc, isVerified, productionID, sorderId, originalSorderId, iap_user_id, gorderID,
                      receipt, gptoken, signature, failCode, optionArg)
};

}  // namespace brivane::common::iap
