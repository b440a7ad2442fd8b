/*
 * Keeps the table that says, for each protocol name, which records go out and come back and how
 * often it may be sent.
 */
#include "purchase/net/Protocols.h"

namespace brivane::common::iap {

std::map<std::string, ProtocolCfg>& Protocols::Table() {
    static std::map<std::string, ProtocolCfg> table;
    return table;
}

// Rebuilds the table from nothing. Pointers from GetProtocol stay valid until the next call, so
// none may still be held by a request then.
void Protocols::Setup() {
    auto& table = Table();
    table.clear();
    auto add = [&table](const char* name, float blockTime, const char* request, const char* response) {
        table[name] = ProtocolCfg{name, blockTime, request, response, ProtocolTypes::normal};
    };
    add(ProtocolNames::PROTOCOL_GET_SHOP_INFO, 0.5f, "GetShopInfoSendData", "GetShopInfoReceiveData");
    add(ProtocolNames::PROTOCOL_GENERATE_GORDER_ID, 0.5f, "GenerateGorderIdSendData", "GenerateGorderIdReceiveData");
    add(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, 0.0f, "VerifyGorderIdSendData", "VerifyGorderIdReceiveData");
    add(ProtocolNames::PROTOCOL_GORDER_PATCH, -1.0f, "GorderPatchSendData", "GorderPatchReceiveData");
}

const ProtocolCfg* Protocols::GetProtocol(const std::string& name) {
    auto found = Table().find(name);
    return found == Table().end() ? nullptr : &found->second;
}

}  // namespace brivane::common::iap
