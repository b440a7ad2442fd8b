/*
 * Runs the resource build against four kinds of output folder: missing, built before, empty, and
 * filled with unrelated files. The first three must be built into, and the last must be refused
 * and left as it was.
 */
#include "ResourceTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>

namespace resources_test {
namespace {

// The build replaces its output folder whole, so it replaces only a folder that is its own.
TEST(ResourceBuilderTest, ReplacesOnlyAnEmptyFolderOrAnEarlierOutput) {
    apptest::TempDir dir;
    const fs::path src = dir.path() / "res";
    fs::create_directories(src / "json");
    std::ofstream(src / "json" / "a.txt") << "a";
    // Each call makes a new builder, so a second build can know of the first only through what
    // lies on disk.
    const auto build = [&](const fs::path& out) { m3sign::ResourceBuilder({src, out, "PASS"}, TestKey()).Build(); };

    const fs::path out = dir.path() / "out";
    build(out);  // a missing folder
    EXPECT_TRUE(fs::is_regular_file(out / m3sign::ResourceBuilder::OutputMarker));
    std::ofstream(out / "stale.txt") << "left from the last build";
    build(out);  // an earlier output
    EXPECT_FALSE(fs::exists(out / "stale.txt"));
    EXPECT_TRUE(fs::is_regular_file(out / "json" / "a.txt"));

    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    build(empty);
    EXPECT_TRUE(fs::is_regular_file(empty / "builtin" / "pub.key"));

    const fs::path home = dir.path() / "home";
    fs::create_directories(home / "photos");
    std::ofstream(home / "notes.txt") << "mine";
    try {
        build(home);
        // This records a failure without leaving the test, so the checks on the folder's contents
        // still run.
        ADD_FAILURE() << "replaced a folder of someone else's";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("not an earlier output of m3sign"));
    }
    // The refusal has to come before anything is deleted.
    EXPECT_TRUE(fs::is_regular_file(home / "notes.txt"));
    EXPECT_TRUE(fs::is_directory(home / "photos"));
}

}  // namespace
}  // namespace resources_test
