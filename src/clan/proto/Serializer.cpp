/*
 * Turns records into JSON text and reads text back, with both text and parsed JSON ending in the
 * same ReadInto. Parse applies the caps before any record is touched.
 */
#include "clan/proto/Serializer.h"

namespace Clan {

std::string Serializer::ToJson(const JsonRecord& record) {
    Json out = Json::object();
    record.WriteJson(out);
    return out.dump();
}

Json Serializer::Parse(const std::string& text) {
    if (text.size() > MaxTextBytes) throw RecordError("text too long");
    try {
        return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            // RecordError is not a Json::exception, so it passes the catch below with its own
            // message.
            if (depth > MaxDepth) throw RecordError("text nested too deeply");
            return true;
        });
    } catch (const Json::exception& e) {
        throw RecordError(e.what());
    }
}

void Serializer::ReadInto(const std::string& text, JsonRecord& record) { ReadInto(Parse(text), record); }

void Serializer::ReadInto(const Json& json, JsonRecord& record) {
    if (!json.is_object()) throw RecordError("text is not a JSON object");
    record.ReadJson(json);
}

std::shared_ptr<Proto::Object> Serializer::ToObject(const std::string& text, const ProtoType& type) {
    // Checked before parsing, so an empty type gives null even for malformed text, without
    // throwing.
    if (!type) return nullptr;
    return ToObject(Parse(text), type);
}

std::shared_ptr<Proto::Object> Serializer::ToObject(const Json& json, const ProtoType& type) {
    if (!type) return nullptr;
    auto record = type();
    ReadInto(json, *record);
    return record;
}

}  // namespace Clan
