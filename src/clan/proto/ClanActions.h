#pragma once
// The catalogue of clan actions: action string <-> action type <-> record class, and which
// request each reply answers. Filled once on the main thread before the first connection and
// only read afterwards (also from the socket thread).

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "clan/proto/ActionType.h"
#include "clan/proto/Serializer.h"

namespace Clan {

class ClanActions {
public:
    struct ActionProto {
        ActionType actionType = ActionType::None;
        ProtoType protoType;
    };
    using Parser = std::function<std::shared_ptr<Proto::Response>(const std::string&, const ProtoType&)>;

    static constexpr std::size_t CatalogueSize = 62;

    static void Init();
    static bool IsInit() { return isInit; }
    static ActionType GetActionTypeByStr(const std::string& action);
    static std::optional<std::string> GetActionStrByType(ActionType type);
    // The request action that a reply type answers; none outside the pairing table.
    static std::optional<std::string> GetReqActionStr(ActionType replyType);
    static std::shared_ptr<Proto::Response> DecodeResp(ActionType type, const std::string& text, const Parser& parser);

    // A new record of class T with its action string (empty when the type has none).
    template <typename T>
    static std::shared_ptr<T> CreateProto(ActionType type) {
        auto record = std::make_shared<T>();
        record->action = GetActionStrByType(type).value_or("");
        return record;
    }
    // A new request or message record of the catalogue's class; none for other types;
    // std::invalid_argument for a type without an action string.
    static std::shared_ptr<Proto::Object> CreateProto(ActionType type);

    static bool IsResponse(ActionType type) { return In(type, 26, 45); }
    static bool IsBroadcast(ActionType type) { return In(type, 48, 64); }
    static bool IsPong(ActionType type) { return type == ActionType::Pong; }
    static std::size_t Size() { return actionsMap.size(); }

private:
    static bool In(ActionType type, int32_t low, int32_t high) {
        const auto v = static_cast<int32_t>(type);
        return v >= low && v <= high;
    }

    static bool isInit;
    static std::unordered_map<std::string, ActionProto> actionsMap;
    static std::unordered_map<ActionType, std::string, ActionTypeComparer, ActionTypeComparer> actionTypeStrMap;
    static std::unordered_map<ActionType, ActionType, ActionTypeComparer, ActionTypeComparer> responseMap;
};

}  // namespace Clan
