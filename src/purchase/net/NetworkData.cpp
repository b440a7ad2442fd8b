/*
 * Fills the request envelope, writes records as log text and creates reply records by type name. A
 * dump starts from DumpJson, which for requests leaves out the envelope, and then goes through the
 * JSON recursively, masking hidden members in nested objects as well.
 */
#include "purchase/net/NetworkData.h"

#include <array>
#include <string_view>

#include "purchase/core/IAP.h"
#include "purchase/net/TimeHelper.h"

namespace brivane::common::iap {

namespace {

// Members whose values never reach a log line.
constexpr std::array<std::string_view, 18> kHiddenMembers = {
    "user_id", "device_id", "adjust_adid", "adjust_gpsadid", "adjust_idfa", "onsignal_playerid", "social_id", "social_token",
    "fb_email", "push_id", "gorder_id", "sorder_id", "receipt", "iap_user_id", "gp_token", "signature",
    "subscription_id", "fb_name"};

// Compares the whole key, case included. A new member that must stay out of the log needs its own
// entry in the list, and the array size has to grow with it.
bool Hidden(const std::string& key) {
    for (std::string_view hidden : kHiddenMembers)
        if (key == hidden) return true;
    return false;
}

// Strings are taken directly because dump would put quotes around them.
std::string Scalar(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

}  // namespace

std::string NetworkData::ToString(int offset) const { return Dump(DumpJson(), offset); }

std::string NetworkData::Dump(const Json& object, int offset) {
    // A negative offset counts as 0; an offset of 2 gives 8 spaces.
    const std::string indent(static_cast<std::size_t>(4 * (offset < 0 ? 0 : offset)), ' ');
    std::string text;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Json& value = it.value();
        text += indent + "[" + it.key() + ":";
        // Tested before the value's type, so a hidden object or list is masked as a whole. Null is
        // left blank, which lets the log show that an id was missing, while an empty text still
        // shows as stars.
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
    // Set before the early return, so a request has its time even without local data; the other
    // members then keep their defaults.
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

Json RequestData::DumpJson() const {
    // The qualified call skips virtual dispatch and gives the envelope alone, while the plain call
    // below gives the whole record. Removing the envelope's keys leaves just api_version for
    // GetShopInfoSendData and an empty object for BlankRequestData. A record's own field must not
    // reuse an envelope name, or it would vanish from the dump.
    const Json envelope = RequestData::ToJson();
    Json own = ToJson();
    for (auto it = envelope.begin(); it != envelope.end(); ++it) own.erase(it.key());
    return own;
}

// The names must equal the TypeName of each class. A new reply class needs a line here; without it
// the caller gets a plain ResponseData and its cast to the new class gives null.
std::shared_ptr<ResponseData> MakeResponseRecord(const std::string& typeName) {
    if (typeName == "GetShopInfoReceiveData") return std::make_shared<GetShopInfoReceiveData>();
    if (typeName == "GenerateGorderIdReceiveData") return std::make_shared<GenerateGorderIdReceiveData>();
    if (typeName == "VerifyGorderIdReceiveData") return std::make_shared<VerifyGorderIdReceiveData>();
    if (typeName == "GorderPatchReceiveData") return std::make_shared<GorderPatchReceiveData>();
    return std::make_shared<ResponseData>();
}

}  // namespace brivane::common::iap
