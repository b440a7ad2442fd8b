#pragma once
// The text form of clan records: each record lists its fields once (CLAN_RECORD_FIELDS), in
// declaration order, and that list both writes the JSON object (keys in that order, the base
// record's fields first) and reads it (keys present are taken, others ignored, absent fields
// keep their defaults). Reading checks types and integer ranges and caps list lengths.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Clan {

using Json = nlohmann::ordered_json;

// Raised for text that is not a record of the expected form.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of every record with a text form; a record without fields writes "{}".
class JsonRecord {
public:
    virtual ~JsonRecord() = default;
    virtual void WriteJson(Json&) const {}
    virtual void ReadJson(const Json&) {}
};

template <typename T>
using List = std::optional<std::vector<T>>;

namespace Fields {

// Longest list a record accepts from outside.
inline constexpr std::size_t MaxListCount = 10000;

inline void WriteValue(Json& out, const std::string& v) { out = v; }
inline void WriteValue(Json& out, int32_t v) { out = v; }
inline void WriteValue(Json& out, int64_t v) { out = v; }
inline void WriteValue(Json& out, bool v) { out = v; }

template <typename R>
    requires std::is_base_of_v<JsonRecord, R>
void WriteValue(Json& out, const R& record) {
    out = Json::object();
    record.WriteJson(out);
}

template <typename R>
void WriteValue(Json& out, const std::shared_ptr<R>& record) {
    if (!record)
        out = nullptr;
    else
        WriteValue(out, *record);
}

template <typename E>
void WriteValue(Json& out, const List<E>& list) {
    if (!list) {
        out = nullptr;
        return;
    }
    out = Json::array();
    for (const auto& element : *list) {
        Json item;
        WriteValue(item, element);
        out.push_back(std::move(item));
    }
}

[[noreturn]] inline void Fail(const char* key, const char* expected) {
    throw RecordError(std::string("field \"") + key + "\": expected " + expected);
}

inline void ReadValue(const Json& in, const char* key, std::string& v) {
    if (in.is_null()) v.clear();
    else if (in.is_string()) v = in.get<std::string>();
    else Fail(key, "a string");
}

template <typename I>
    requires std::is_integral_v<I> && (!std::is_same_v<I, bool>)
void ReadValue(const Json& in, const char* key, I& v) {
    if (in.is_number_unsigned()) {
        const auto u = in.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(key, "a number in range");
        v = static_cast<I>(u);
    } else if (in.is_number_integer()) {
        const auto s = in.get<int64_t>();
        if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) Fail(key, "a number in range");
        v = static_cast<I>(s);
    } else {
        Fail(key, "an integer");
    }
}

inline void ReadValue(const Json& in, const char* key, bool& v) {
    if (!in.is_boolean()) Fail(key, "true or false");
    v = in.get<bool>();
}

template <typename R>
    requires std::is_base_of_v<JsonRecord, R>
void ReadValue(const Json& in, const char* key, R& record) {
    if (in.is_null()) return;
    if (!in.is_object()) Fail(key, "an object");
    record.ReadJson(in);
}

template <typename R>
void ReadValue(const Json& in, const char* key, std::shared_ptr<R>& record) {
    if (in.is_null()) {
        record.reset();
        return;
    }
    auto made = std::make_shared<R>();
    ReadValue(in, key, *made);
    record = std::move(made);
}

template <typename E>
void ReadValue(const Json& in, const char* key, List<E>& list) {
    if (in.is_null()) {
        list.reset();
        return;
    }
    if (!in.is_array()) Fail(key, "a list");
    if (in.size() > MaxListCount) Fail(key, "a shorter list");
    std::vector<E> read;
    read.reserve(in.size());
    for (const auto& item : in) {
        E element{};
        ReadValue(item, key, element);
        read.push_back(std::move(element));
    }
    list = std::move(read);
}

template <typename T>
void Write(Json& out, const char* key, const T& value) {
    WriteValue(out[key], value);
}

template <typename T>
void Read(const Json& in, const char* key, T& value) {
    const auto it = in.find(key);
    if (it != in.end()) ReadValue(*it, key, value);
}

}  // namespace Fields
}  // namespace Clan

#define CLAN_FIELD_WRITE(field) ::Clan::Fields::Write(out, #field, field);
#define CLAN_FIELD_READ(field) ::Clan::Fields::Read(in, #field, field);

// Declares the text form of a record: its base and its own fields in order.
#define CLAN_RECORD_FIELDS(Base, ...)                                                         \
    void WriteJson(::Clan::Json& out) const override {                                        \
        Base::WriteJson(out);                                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CLAN_FIELD_WRITE, __VA_ARGS__))              \
    }                                                                                         \
    void ReadJson(const ::Clan::Json& in) override {                                          \
        Base::ReadJson(in);                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CLAN_FIELD_READ, __VA_ARGS__))               \
    }
