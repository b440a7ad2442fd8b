/*
 * Checks how the data, assets and temporary folders are chosen from a command-line flag, the
 * executable's path and environment variables. The environment is passed in as a lookup function
 * backed by a table, so the results do not depend on the machine's real variables.
 */
#include "platform/storage/Paths.h"

#include "platform/storage/StorageError.h"
#include "platform/storage/TestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace platform {
namespace {

using testing::environmentOf;
TEST(PathsTest, TheDataFolderFollowsFlagThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> flag;
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    // Sets every variable at once, so a case that uses it shows which source wins and not merely
    // which one is present.
    const std::map<std::string, std::string> all = {
        {"M3_DATA_DIR", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};
    // The cases run from the strongest source to the weakest. An empty flag and a relative
    // XDG_DATA_HOME both fall through to the next source instead of giving an empty or relative
    // path.
    const std::vector<Case> cases = {
        {"flag wins", "/flag/data", all, "/flag/data"},
        {"environment override", std::nullopt, all, "/env/data"},
        {"XDG data home", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}}, "/xdg/match3"},
        {"relative XDG is ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/player"}},
         "/home/player/.local/share/match3"},
        {"home fallback", std::nullopt, {{"HOME", "/home/player"}}, "/home/player/.local/share/match3"},
        {"empty flag is no flag", std::string(), {{"HOME", "/home/player"}}, "/home/player/.local/share/match3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto paths = Paths::resolve(c.flag, "/opt/match3/bin/match3", environmentOf(c.environment));
        EXPECT_EQ(paths.dataDir(), c.expected);
        // The assets folder depends only on where the executable lies, so it is the same in each
        // case.
        EXPECT_EQ(paths.streamingAssetsDir(), "/opt/match3/bin/res");
    }
    // With no flag and no variables there is nothing to build a path from, and resolve throws.
    EXPECT_THROW(Paths::resolve(std::nullopt, "/bin/match3", environmentOf({})), StorageError);
}

TEST(PathsTest, TempFolderHonoursTmpdir) {
    auto paths = Paths::resolve("/d", "/bin/m", environmentOf({{"TMPDIR", "/scratch"}}));
    EXPECT_EQ(paths.tempDir(), "/scratch");
    EXPECT_EQ(Paths::resolve("/d", "/bin/m", environmentOf({})).tempDir(), "/tmp");
}

} // namespace
} // namespace platform
