#include "purchase/net/NetworkData.h"

#include <array>
#include <string_view>

#include "purchase/core/IAP.h"
#include "purchase/net/TimeHelper.h"

namespace brivane::common::iap {

namespace {

using H = JsonHelper;

// Members whose values never reach a log line.
constexpr std::array<std::string_view, 18> kHiddenMembers = {
    "user_id", "device_id", "adjust_adid", "adjust_gpsadid", "adjust_idfa", "onsignal_playerid", "social_id", "social_token",
    "fb_email", "push_id", "gorder_id", "sorder_id", "receipt", "iap_user_id", "gp_token", "signature",
    "subscription_id", "fb_name"};

bool Hidden(const std::string& key) {
    for (std::string_view hidden : kHiddenMembers)
        if (key == hidden) return true;
    return false;
}

std::string Scalar(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

Json Merge(Json base, const Json& more) {
    for (auto it = more.begin(); it != more.end(); ++it) base[it.key()] = it.value();
    return base;
}

template <typename R>
void ReadShared(const Json& object, const char* key, std::shared_ptr<R>& record) {
    const Json* member = H::Object(object, key);
    if (!member) {
        record.reset();
        return;
    }
    record = std::make_shared<R>();
    record->FromJson(*member);
}

}  // namespace

std::string NetworkData::ToString(int offset) const { return Dump(DumpJson(), offset); }

std::string NetworkData::Dump(const Json& object, int offset) {
    const std::string indent(static_cast<std::size_t>(4 * (offset < 0 ? 0 : offset)), ' ');
    std::string text;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Json& value = it.value();
        text += indent + "[" + it.key() + ":";
        if (Hidden(it.key()) && !value.is_null()) {
            text += "***";
        } else if (value.is_object()) {
            text += "\n" + Dump(value, offset + 1) + indent;
        } else if (value.is_array()) {
            text += " [";
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i].is_object())
                    text += (i ? ",\n" : "") + std::string("{\n") + Dump(value[i], offset + 1) + indent + "}";
                else
                    text += (i ? ", " : "") + Scalar(value[i]);
            }
            text += "]";
        } else if (!value.is_null()) {
            text += Scalar(value);
        }
        text += "]\n";
    }
    return text;
}

void RequestData::Setup() {
    const ILocalData* data = IAP::LocalData();
    client_time = TimeHelper::NowTimestamp();
    if (!data) return;
    user_id = data->UserID();
    device_id = data->DeviceID();
    packagename = data->PackageName();
    appversion = data->AppVersion();
    platform = data->Platform();
    adjust_adid = data->AttributionAdID();
    adjust_gpsadid = data->AttributionGPsadID();
    adjust_idfa = data->AttributionIDfa();
    onsignal_playerid = data->PushServicePlayerid();
    country = data->Country();
    systemversion = data->SystemVersion();
    devicemodle = data->DeviceModle();
    social_id = data->SocialID();
    social_type = data->SocialType();
    social_token = data->SocialToken();
    fb_name = data->SocialName();
    fb_email = data->SocialEmail();
    push_id = data->PushID();
    channel = data->Channel();
    appname = data->AppName();
    timezone_offset = data->TimezoneOffset();
    log_opt = data->LogOpt();
    location = data->Location();
}

Json RequestData::ToJson() const {
    return Json{{"user_id", user_id},
                {"device_id", device_id},
                {"client_time", client_time},
                {"packagename", packagename},
                {"appversion", appversion},
                {"platform", platform},
                {"adjust_adid", adjust_adid},
                {"adjust_gpsadid", adjust_gpsadid},
                {"adjust_idfa", adjust_idfa},
                {"onsignal_playerid", onsignal_playerid},
                {"country", country},
                {"systemversion", systemversion},
                {"devicemodle", devicemodle},
                {"social_id", social_id},
                {"social_type", social_type},
                {"social_token", social_token},
                {"fb_name", fb_name},
                {"fb_email", fb_email},
                {"fb_gender", H::Text(fb_gender)},
                {"fb_age", fb_age},
                {"push_id", push_id},
                {"channel", channel},
                {"appname", appname},
                {"timezone_offset", timezone_offset},
                {"log_opt", log_opt},
                {"location", location}};
}

void RequestData::FromJson(const Json& o) {
    H::Read(o, "user_id", user_id);
    H::Read(o, "device_id", device_id);
    H::Read(o, "client_time", client_time);
    H::Read(o, "packagename", packagename);
    H::Read(o, "appversion", appversion);
    H::Read(o, "platform", platform);
    H::Read(o, "adjust_adid", adjust_adid);
    H::Read(o, "adjust_gpsadid", adjust_gpsadid);
    H::Read(o, "adjust_idfa", adjust_idfa);
    H::Read(o, "onsignal_playerid", onsignal_playerid);
    H::Read(o, "country", country);
    H::Read(o, "systemversion", systemversion);
    H::Read(o, "devicemodle", devicemodle);
    H::Read(o, "social_id", social_id);
    H::Read(o, "social_type", social_type);
    H::Read(o, "social_token", social_token);
    H::Read(o, "fb_name", fb_name);
    H::Read(o, "fb_email", fb_email);
    H::Read(o, "fb_gender", fb_gender);
    H::Read(o, "fb_age", fb_age);
    H::Read(o, "push_id", push_id);
    H::Read(o, "channel", channel);
    H::Read(o, "appname", appname);
    H::Read(o, "timezone_offset", timezone_offset);
    H::Read(o, "log_opt", log_opt);
    H::Read(o, "location", location);
}

Json RequestData::DumpJson() const {
    const Json envelope = RequestData::ToJson();
    Json own = ToJson();
    for (auto it = envelope.begin(); it != envelope.end(); ++it) own.erase(it.key());
    return own;
}

Json GetShopInfoSendData::ToJson() const { return Merge(RequestData::ToJson(), Json{{"api_version", api_version}}); }

void GetShopInfoSendData::FromJson(const Json& o) {
    RequestData::FromJson(o);
    H::Read(o, "api_version", api_version);
}

Json GenerateGorderIdSendData::ToJson() const {
    return Merge(RequestData::ToJson(), Json{{"production_id", production_id},
                                             {"is_test", is_test},
                                             {"level", level},
                                             {"opt1", H::Text(opt1)},
                                             {"opt2", H::Text(opt2)},
                                             {"opt3", H::Text(opt3)},
                                             {"api_version", api_version}});
}

void GenerateGorderIdSendData::FromJson(const Json& o) {
    RequestData::FromJson(o);
    H::Read(o, "production_id", production_id);
    H::Read(o, "is_test", is_test);
    H::Read(o, "level", level);
    H::Read(o, "opt1", opt1);
    H::Read(o, "opt2", opt2);
    H::Read(o, "opt3", opt3);
    H::Read(o, "api_version", api_version);
}

Json VerifyGorderIdSendData::ToJson() const {
    return Merge(RequestData::ToJson(), Json{{"gorder_id", H::Text(gorder_id)},
                                             {"sorder_id", H::Text(sorder_id)},
                                             {"is_patch", is_patch},
                                             {"receipt", receipt},
                                             {"is_test", is_test},
                                             {"level", level},
                                             {"production_id", production_id},
                                             {"iap_user_id", iap_user_id},
                                             {"api_version", api_version}});
}

void VerifyGorderIdSendData::FromJson(const Json& o) {
    RequestData::FromJson(o);
    H::Read(o, "gorder_id", gorder_id);
    H::Read(o, "sorder_id", sorder_id);
    H::Read(o, "is_patch", is_patch);
    H::Read(o, "receipt", receipt);
    H::Read(o, "is_test", is_test);
    H::Read(o, "level", level);
    H::Read(o, "production_id", production_id);
    H::Read(o, "iap_user_id", iap_user_id);
    H::Read(o, "api_version", api_version);
}

Json GorderPatchSendData::ToJson() const {
    return Merge(RequestData::ToJson(), Json{{"gorder_id", H::Text(gorder_id)},
                                             {"client_status", client_status},
                                             {"sdk_failed_code", sdk_failed_code},
                                             {"is_test", is_test},
                                             {"level", level},
                                             {"api_version", api_version}});
}

void GorderPatchSendData::FromJson(const Json& o) {
    RequestData::FromJson(o);
    H::Read(o, "gorder_id", gorder_id);
    H::Read(o, "client_status", client_status);
    H::Read(o, "sdk_failed_code", sdk_failed_code);
    H::Read(o, "is_test", is_test);
    H::Read(o, "level", level);
    H::Read(o, "api_version", api_version);
}

Json ResponseData::ToJson() const { return Json{{"requestID", requestID}, {"status", status}, {"errlog", errlog}}; }

void ResponseData::FromJson(const Json& o) {
    H::Read(o, "requestID", requestID);
    H::Read(o, "status", status);
    H::Read(o, "errlog", errlog);
}

Json ProductionInfo::ToJson() const {
    return Merge(ResponseData::ToJson(), Json{{"name", H::Text(name)},
                                              {"type", type},
                                              {"channel", channel},
                                              {"identifier", identifier},
                                              {"package_name", package_name},
                                              {"content", content},
                                              {"price", price},
                                              {"price_tag", price_tag},
                                              {"price_cn", price_cn},
                                              {"price_tag_cn", price_tag_cn},
                                              {"logo", logo},
                                              {"title", title},
                                              {"local_name", local_name},
                                              {"local_desc", local_desc},
                                              {"discount", discount},
                                              {"first_multiple", first_multiple}});
}

void ProductionInfo::FromJson(const Json& o) {
    ResponseData::FromJson(o);
    H::Read(o, "name", name);
    H::Read(o, "type", type);
    H::Read(o, "channel", channel);
    H::Read(o, "identifier", identifier);
    H::Read(o, "package_name", package_name);
    H::Read(o, "content", content);
    H::Read(o, "price", price);
    H::Read(o, "price_tag", price_tag);
    H::Read(o, "price_cn", price_cn);
    H::Read(o, "price_tag_cn", price_tag_cn);
    H::Read(o, "logo", logo);
    H::Read(o, "title", title);
    H::Read(o, "local_name", local_name);
    H::Read(o, "local_desc", local_desc);
    H::Read(o, "discount", discount);
    H::Read(o, "first_multiple", first_multiple);
}

Json GetShopInfoReceiveData::ToJson() const {
    Json list = nullptr;
    if (info) {
        list = Json::array();
        for (const auto& product : *info) list.push_back(product ? product->ToJson() : Json(nullptr));
    }
    return Merge(ResponseData::ToJson(), Json{{"info", list}});
}

void GetShopInfoReceiveData::FromJson(const Json& o) {
    ResponseData::FromJson(o);
    const Json* list = H::List(o, "info");
    if (!list) {
        info.reset();
        return;
    }
    info.emplace();
    for (const Json& item : *list) {
        if (item.is_null()) continue;
        auto product = std::make_shared<ProductionInfo>();
        product->FromJson(item);
        info->push_back(std::move(product));
    }
}

Json GenerateGorderIdReceiveData::ToJson() const {
    return Merge(ResponseData::ToJson(), Json{{"gorder_id", H::Text(gorder_id)}});
}

void GenerateGorderIdReceiveData::FromJson(const Json& o) {
    ResponseData::FromJson(o);
    H::Read(o, "gorder_id", gorder_id);
}

Json SubscriptionReceiveData::ToJson() const {
    return Json{{"is_expired", is_expired},
                {"account_status", account_status},
                {"subscription_id", H::Text(subscription_id)},
                {"expired_date", expired_date}};
}

void SubscriptionReceiveData::FromJson(const Json& o) {
    H::Read(o, "is_expired", is_expired);
    H::Read(o, "account_status", account_status);
    H::Read(o, "subscription_id", subscription_id);
    H::Read(o, "expired_date", expired_date);
}

Json VerifyGorderIdReceiveData::ToJson() const {
    return Merge(ResponseData::ToJson(), Json{{"gorder_id", H::Text(gorder_id)},
                                              {"sorder_id", H::Text(sorder_id)},
                                              {"is_patch", is_patch},
                                              {"awards", awards},
                                              {"verify_result", verify_result},
                                              {"is_test", is_test},
                                              {"subscription", subscription ? subscription->ToJson() : Json(nullptr)}});
}

void VerifyGorderIdReceiveData::FromJson(const Json& o) {
    ResponseData::FromJson(o);
    H::Read(o, "gorder_id", gorder_id);
    H::Read(o, "sorder_id", sorder_id);
    H::Read(o, "is_patch", is_patch);
    H::Read(o, "awards", awards);
    H::Read(o, "verify_result", verify_result);
    H::Read(o, "is_test", is_test);
    ReadShared(o, "subscription", subscription);
}

Json GorderPatchReceiveData::ToJson() const {
    return Merge(ResponseData::ToJson(), Json{{"gorder_id", H::Text(gorder_id)}});
}

void GorderPatchReceiveData::FromJson(const Json& o) {
    ResponseData::FromJson(o);
    H::Read(o, "gorder_id", gorder_id);
}

std::shared_ptr<ResponseData> MakeResponseRecord(const std::string& typeName) {
    if (typeName == "GetShopInfoReceiveData") return std::make_shared<GetShopInfoReceiveData>();
    if (typeName == "GenerateGorderIdReceiveData") return std::make_shared<GenerateGorderIdReceiveData>();
    if (typeName == "VerifyGorderIdReceiveData") return std::make_shared<VerifyGorderIdReceiveData>();
    if (typeName == "GorderPatchReceiveData") return std::make_shared<GorderPatchReceiveData>();
    return std::make_shared<ResponseData>();
}

}  // namespace brivane::common::iap
