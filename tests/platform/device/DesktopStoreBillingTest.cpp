#include "platform/device/DesktopStoreBilling.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/storage/TestSupport.h"

namespace platform {
namespace {

// The state file left by an earlier run: whatever it holds, it is read without undefined
// behaviour, and a file that is not a sound state means nothing is unfinished.
TEST(DesktopStoreBillingTest, TheStateFileIsReadSafelyWhateverItHolds) {
    struct Case {
        const char* text;
        std::size_t unfinished;
    } cases[] = {
        {"{}", 0},
        {R"({"serial": 3})", 0},
        {R"({"unfinished": 5})", 0},
        {"[]", 0},
        {R"({"serial": 1e300, "unfinished": [{"sorderId": "SO-1"}]})", 0},
        {R"({"serial": -4, "unfinished": [{"sorderId": "SO-1"}]})", 0},
        {R"({"serial": 2147483647, "unfinished": [{"sorderId": "SO-1"}]})", 0},
        {R"({"serial": 2, "unfinished": [{"sorderId": "SO-1"}, 7, {"sorderId": "SO-2"}]})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::TempFolder folder;
        std::filesystem::create_directories(folder / "device");
        std::ofstream(folder / "device" / "billing-unfinished.json") << c.text;
        DesktopStoreBilling store(folder.path());
        EXPECT_EQ(store.unfinishedCount(), c.unfinished);
    }
}

}  // namespace
}  // namespace platform
