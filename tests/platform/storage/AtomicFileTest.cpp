/*
 * Checks that a file write is all or nothing: after a failure the old bytes are still there, and
 * the caller gets a StorageError. Each test works in its own temporary folder and scans it for
 * stray temporaries, since cleaning up is part of what is promised.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/storage/StorageError.h"
#include "platform/storage/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace platform {
namespace {

using testing::TempFolder;

// Lists the folder that holds the target, so that folder must exist or the iterator throws.
std::vector<std::string> leftoverTemporaries(const std::filesystem::path& target) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        if (entry.path().filename().string().starts_with(AtomicFile::temporaryPrefix(target)))
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(AtomicFileTest, WritesAndReplacesWholeFiles) {
    TempFolder folder;
    auto target = folder / "purchase.data";
    EXPECT_EQ(AtomicFile::read(target), std::nullopt);
    AtomicFile::write(target, "first");
    EXPECT_EQ(AtomicFile::read(target), "first");
    // The length is given because a plain literal would stop at the NUL and lose the last 9 of
    // these 15 bytes.
    AtomicFile::write(target, std::string("second\0with nul", 15));
    EXPECT_EQ(AtomicFile::read(target), std::string("second\0with nul", 15));
    AtomicFile::write(target, "");
    EXPECT_EQ(AtomicFile::read(target), "");
    EXPECT_TRUE(leftoverTemporaries(target).empty());
}

TEST(AtomicFileTest, AWriteThatFailsHalfwayLeavesTheOldFile) {
    TempFolder folder;
    auto target = folder / "history.log";
    AtomicFile::write(target, "old content");
    // The child may write at most 4 KiB per file, so the 1 MiB write fails in the middle.
    int status = testing::runInChild([&] {
        // SIGXFSZ kills the process by default; ignored, it lets the oversized write return an
        // error instead. The limit is set in a child so that the test process keeps its own.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            AtomicFile::write(target, std::string(1 << 20, 'n'));
        } catch (const StorageError&) {
            return 0;
        }
        return 1;
    });
    ASSERT_EQ(status, 0) << "the failed write must throw";
    EXPECT_EQ(AtomicFile::read(target), "old content");
    EXPECT_TRUE(leftoverTemporaries(target).empty());
}

TEST(AtomicFileTest, AFailedRenameLeavesTheTargetAndNoTemporary) {
    TempFolder folder;
    auto target = folder / "busy";
    // A file cannot be renamed onto a directory, and this one is not even empty.
    std::filesystem::create_directories(target / "inside");
    EXPECT_THROW(AtomicFile::write(target, "data"), StorageError);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_TRUE(leftoverTemporaries(target).empty());
    EXPECT_THROW(AtomicFile::write(folder / "no-such-folder" / "file", "data"), StorageError);
}

} // namespace
} // namespace platform
