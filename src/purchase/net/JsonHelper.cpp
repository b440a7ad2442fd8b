/*
 * Parses JSON under fixed limits and reads typed members from it, with JsonError as the one
 * failure callers have to catch. The readers start with Member, whose null result means there is
 * nothing to read. They then test the JSON type before converting, so the text "5" is never taken
 * for the number 5.
 */
#include "purchase/net/JsonHelper.h"

#include <limits>

namespace brivane::common::iap {

namespace {

// The result points into object and is valid only while object lives unchanged.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) throw JsonError(std::string("not an object where \"") + key + "\" is read");
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

[[noreturn]] void WrongType(const char* key) { throw JsonError(std::string("member \"") + key + "\" has the wrong type"); }

// Compares in 64 bits before narrowing. For int32_t, 2147483648 throws; for uint32_t, -1 throws
// because it is below 0. A number such as 1.0 is a float to the parser and throws as well.
template <typename I>
void ReadInteger(const Json& object, const char* key, I& value) {
    const Json* member = Member(object, key);
    if (!member) return;
    // Tested first because is_number_integer is also true for unsigned numbers, and one above the
    // int64_t range would turn negative in the branch below.
    if (member->is_number_unsigned()) {
        const uint64_t number = member->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<I>::max())) WrongType(key);
        value = static_cast<I>(number);
    } else if (member->is_number_integer()) {
        const int64_t number = member->get<int64_t>();
        // The upper bound is compared as unsigned and only for positive numbers; a cast -5 would
        // become a huge value and be refused.
        if (number < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (number > 0 && static_cast<uint64_t>(number) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            WrongType(key);
        value = static_cast<I>(number);
    } else {
        WrongType(key);
    }
}

}  // namespace

std::optional<Json> JsonHelper::DeserializeObject(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (text.size() > MaxTextBytes) throw JsonError("text too large");
    bool tooDeep = false;
    // Once the limit is passed the flag stays set and all further events are discarded. The parser
    // does not throw for this, so the flag is checked after parsing.
    Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json parsed;
    try {
        parsed = Json::parse(text, limit);
    } catch (const Json::exception& error) {
        throw JsonError(error.what());
    }
    // Has to come before the null test: a discarded root comes back as null, and text nested too
    // deeply would pass for no value.
    if (tooDeep) throw JsonError("text nested too deeply");
    if (parsed.is_null()) return std::nullopt;
    return parsed;
}

void JsonHelper::Read(const Json& object, const char* key, std::string& value) {
    if (const Json* member = Member(object, key)) {
        if (!member->is_string()) WrongType(key);
        value = member->get<std::string>();
    }
}

// Unlike the plain string reader, this one clears the old value when the member is absent.
void JsonHelper::Read(const Json& object, const char* key, std::optional<std::string>& value) {
    if (!Member(object, key)) {
        value.reset();
        return;
    }
    std::string text;
    Read(object, key, text);
    value = std::move(text);
}

void JsonHelper::Read(const Json& object, const char* key, bool& value) {
    if (const Json* member = Member(object, key)) {
        if (!member->is_boolean()) WrongType(key);
        value = member->get<bool>();
    }
}

void JsonHelper::Read(const Json& object, const char* key, int32_t& value) { ReadInteger(object, key, value); }
void JsonHelper::Read(const Json& object, const char* key, int64_t& value) { ReadInteger(object, key, value); }
void JsonHelper::Read(const Json& object, const char* key, uint32_t& value) { ReadInteger(object, key, value); }

// Whole numbers are accepted too: 5 reads as 5.0.
void JsonHelper::Read(const Json& object, const char* key, double& value) {
    if (const Json* member = Member(object, key)) {
        if (!member->is_number()) WrongType(key);
        value = member->get<double>();
    }
}

const Json* JsonHelper::Object(const Json& object, const char* key) {
    const Json* member = Member(object, key);
    if (member && !member->is_object()) WrongType(key);
    return member;
}

const Json* JsonHelper::List(const Json& object, const char* key) {
    const Json* member = Member(object, key);
    if (member && !member->is_array()) WrongType(key);
    // Exactly 4096 items pass; 4097 throw.
    if (member && member->size() > MaxListItems) throw JsonError(std::string("list \"") + key + "\" too long");
    return member;
}

}  // namespace brivane::common::iap
