/*
 * Turns store transactions into pending orders and keeps the order book on disk. Save writes the
 * length and the JSON in one atomic replace; Load checks the length before it parses and gives
 * back an empty book when there is nothing usable. A file with damaged content is renamed first,
 * so the next Save does not overwrite it.
 */
#include "purchase/orders/PurchaseData.h"

#include <cstring>
#include <fstream>

#include "app/root/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Paths.h"
#include "purchase/core/IAP.h"
#include "purchase/core/Transaction.h"

namespace brivane::common::iap {

namespace {

// Puts a damaged file beside itself under a new name, so nothing in it is lost.
void KeepAside(const std::filesystem::path& file, const std::string& why) {
    std::error_code error;
    std::filesystem::path aside;
    // Takes the first free number: if ".damaged-1" exists, the file becomes ".damaged-2".
    for (int n = 1; n < 1000; ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(aside, error)) break;
    }
    // The error_code form does not throw, so a failed rename is logged and Load still returns a
    // book.
    std::filesystem::rename(file, aside, error);
    Log::LogError("[IAP] purchase data damaged (" + why + "), kept aside as " + aside.filename().string() +
                  (error ? " (could not move: " + error.message() + ")" : ""));
}

}  // namespace

std::shared_ptr<SupplementInfo> SupplementInfo::Create() {
    auto info = std::make_shared<SupplementInfo>();
    if (const ILocalData* data = IAP::LocalData()) info->channel = data->Channel();
    return info;
}

std::shared_ptr<SupplementInfo> SupplementInfo::Create(const Transaction& t, bool restored) {
    auto info = Create();
    info->gorder_id = t.gorderID;
    // The choice matters later, because verification and the acquired check both go by this id.
    info->sorder_id = restored ? t.originalSorderId : t.sorderId;
    info->production_id = t.productionID;
    info->receipt = t.receipt;
    info->sdk_failed_code = t.failCode;
    info->exception = t.failCode;
    info->gp_token = t.gptoken;
    info->signature = t.signature;
    info->iap_user_id = t.iap_user_id;
    info->optionArg = t.optionArg;
    return info;
}

std::filesystem::path PurchaseData::GetDataPath() {
    const std::filesystem::path saves = platform::Paths::current().dataDir() / "saves";
    std::filesystem::create_directories(saves);
    return saves;
}

void PurchaseData::Save() const {
    const std::string text = JsonHelper::SerializeObject(ToJson());
    const auto count = static_cast<uint32_t>(text.size());
    std::string content(4, '\0');
    // Lowest byte first: a length of 300 (0x12C) is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) content[static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    content += text;
    platform::AtomicFile::write(FilePath(), content);
}

std::shared_ptr<PurchaseData> PurchaseData::Load() {
    auto data = std::make_shared<PurchaseData>();
    const std::filesystem::path file = FilePath();
    std::optional<std::string> content;
    try {
        content = platform::AtomicFile::read(file);
    } catch (const std::exception& error) {
        // A file that cannot be read is left where it is; only one whose content was seen to be
        // bad is moved.
        Log::LogError(std::string("[IAP] purchase data unreadable: ") + error.what());
        return data;
    }
    if (!content) return data;
    if (content->size() < 4) {
        KeepAside(file, "no length");
        return data;
    }
    uint32_t count = 0;
    // The uint8_t cast matters where char is signed: a byte of 0x80 or more would otherwise widen
    // to a negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(static_cast<uint8_t>((*content)[static_cast<std::size_t>(i)])) << (8 * i);
    // The size test above ensures that size() - 4 cannot wrap. Bytes beyond the stated length are
    // ignored.
    if (count > static_cast<uint32_t>(MaxFileBytes) || content->size() - 4 < count) {
        KeepAside(file, "cut short");
        return data;
    }
    try {
        const std::optional<Json> parsed = JsonHelper::DeserializeObject(content->substr(4, count));
        if (!parsed || !parsed->is_object()) throw JsonError("not an object");
        // Filled separately, so an error halfway through FromJson still returns the untouched
        // empty book.
        auto loaded = std::make_shared<PurchaseData>();
        loaded->FromJson(*parsed);
        return loaded;
    } catch (const JsonError& error) {
        KeepAside(file, error.what());
        return data;
    }
}

}  // namespace brivane::common::iap
