// The purchase-data file: its layout, atomic replace, and what happens to a damaged file.

#include <fstream>

#include <gmock/gmock.h>

#include "purchase/PurchaseFlowSupport.h"

namespace {

using namespace purchasetest;
using ::testing::Contains;
using ::testing::HasSubstr;
namespace iap = brivane::common::iap;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Builds a file image as Save lays it out: the body's length in four bytes, lowest byte first,
// then the body. A count of 100 becomes the bytes 64 00 00 00 in hex. The count is passed
// separately from the body so that a test can promise more bytes than it supplies.
std::string Counted(uint32_t count, const std::string& body) {
    std::string content(4, '\0');
    for (int i = 0; i < 4; ++i) content[static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return content + body;
}

class PurchaseDataTest : public PurchaseFlowTest {};

TEST_F(PurchaseDataTest, SavedFileIsACountAndIndentedJsonAndReadsBackOnlyTheCountedBytes) {
    iap::PurchaseData data;
    // The list pointer is null until somebody creates it, so it has to be set before an order can
    // be added.
    data.supplementList = std::make_shared<iap::SupplementList>();
    auto order = std::make_shared<iap::SupplementInfo>();
    order->client_status = "Checking";
    order->gorder_id = "gorder-9";
    order->sorder_id = "SO-9";
    data.supplementList->push_back(order);
    data.Save();

    const auto file = iap::PurchaseData::FilePath();
    EXPECT_EQ(file.parent_path().filename(), "saves");
    const std::string content = ReadAll(file);
    const std::string json = content.substr(4);
    // With an empty body, Counted gives just the four prefix bytes, so this checks that the prefix
    // equals the length of the text after it.
    EXPECT_EQ(content.substr(0, 4), Counted(static_cast<uint32_t>(json.size()), "").substr(0, 4));
    EXPECT_EQ(json, data.ToJson().dump(2));
    // Replaced whole: nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    // Bytes after the counted text (an older, longer content) are ignored.
    WriteAll(file, content + std::string(150, 'x'));
    const auto loaded = iap::PurchaseData::Load();
    ASSERT_TRUE(loaded->supplementList);
    ASSERT_EQ(loaded->supplementList->size(), 1u);
    EXPECT_EQ(loaded->supplementList->front()->sorder_id, "SO-9");
}

TEST_F(PurchaseDataTest, ADamagedFileIsKeptAsideLoggedAndAnEmptyBookStarts) {
    const auto file = iap::PurchaseData::FilePath();
    struct Case {
        const char* name;
        std::string content;
    };
    // "cut short" promises 100 bytes but holds 50, "not json" has the right length of 5 but does
    // not parse, and "no length" ends after two of the four count bytes.
    const std::vector<Case> cases = {
        {"cut short", Counted(100, std::string(50, ' '))},
        {"not json", Counted(5, "{oops")},
        {"wrong member type", Counted(21, R"({"supplementList":3})")},
        {"no length", std::string("\x01\x00", 2)},
    };
    for (const Case& c : cases) {
        // The folder is emptied before each case; otherwise the file set aside by the previous
        // case would still be there under the name ".damaged-1" that is read below.
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            std::filesystem::remove(entry.path());
        WriteAll(file, c.content);
        log_.clear();
        const auto loaded = iap::PurchaseData::Load();
        // The two lists start differently: an order list nobody has created is null, while the
        // notice list exists and is empty.
        EXPECT_FALSE(loaded->supplementList) << c.name;
        EXPECT_TRUE(loaded->noticeList->empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
        auto aside = file;
        aside += ".damaged-1";
        EXPECT_EQ(ReadAll(aside), c.content) << c.name;
        EXPECT_THAT(log_.texts(), Contains(HasSubstr("purchase data damaged"))) << c.name;
    }
}

TEST_F(PurchaseDataTest, APaidOrderInADamagedFileIsFoundAgainAtTheStoreAndRewardedOnce) {
    // Verification keeps answering 503, so the paid order is still pending when the game restarts.
    server_->SetBehaviour("verify_gorder_id", {503, std::nullopt, 0});
    StartBilling().StartPurchase("com.m3.gems6", {});
    ASSERT_TRUE(PumpUntil([&] { return PendingCount() == 1 && server_->CallCount("verify_gorder_id") > 0; }, Dt));
    RestartGame();
    const auto file = iap::PurchaseData::FilePath();
    const std::string content = ReadAll(file);
    // The first half still contains the whole count, which now promises more text than follows it.
    WriteAll(file, content.substr(0, content.size() / 2));  // torn

    server_->SetBehaviour("verify_gorder_id", {});
    StartBilling();
    ASSERT_TRUE(PumpUntil([&] { return listener_->Rewards() > 0; }, Dt));
    // The wait above stops at the first reward. These further steps give a second one time to show
    // before the count is checked.
    PumpSteps(25);
    EXPECT_EQ(listener_->Rewards(), 1);
    EXPECT_EQ(store_->unfinishedCount(), 0u);
    auto aside = file;
    aside += ".damaged-1";
    EXPECT_TRUE(std::filesystem::exists(aside));
}

}  // namespace
