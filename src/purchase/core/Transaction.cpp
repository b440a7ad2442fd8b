#include "purchase/core/Transaction.h"

namespace brivane::common::iap {

Transaction Transaction::Parse(const std::string& json) {
    using H = JsonHelper;
    const std::optional<Json> parsed = H::DeserializeObject(json);
    if (!parsed || !parsed->is_object()) throw JsonError("not a transaction");
    Transaction t;
    const Json& o = *parsed;
    H::Read(o, "isSucc", t.isSucc);
    H::Read(o, "isVerified", t.isVerified);
    H::Read(o, "productionID", t.productionID);
    H::Read(o, "sorderId", t.sorderId);
    H::Read(o, "originalSorderId", t.originalSorderId);
    H::Read(o, "iap_user_id", t.iap_user_id);
    H::Read(o, "gorderID", t.gorderID);
    H::Read(o, "receipt", t.receipt);
    H::Read(o, "gptoken", t.gptoken);
    H::Read(o, "signature", t.signature);
    H::Read(o, "failCode", t.failCode);
    H::Read(o, "optionArg", t.optionArg);
    return t;
}

Json Transaction::ToJson() const {
    using H = JsonHelper;
    return Json{{"isSucc", isSucc},
                {"isVerified", isVerified},
                {"productionID", productionID},
                {"sorderId", H::Text(sorderId)},
                {"originalSorderId", H::Text(originalSorderId)},
                {"iap_user_id", iap_user_id},
                {"gorderID", H::Text(gorderID)},
                {"receipt", receipt},
                {"gptoken", gptoken},
                {"signature", signature},
                {"failCode", H::Text(failCode)},
                {"optionArg", H::Text(optionArg)}};
}

}  // namespace brivane::common::iap
