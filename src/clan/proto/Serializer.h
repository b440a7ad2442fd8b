#pragma once
// Records to text and back. Text from outside is capped in size and nesting before it is read.

#include <functional>
#include <memory>
#include <string>

#include "clan/proto/Proto.h"

namespace Clan {

// A record class as the catalogue names it: makes an empty record of that class.
using ProtoType = std::function<std::shared_ptr<Proto::Object>()>;

class Serializer {
public:
    static constexpr std::size_t MaxTextBytes = 1u << 20;
    static constexpr int MaxDepth = 32;

    static std::string ToJson(const JsonRecord& record);
    // Parses text into a JSON value within the caps; RecordError otherwise.
    static Json Parse(const std::string& text);
    // The text read as a record of the class; RecordError when it is not such an object.
    static std::shared_ptr<Proto::Object> ToObject(const std::string& text, const ProtoType& type);
    template <typename T>
    static std::shared_ptr<T> ToObject(const std::string& text) {
        auto record = std::make_shared<T>();
        ReadInto(text, *record);
        return record;
    }
    static std::shared_ptr<Proto::Object> ToObject(const Json& json, const ProtoType& type);
    // Reads a JSON object's keys into a record that exists already.
    static void ReadInto(const std::string& text, JsonRecord& record);
    static void ReadInto(const Json& json, JsonRecord& record);
};

namespace Proto {
template <typename T>
std::shared_ptr<T> Serialize(const std::string& text) {
    return Serializer::ToObject<T>(text);
}
}  // namespace Proto

}  // namespace Clan
