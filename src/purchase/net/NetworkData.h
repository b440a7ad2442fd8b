#pragma once
// The records of the order-server protocols: the request envelope every request carries, the
// request and reply records of the four protocols, and their log dumps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/net/JsonHelper.h"

namespace brivane::common::iap {

// Status codes of the order-server client; the same "status" field carries the server's verdicts.
namespace NetworkErrorCodes {
constexpr int32_t NO_ERROR = 0;
constexpr int32_t UID_ERROR = 1;
constexpr int32_t TIME_OUT = -1;
constexpr int32_t FORBIDDEN = -2;
constexpr int32_t NOT_FOUND = -3;
constexpr int32_t SERVER_ERROR = -4;
constexpr int32_t NOT_INITED = -1000;
}  // namespace NetworkErrorCodes

class NetworkData {
public:
    virtual ~NetworkData() = default;
    // The record as a JSON object, members in wire order.
    virtual Json ToJson() const = 0;
    // Fills the record from a JSON object; throws JsonError when it does not fit.
    virtual void FromJson(const Json& object) = 0;
    virtual std::string TypeName() const = 0;
    // One "[name:value]" line per member, four spaces per indent level. Ids, receipts, tokens
    // and signatures show as "***": dumps go to the log.
    std::string ToString(int offset) const;
    static std::string Dump(const Json& object, int offset);

protected:
    // What the dump shows: the record's own members.
    virtual Json DumpJson() const { return ToJson(); }
};

class RequestData : public NetworkData {
public:
    // Fills the envelope from the current local-data provider (IAP::LocalData).
    void Setup();
    std::string ToJsonString() const { return JsonHelper::SerializeObject(ToJson()); }
    Json ToJson() const override;
    void FromJson(const Json& object) override;

    std::string user_id, device_id;
    int64_t client_time = 0;
    std::string packagename, appversion, platform, adjust_adid, adjust_gpsadid, adjust_idfa, onsignal_playerid,
        country, systemversion, devicemodle, social_id, social_type, social_token, fb_name, fb_email;
    std::optional<std::string> fb_gender;
    int32_t fb_age = 0;
    std::string push_id, channel, appname;
    int64_t timezone_offset = 0;
    std::string log_opt, location;

protected:
    RequestData() = default;
    Json DumpJson() const override;  // without the envelope
};

// The envelope alone, for a protocol without request fields.
class BlankRequestData final : public RequestData {
public:
    BlankRequestData() { Setup(); }
    std::string TypeName() const override { return "BlankRequestData"; }
};

class GetShopInfoSendData final : public RequestData {
public:
    GetShopInfoSendData() { Setup(); }
    std::string TypeName() const override { return "GetShopInfoSendData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    int32_t api_version = 0;
};

class GenerateGorderIdSendData final : public RequestData {
public:
    GenerateGorderIdSendData() { Setup(); }
    std::string TypeName() const override { return "GenerateGorderIdSendData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::string production_id;
    int32_t is_test = 0, level = 0;
    std::optional<std::string> opt1, opt2, opt3;
    int32_t api_version = 0;
};

class VerifyGorderIdSendData final : public RequestData {
public:
    VerifyGorderIdSendData() { Setup(); }
    std::string TypeName() const override { return "VerifyGorderIdSendData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::optional<std::string> gorder_id, sorder_id;
    bool is_patch = false;
    std::string receipt;
    int32_t is_test = 0, level = 0;
    std::string production_id, iap_user_id;
    int32_t api_version = 0;
};

class GorderPatchSendData final : public RequestData {
public:
    GorderPatchSendData() { Setup(); }
    std::string TypeName() const override { return "GorderPatchSendData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::optional<std::string> gorder_id;
    std::string client_status, sdk_failed_code;
    int32_t is_test = 0, level = 0, api_version = 0;
};

class ResponseData : public NetworkData {
public:
    ResponseData() = default;
    ResponseData(uint32_t id, int32_t code) : requestID(id), status(code) {}
    std::string TypeName() const override { return "ResponseData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    uint32_t requestID = 0;
    int32_t status = NetworkErrorCodes::NOT_INITED;
    std::string errlog;
};

class ProductionInfo final : public ResponseData {
public:
    std::string TypeName() const override { return "ProductionInfo"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    bool Subscription() const { return type == "sub"; }
    std::optional<std::string> name;
    std::string type, channel, identifier, package_name, content;
    double price = 0;
    std::string price_tag;
    double price_cn = 0;
    std::string price_tag_cn, logo, title, local_name, local_desc;
    double discount = 0;
    int32_t first_multiple = 0;
};

class GetShopInfoReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GetShopInfoReceiveData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    // Nothing when the reply had no list.
    std::optional<std::vector<std::shared_ptr<ProductionInfo>>> info;
};

class GenerateGorderIdReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GenerateGorderIdReceiveData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::optional<std::string> gorder_id;
};

class SubscriptionReceiveData final : public NetworkData {
public:
    std::string TypeName() const override { return "SubscriptionReceiveData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    bool is_expired = false;
    int32_t account_status = 0;
    std::optional<std::string> subscription_id;
    int64_t expired_date = 0;
};

class VerifyGorderIdReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "VerifyGorderIdReceiveData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::optional<std::string> gorder_id, sorder_id;
    bool is_patch = false;
    std::string awards, verify_result;
    bool is_test = false;
    std::shared_ptr<SubscriptionReceiveData> subscription;
};

class GorderPatchReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GorderPatchReceiveData"; }
    Json ToJson() const override;
    void FromJson(const Json& object) override;
    std::optional<std::string> gorder_id;
};

// A new empty reply record of the named type (plain ResponseData for an unknown or empty name).
std::shared_ptr<ResponseData> MakeResponseRecord(const std::string& typeName);

}  // namespace brivane::common::iap
