#pragma once
// JSON of the purchase library: indented text in member order, and capped, type-checked reading
// of the order server's replies and of the purchase-data file (both outside input).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace brivane::common::iap {

using Json = nlohmann::ordered_json;

// Any reply or file that does not read as the record it should be.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonHelper {
public:
    static constexpr std::size_t MaxTextBytes = 4u * 1024u * 1024u;
    static constexpr int MaxDepth = 16;
    static constexpr std::size_t MaxListItems = 4096;

    // One member per line, indented.
    static std::string SerializeObject(const Json& value) { return value.dump(2); }
    // Nothing for null or empty text; throws JsonError for text that is too large, too deep or
    // not JSON.
    static std::optional<Json> DeserializeObject(const std::string& text);

    // Member readers: an absent or null member keeps the value; a member of another type, or a
    // number out of range, throws JsonError.
    static void Read(const Json& object, const char* key, std::string& value);
    // Null reads as nothing here.
    static void Read(const Json& object, const char* key, std::optional<std::string>& value);
    static void Read(const Json& object, const char* key, bool& value);
    static void Read(const Json& object, const char* key, int32_t& value);
    static void Read(const Json& object, const char* key, int64_t& value);
    static void Read(const Json& object, const char* key, uint32_t& value);
    static void Read(const Json& object, const char* key, double& value);
    // The member as an object or list; nothing when absent or null, JsonError for another type.
    static const Json* Object(const Json& object, const char* key);
    static const Json* List(const Json& object, const char* key);
    // A text that may be null, as JSON.
    static Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }
};

}  // namespace brivane::common::iap
