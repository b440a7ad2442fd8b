/*
 * Parses JSON text into a Transaction; empty text, JSON null and values such as a list all end in
 * JsonError before FromJson runs.
 */
#include "purchase/core/Transaction.h"

namespace brivane::common::iap {

Transaction Transaction::Parse(const std::string& json) {
    const std::optional<Json> parsed = JsonHelper::DeserializeObject(json);
    if (!parsed || !parsed->is_object()) throw JsonError("not a transaction");
    Transaction t;
    t.FromJson(*parsed);
    return t;
}

}  // namespace brivane::common::iap
