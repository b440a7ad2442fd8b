// Every purchase record reads back exactly what it writes: each member filled with a value
// other than its default, read into a new record and written again, comes out the same, keys
// in the same order. A field written under one key and read under another, or not read at
// all, shows here.

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "purchase/core/Transaction.h"
#include "purchase/net/NetworkData.h"
#include "purchase/orders/PurchaseData.h"

namespace {

using namespace brivane::common::iap;

Json Filled(const Json& defaults);

// Members whose default is null or an empty list and that hold records.
Json Nested(const std::string& key) {
    if (key == "info") return Json::array({Filled(ProductionInfo().ToJson())});
    if (key == "subscription") return Filled(SubscriptionReceiveData().ToJson());
    if (key == "noticeList" || key == "asideNoticeList") return Json::array({Filled(NoticeInfo().ToJson())});
    if (key == "supplementList") return Json::array({Filled(SupplementInfo().ToJson())});
    return nullptr;
}

Json Filled(const Json& defaults) {
    Json filled = Json::object();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const Json& value = it.value();
        Json nested = Nested(it.key());
        if (!nested.is_null()) filled[it.key()] = nested;
        else if (value.is_boolean()) filled[it.key()] = !value.get<bool>();
        else if (value.is_number_float()) filled[it.key()] = 2.5;
        else if (value.is_number()) filled[it.key()] = 7;
        else filled[it.key()] = "x-" + it.key();  // texts, and texts that may be null
    }
    return filled;
}

TEST(RecordFieldsTest, EveryRecordReadsBackWhatItWrites) {
    const std::map<std::string, std::function<std::shared_ptr<FieldRecord>()>> records = {
        {"BlankRequestData", [] { return std::make_shared<BlankRequestData>(); }},
        {"GetShopInfoSendData", [] { return std::make_shared<GetShopInfoSendData>(); }},
        {"GenerateGorderIdSendData", [] { return std::make_shared<GenerateGorderIdSendData>(); }},
        {"VerifyGorderIdSendData", [] { return std::make_shared<VerifyGorderIdSendData>(); }},
        {"GorderPatchSendData", [] { return std::make_shared<GorderPatchSendData>(); }},
        {"ResponseData", [] { return std::make_shared<ResponseData>(); }},
        {"ProductionInfo", [] { return std::make_shared<ProductionInfo>(); }},
        {"GetShopInfoReceiveData", [] { return std::make_shared<GetShopInfoReceiveData>(); }},
        {"GenerateGorderIdReceiveData", [] { return std::make_shared<GenerateGorderIdReceiveData>(); }},
        {"SubscriptionReceiveData", [] { return std::make_shared<SubscriptionReceiveData>(); }},
        {"VerifyGorderIdReceiveData", [] { return std::make_shared<VerifyGorderIdReceiveData>(); }},
        {"GorderPatchReceiveData", [] { return std::make_shared<GorderPatchReceiveData>(); }},
        {"Transaction", [] { return std::make_shared<Transaction>(); }},
        {"SupplementInfo", [] { return std::make_shared<SupplementInfo>(); }},
        {"NoticeInfo", [] { return std::make_shared<NoticeInfo>(); }},
        {"PurchaseData", [] { return std::make_shared<PurchaseData>(); }},
    };
    for (const auto& [name, make] : records) {
        const Json filled = Filled(make()->ToJson());
        auto read = make();
        read->FromJson(filled);
        EXPECT_EQ(read->ToJson().dump(), filled.dump()) << name;
    }
}

TEST(RecordFieldsTest, AMemberOfTheWrongTypeIsRefusedAndAbsentOnesKeepTheirValues) {
    VerifyGorderIdReceiveData reply;
    EXPECT_THROW(reply.FromJson(Json{{"status", "0"}}), JsonError);
    EXPECT_THROW(reply.FromJson(Json{{"subscription", Json::array()}}), JsonError);
    EXPECT_THROW(reply.FromJson(Json{{"requestID", -1}}), JsonError);
    reply.awards = "kept";
    reply.FromJson(Json{{"status", 0}});
    EXPECT_EQ(reply.awards, "kept");
    EXPECT_EQ(reply.status, 0);
}

}  // namespace
