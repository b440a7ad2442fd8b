#pragma once
// The JSON form of the purchase records: each record lists its fields once (IAP_RECORD_FIELDS),
// in wire order, and that one list both writes the object (the base record's members first)
// and reads it back through JsonHelper's capped, type-checked readers, so the two directions
// cannot drift apart. Reading: a member of the wrong type throws JsonError; an absent or null
// member keeps the field's value, except that texts that may be null, nested records and lists
// become null.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/net/JsonHelper.h"

namespace brivane::common::iap {

// Base of every record with a field table; a record without fields writes "{}".
class FieldRecord {
public:
    virtual ~FieldRecord() = default;
    virtual Json ToJson() const { return Json::object(); }
    // Fills the record from a JSON object; throws JsonError when it does not fit.
    virtual void FromJson(const Json&) {}
};

namespace RecordFields {

template <typename T>
Json Value(const T& value) {
    return value;
}
inline Json Value(const std::optional<std::string>& text) { return JsonHelper::Text(text); }
template <typename R>
Json Value(const std::shared_ptr<R>& record) {
    return record ? record->ToJson() : Json(nullptr);
}
template <typename R>
Json Items(const std::vector<std::shared_ptr<R>>& items) {
    Json array = Json::array();
    for (const auto& item : items) array.push_back(Value(item));
    return array;
}
template <typename R>
Json Value(const std::optional<std::vector<std::shared_ptr<R>>>& list) {
    return list ? Items(*list) : Json(nullptr);
}
template <typename R>
Json Value(const std::shared_ptr<std::vector<std::shared_ptr<R>>>& list) {
    return list ? Items(*list) : Json(nullptr);
}

template <typename T>
void Read(const Json& object, const char* key, T& value) {
    JsonHelper::Read(object, key, value);
}
template <typename R>
void Read(const Json& object, const char* key, std::shared_ptr<R>& record) {
    const Json* member = JsonHelper::Object(object, key);
    if (!member) {
        record.reset();
        return;
    }
    auto read = std::make_shared<R>();
    read->FromJson(*member);
    record = std::move(read);
}
// Null items are skipped.
template <typename R>
std::vector<std::shared_ptr<R>> ReadItems(const Json& array) {
    std::vector<std::shared_ptr<R>> items;
    for (const Json& item : array) {
        if (item.is_null()) continue;
        auto read = std::make_shared<R>();
        read->FromJson(item);
        items.push_back(std::move(read));
    }
    return items;
}
template <typename R>
void Read(const Json& object, const char* key, std::optional<std::vector<std::shared_ptr<R>>>& list) {
    const Json* array = JsonHelper::List(object, key);
    if (array) list = ReadItems<R>(*array);
    else list.reset();
}
template <typename R>
void Read(const Json& object, const char* key, std::shared_ptr<std::vector<std::shared_ptr<R>>>& list) {
    const Json* array = JsonHelper::List(object, key);
    if (array) list = std::make_shared<std::vector<std::shared_ptr<R>>>(ReadItems<R>(*array));
    else list.reset();
}

}  // namespace RecordFields
}  // namespace brivane::common::iap

#define IAP_FIELD_WRITE(field) out[#field] = ::brivane::common::iap::RecordFields::Value(field);
#define IAP_FIELD_READ(field) ::brivane::common::iap::RecordFields::Read(in, #field, field);

// Declares the JSON form of a record: its base and its own fields in wire order.
#define IAP_RECORD_FIELDS(Base, ...)                                                    \
    ::brivane::common::iap::Json ToJson() const override {                              \
        ::brivane::common::iap::Json out = Base::ToJson();                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IAP_FIELD_WRITE, __VA_ARGS__))         \
        return out;                                                                     \
    }                                                                                   \
    void FromJson(const ::brivane::common::iap::Json& in) override {                    \
        Base::FromJson(in);                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IAP_FIELD_READ, __VA_ARGS__))          \
    }
