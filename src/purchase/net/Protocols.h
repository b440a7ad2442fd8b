#pragma once
// The order server's four protocols with their records and block times.

#include <map>
#include <optional>
#include <string>

namespace brivane::common::iap {

enum class ProtocolTypes { normal = 0, getRouter = 1, login = 2, fixConflict = 3 };

struct ProtocolNames {
    static constexpr const char* PROTOCOL_GET_SHOP_INFO = "get_shop_info";
    static constexpr const char* PROTOCOL_GENERATE_GORDER_ID = "generate_gorder_id";
    static constexpr const char* PROTOCOL_VERIFY_GORDER_ID = "verify_gorder_id";
    static constexpr const char* PROTOCOL_GORDER_PATCH = "gorder_patch";
};

struct ProtocolCfg {
    std::string name;
    // Seconds in which a second request is refused; 0 never; below 0 one request at a time.
    float blockTime = 0.5f;
    std::optional<std::string> request;   // request record type; nothing: the envelope alone
    std::optional<std::string> response;  // reply record type; nothing: ResponseData
    ProtocolTypes type = ProtocolTypes::normal;
    bool IsSingle() const { return blockTime < 0; }
};

class Protocols {
public:
    static void Setup();
    // Null for an unknown name.
    static const ProtocolCfg* GetProtocol(const std::string& name);

private:
    static std::map<std::string, ProtocolCfg>& Table();
};

}  // namespace brivane::common::iap
