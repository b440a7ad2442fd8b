/*
 * Builds the protocol records in layers: NetworkData adds a type name and a log dump to the field
 * record, RequestData adds the envelope, and ResponseData adds the request id, status and error
 * text. A concrete request fills its envelope on construction, and the sender then sets the
 * remaining fields. Each record names its base and its own fields in IAP_RECORD_FIELDS, so a new
 * field has to be added to that list as well.
 */
#pragma once
// The records of the order-server protocols: the request envelope every request carries, the
// request and reply records of the four protocols, and their log dumps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/net/RecordFields.h"

namespace brivane::common::iap {

// Status codes of the order-server client; the same "status" field carries the server's verdicts.
namespace NetworkErrorCodes {
// The only status the purchase stage accepts as success.
constexpr int32_t NO_ERROR = 0;
constexpr int32_t UID_ERROR = 1;
constexpr int32_t TIME_OUT = -1;
constexpr int32_t FORBIDDEN = -2;
constexpr int32_t NOT_FOUND = -3;
constexpr int32_t SERVER_ERROR = -4;
constexpr int32_t NOT_INITED = -1000;
}  // namespace NetworkErrorCodes

class NetworkData : public FieldRecord {
public:
    // For a reply created by name, this must be the same text that MakeResponseRecord compares
    // with.
    virtual std::string TypeName() const = 0;
    // One "[name:value]" line per member, four spaces per indent level. Ids, receipts, tokens
    // and signatures show as "***": dumps go to the log.
    std::string ToString(int offset) const;
    // Works on bare JSON without a record, which lets it call itself for nested objects with the
    // offset raised by one.
    static std::string Dump(const Json& object, int offset);

protected:
    // What the dump shows: the record's own members.
    virtual Json DumpJson() const { return ToJson(); }
};

class RequestData : public NetworkData {
public:
    // Fills the envelope from the current local-data provider (IAP::LocalData).
    void Setup();
    // Holds the full values, ids and tokens included; use ToString for log lines.
    std::string ToJsonString() const { return JsonHelper::SerializeObject(ToJson()); }

    std::string user_id, device_id;
    int64_t client_time = 0;
    std::string packagename, appversion, platform, adjust_adid, adjust_gpsadid, adjust_idfa, onsignal_playerid,
        country, systemversion, devicemodle, social_id, social_type, social_token, fb_name, fb_email;
    // Setup does not touch fb_gender or fb_age, so they stay nothing and 0 unless a caller sets
    // them.
    std::optional<std::string> fb_gender;
    int32_t fb_age = 0;
    std::string push_id, channel, appname;
    int64_t timezone_offset = 0;
    std::string log_opt, location;
    IAP_RECORD_FIELDS(NetworkData, user_id, device_id, client_time, packagename, appversion, platform, adjust_adid,
                      adjust_gpsadid, adjust_idfa, onsignal_playerid, country, systemversion, devicemodle, social_id,
                      social_type, social_token, fb_name, fb_email, fb_gender, fb_age, push_id, channel, appname,
                      timezone_offset, log_opt, location)

protected:
    // Does not call Setup; each concrete request does so in its own constructor. Being protected,
    // it keeps the envelope from being created except as part of such a request.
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
    // The envelope is a snapshot taken here: a user or country that changes later does not reach a
    // request already built.
    GetShopInfoSendData() { Setup(); }
    std::string TypeName() const override { return "GetShopInfoSendData"; }
    int32_t api_version = 0;
    IAP_RECORD_FIELDS(RequestData, api_version)
};

class GenerateGorderIdSendData final : public RequestData {
public:
    GenerateGorderIdSendData() { Setup(); }
    std::string TypeName() const override { return "GenerateGorderIdSendData"; }
    std::string production_id;
    // Neither is part of the envelope, so Setup leaves both at 0 and the sender has to set them.
    int32_t is_test = 0, level = 0;
    // Handed on from StartPurchase as they are; nothing and an empty text stay different values.
    std::optional<std::string> opt1, opt2, opt3;
    int32_t api_version = 0;
    IAP_RECORD_FIELDS(RequestData, production_id, is_test, level, opt1, opt2, opt3, api_version)
};

class VerifyGorderIdSendData final : public RequestData {
public:
    VerifyGorderIdSendData() { Setup(); }
    std::string TypeName() const override { return "VerifyGorderIdSendData"; }
    // Optional, so a missing id can be told from an empty one.
    std::optional<std::string> gorder_id, sorder_id;
    bool is_patch = false;
    std::string receipt;
    int32_t is_test = 0, level = 0;
    std::string production_id, iap_user_id;
    int32_t api_version = 0;
    IAP_RECORD_FIELDS(RequestData, gorder_id, sorder_id, is_patch, receipt, is_test, level, production_id, iap_user_id,
                      api_version)
};

class GorderPatchSendData final : public RequestData {
public:
    GorderPatchSendData() { Setup(); }
    std::string TypeName() const override { return "GorderPatchSendData"; }
    std::optional<std::string> gorder_id;
    // Plain strings, so when unset they are empty and not null, unlike gorder_id above.
    std::string client_status, sdk_failed_code;
    int32_t is_test = 0, level = 0, api_version = 0;
    IAP_RECORD_FIELDS(RequestData, gorder_id, client_status, sdk_failed_code, is_test, level, api_version)
};

class ResponseData : public NetworkData {
public:
    ResponseData() = default;
    // Makes a reply from a code alone: ResponseData(7, NetworkErrorCodes::TIME_OUT) has status -1
    // and an empty errlog.
    ResponseData(uint32_t id, int32_t code) : requestID(id), status(code) {}
    std::string TypeName() const override { return "ResponseData"; }
    uint32_t requestID = 0;
    // Starts as an error, so a reply that was never filled in cannot pass for success.
    int32_t status = NetworkErrorCodes::NOT_INITED;
    std::string errlog;
    IAP_RECORD_FIELDS(NetworkData, requestID, status, errlog)
};

// Takes requestID, status and errlog from its base although it is an item of the product list. Its
// status starts at -1000, so judge the request by the status of the enclosing
// GetShopInfoReceiveData.
class ProductionInfo final : public ResponseData {
public:
    std::string TypeName() const override { return "ProductionInfo"; }
    // Only the exact text "sub" counts; any other type, the empty default included, gives false.
    bool Subscription() const { return type == "sub"; }
    std::optional<std::string> name;
    std::string type, channel, identifier, package_name, content;
    double price = 0;
    std::string price_tag;
    double price_cn = 0;
    std::string price_tag_cn, logo, title, local_name, local_desc;
    double discount = 0;
    int32_t first_multiple = 0;
    IAP_RECORD_FIELDS(ResponseData, name, type, channel, identifier, package_name, content, price, price_tag, price_cn,
                      price_tag_cn, logo, title, local_name, local_desc, discount, first_multiple)
};

class GetShopInfoReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GetShopInfoReceiveData"; }
    // Nothing when the reply had no list.
    std::optional<std::vector<std::shared_ptr<ProductionInfo>>> info;
    IAP_RECORD_FIELDS(ResponseData, info)
};

class GenerateGorderIdReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GenerateGorderIdReceiveData"; }
    std::optional<std::string> gorder_id;
    IAP_RECORD_FIELDS(ResponseData, gorder_id)
};

// A part of the verify reply and not a reply itself, so it has no status of its own and
// MakeResponseRecord does not create it.
class SubscriptionReceiveData final : public NetworkData {
public:
    std::string TypeName() const override { return "SubscriptionReceiveData"; }
    bool is_expired = false;
    int32_t account_status = 0;
    std::optional<std::string> subscription_id;
    int64_t expired_date = 0;
    IAP_RECORD_FIELDS(NetworkData, is_expired, account_status, subscription_id, expired_date)
};

class VerifyGorderIdReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "VerifyGorderIdReceiveData"; }
    std::optional<std::string> gorder_id, sorder_id;
    bool is_patch = false;
    std::string awards, verify_result;
    // A boolean here but a number in the requests. The bool reader of JsonHelper throws on 0 or 1,
    // so the two forms cannot be swapped.
    bool is_test = false;
    // Starts as null, so test it before reading the subscription.
    std::shared_ptr<SubscriptionReceiveData> subscription;
    IAP_RECORD_FIELDS(ResponseData, gorder_id, sorder_id, is_patch, awards, verify_result, is_test, subscription)
};

class GorderPatchReceiveData final : public ResponseData {
public:
    std::string TypeName() const override { return "GorderPatchReceiveData"; }
    std::optional<std::string> gorder_id;
    IAP_RECORD_FIELDS(ResponseData, gorder_id)
};

// A new empty reply record of the named type (plain ResponseData for an unknown or empty name).
std::shared_ptr<ResponseData> MakeResponseRecord(const std::string& typeName);

}  // namespace brivane::common::iap
