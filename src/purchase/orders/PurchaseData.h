#pragma once
// The order book on disk: pending orders, ended orders still to report, and reports set aside.
// "<data folder>/saves/lanternox.purchasedata" holds a 32-bit little-endian byte count and that
// many bytes of indented JSON. It is written by atomic replace; a file that is cut short or does
// not parse is kept aside, logged, and an empty book starts (the store keeps a paid transaction
// until the server's verdict, so the lost-transaction check finds it again).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/net/RecordFields.h"

namespace brivane::common::iap {

struct Transaction;

// A pending order.
struct SupplementInfo : FieldRecord {
    std::string user_id;
    std::string client_status;
    std::string channel;
    bool is_patch = false;
    std::optional<std::string> gorder_id;
    std::optional<std::string> sorder_id;
    std::string production_id;
    std::string receipt;
    std::optional<std::string> sdk_failed_code;
    std::string gp_token;
    std::string signature;
    std::optional<std::string> exception;
    std::string iap_user_id;
    std::optional<std::string> optionArg;

    // An empty order of the current channel.
    static std::shared_ptr<SupplementInfo> Create();
    // From a store transaction; restored purchases take the original store order id.
    static std::shared_ptr<SupplementInfo> Create(const Transaction& transaction, bool restored = false);
    IAP_RECORD_FIELDS(FieldRecord, user_id, client_status, channel, is_patch, gorder_id, sorder_id, production_id, receipt,
                      sdk_failed_code, gp_token, signature, exception, iap_user_id, optionArg)
};

// An ended order to report to the order server.
struct NoticeInfo : FieldRecord {
    std::string client_status;
    std::optional<std::string> sorder_id;
    std::optional<std::string> gorder_id;
    std::optional<std::string> sdk_failed_code;
    IAP_RECORD_FIELDS(FieldRecord, client_status, sorder_id, gorder_id, sdk_failed_code)
};

using SupplementList = std::vector<std::shared_ptr<SupplementInfo>>;
using NoticeList = std::vector<std::shared_ptr<NoticeInfo>>;

class PurchaseData : public FieldRecord {
public:
    static constexpr const char* FileName = "lanternox.purchasedata";
    static constexpr int32_t MaxFileBytes = 8 * 1024 * 1024;

    std::shared_ptr<NoticeList> noticeList = std::make_shared<NoticeList>();
    std::shared_ptr<NoticeList> asideNoticeList = std::make_shared<NoticeList>();
    std::shared_ptr<SupplementList> supplementList;  // made by the pending-order stage

    // The data folder's "saves" folder, created when missing.
    static std::filesystem::path GetDataPath();
    static std::filesystem::path FilePath() { return GetDataPath() / FileName; }
    static std::shared_ptr<PurchaseData> Load();
    void Save() const;

    IAP_RECORD_FIELDS(FieldRecord, noticeList, asideNoticeList, supplementList)
};

}  // namespace brivane::common::iap
