/*
 * Runs the option parser over a table of argument lists: an accepted list must return options
 * carrying the password passed beside it, and a refused one must throw a UsageError whose text
 * contains the expected reason. The paths lie in a temporary folder because one case goes through
 * a real symbolic link.
 */
#include "SignOptions.h"

#include "app/AppTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using m3sign::ParseSignOptions;
using m3sign::UsageError;

TEST(SignOptionsTest, RefusesUnknownOptionsAndKeyFoldersInsideTheResources) {
    apptest::TempDir dir;
    const std::string src = (dir.path() / "res").string();
    const std::string out = (dir.path() / "build" / "res").string();
    std::filesystem::create_directories(src);
    // "res-link/k" does not start with the text of the source path, so only a check that resolves
    // links finds it inside.
    std::filesystem::create_directory_symlink(dir.path() / "res", dir.path() / "res-link");
    struct Case {
        std::vector<std::string> arguments;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--src", src, "--out", out, "--keys", (dir.path() / "keys").string()}, ""},
        {{"--src", src, "--out", out, "--keys", (dir.path() / "keys").string(), "--verbose"}, "unknown option --verbose"},
        {{"--src", src, "--out", out, "--keys"}, "--keys needs a value"},
        {{"--src", src, "--out", out}, "are required"},
        {{"--src", src, "--out", out, "--keys", src + "/keys"}, "inside the source folder"},
        {{"--src", src, "--out", out, "--keys", src}, "inside the source folder"},
        {{"--src", src, "--out", out, "--keys", (dir.path() / "res-link" / "k").string()}, "inside the source folder"},
        {{"--src", src, "--out", out, "--keys", out + "/builtin"}, "inside the output folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // An empty error text points straight at its terminating zero, which marks the accepted
        // case.
        if (*c.error == 0) {
            const auto options = ParseSignOptions(c.arguments, "PASS");
            EXPECT_EQ(options.password, "PASS");
            continue;
        }
        try {
            ParseSignOptions(c.arguments, "PASS");
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.error));
        }
    }
}

}  // namespace
