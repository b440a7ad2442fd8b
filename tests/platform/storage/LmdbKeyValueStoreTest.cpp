/*
 * Exercises the LMDB-backed key-value store through real files: typed round trips, limits on keys
 * and values, growth, compaction, and recovery from damage or a kill. An instance may be open only
 * once per process, so tests that reopen a store first let the earlier one go out of scope or
 * close it. Refused writes show up as a false result, bad instance ids and double opens as a
 * StorageError. The damage tests share one helper that fills and closes a store and another that
 * zeroes part of its file.
 */
#include "platform/storage/lmdb/LmdbKeyValueStore.h"

#include "platform/storage/StorageError.h"
#include "platform/storage/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace platform {
namespace {

using testing::TempFolder;

TEST(LmdbKeyValueStoreTest, TypedValuesSurviveAReopen) {
    TempFolder folder;
    {
        // The inner scope closes this store before the second one opens the same instance; two at
        // once would throw.
        LmdbKeyValueStore store(folder.path(), "com.zarn");
        EXPECT_TRUE(store.setBool("flag", true));
        EXPECT_TRUE(store.setInt32("coins", -42));
        EXPECT_TRUE(store.setInt64("stamp", 1'700'000'000'123));
        EXPECT_TRUE(store.setFloat("volume", 0.75f));
        EXPECT_TRUE(store.setDouble("ratio", 1.0 / 3.0));
        EXPECT_TRUE(store.setString("name", "it's \"me\""));
        EXPECT_TRUE(store.setString("empty", ""));
        EXPECT_TRUE(store.setBytes("blob", {0, 255, 7}));
    }
    LmdbKeyValueStore store(folder.path(), "com.zarn");
    EXPECT_TRUE(store.getBool("flag"));
    EXPECT_EQ(store.getInt32("coins"), -42);
    EXPECT_EQ(store.getInt64("stamp"), 1'700'000'000'123);
    EXPECT_EQ(store.getFloat("volume"), 0.75f);
    // One third has no exact binary form, so exact equality shows that the double comes back
    // without being narrowed or passed through rounded text.
    EXPECT_EQ(store.getDouble("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store.getString("name"), "it's \"me\"");
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_EQ(store.getBytes("blob"), (std::vector<std::uint8_t>{0, 255, 7}));
    EXPECT_EQ(store.count(), 8);
    auto keys = store.allKeys();
    // Sorted first, so the test does not depend on the order in which the store lists its keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"blob", "coins", "empty", "flag", "name", "ratio",
                                              "stamp", "volume"}));
    EXPECT_GT(store.fileSize(), 0);
    EXPECT_GT(store.actualSize(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "com.zarn.mdb"));
}

TEST(LmdbKeyValueStoreTest, AbsentOrOtherTypedKeysGiveTheDefault) {
    TempFolder folder;
    LmdbKeyValueStore store(folder.path(), "defaults");
    store.setString("text", "5");
    EXPECT_EQ(store.getInt32("missing", 9), 9);
    // The text "5" is not converted to a number: a key of another type counts as absent for the
    // typed getter, though contains still reports it.
    EXPECT_EQ(store.getInt32("text", 9), 9);
    EXPECT_FALSE(store.getBool("text"));
    EXPECT_EQ(store.getString("missing"), std::nullopt);
    EXPECT_EQ(store.getBytes("text"), std::nullopt);
    EXPECT_TRUE(store.contains("text"));
    EXPECT_FALSE(store.contains("missing"));
    EXPECT_FALSE(store.setInt32("", 1)) << "LMDB has no empty keys";
    EXPECT_FALSE(store.setInt32(std::string(4096, 'k'), 1)) << "over LMDB's key size";
}

TEST(LmdbKeyValueStoreTest, RemoveAndClearAreDurable) {
    TempFolder folder;
    {
        LmdbKeyValueStore store(folder.path(), "kv");
        store.setInt32("a", 1);
        store.setInt32("b", 2);
        store.remove("a");
        // Removing a key that does not exist must leave the others alone.
        store.remove("never there");
        EXPECT_EQ(store.allKeys(), std::vector<std::string>{"b"});
    }
    {
        LmdbKeyValueStore store(folder.path(), "kv");
        EXPECT_FALSE(store.contains("a"));
        EXPECT_EQ(store.getInt32("b"), 2);
        store.clearAll();
        store.setInt32("c", 3);
        store.sync();
    }
    LmdbKeyValueStore store(folder.path(), "kv");
    EXPECT_EQ(store.allKeys(), std::vector<std::string>{"c"});
}

TEST(LmdbKeyValueStoreTest, GrowsPastItsFirstMapSize) {
    TempFolder folder;
    LmdbKeyValueStore store(folder.path(), "big");
    const std::string megabyte(1 << 20, 'm');
    // Writes 40 MiB in all. The assertion stops at the first refused write, and the streamed index
    // tells how far the store had grown.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.setString("chunk" + std::to_string(i), megabyte)) << i;
    EXPECT_EQ(store.count(), 40);
    EXPECT_EQ(store.getString("chunk39")->size(), megabyte.size());
}

TEST(LmdbKeyValueStoreTest, InstanceIdsNeverLeaveTheFolder) {
    TempFolder folder;
    // The store's folder is the subfolder "kv", so an unchecked "../escape" would create
    // escape.mdb one level up, in the test folder. The check after the loop looks for exactly that
    // file.
    for (const char* id : {"", "../escape", "a/b", "/abs", ".hidden", "..", "sp ace", "semi;colon"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(LmdbKeyValueStore(folder / "kv", id), StorageError);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.mdb"));
}

TEST(LmdbKeyValueStoreTest, AnInstanceOpensOncePerProcessAndRefusesWorkWhenClosed) {
    TempFolder folder;
    LmdbKeyValueStore store(folder.path(), "once");
    EXPECT_THROW(LmdbKeyValueStore(folder.path(), "once"), StorageError);
    store.setInt32("kept", 1);
    store.close();
    EXPECT_FALSE(store.isOpen());
    // After close the object stays usable but inert: setters return false, getters give the
    // default, and the count is 0. Closing also frees the instance id, so a second object can open
    // it while this one still exists.
    EXPECT_FALSE(store.setInt32("late", 2));
    EXPECT_EQ(store.getInt32("kept", -1), -1);
    EXPECT_FALSE(store.contains("kept"));
    EXPECT_EQ(store.count(), 0);
    LmdbKeyValueStore reopened(folder.path(), "once");
    EXPECT_EQ(reopened.getInt32("kept"), 1);
}


// A store of 2,000 keys, closed, for the damage tests to spoil.
std::int64_t writeThousands(const std::filesystem::path& folder) {
    LmdbKeyValueStore store(folder, "hurt");
    // The values are 100 bytes of one letter, cycling through the alphabet, which spreads the data
    // over many pages.
    for (int i = 0; i < 2000; ++i) store.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    // The size is read before the store's destructor closes it, and it tells the damage cases how
    // much of the file is really in use.
    return store.actualSize();
}

// Zeroes a range in place. The file is opened without truncation, so bytes outside the range keep
// their values. A failed ASSERT here only leaves this helper, not the calling test.
void overwrite(const std::filesystem::path& file, off_t offset, std::size_t length) {
    int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string zeros(length, '\0');
    ASSERT_EQ(::pwrite(fd, zeros.data(), zeros.size(), offset), static_cast<ssize_t>(length));
    ::close(fd);
}

// A damaged file is kept aside and an empty store starts; a read never faults and never gives a
// store with keys silently missing.
TEST(LmdbKeyValueStoreTest, ADamagedFileIsKeptAsideAndAnEmptyStoreStarts) {
    // LMDB takes the system page size by default and keeps its two meta pages at the start of the
    // file, so zeroing 2 * page bytes from offset 0 wipes both.
    const long page = ::sysconf(_SC_PAGESIZE);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&, std::int64_t used)> spoil;
    };
    // The middle offset is rounded down to a page boundary: with 4096-byte pages and 409600 bytes
    // used, 409600 / 4096 / 2 is 50, so pages 50 to 52 are zeroed. The headers stay intact there,
    // which means that opening must look beyond them to notice the damage.
    const Case cases[] = {
        {"truncated to half", [](const auto& file, std::int64_t used) { std::filesystem::resize_file(file, used / 2); }},
        {"cut inside the header", [](const auto& file, std::int64_t) { std::filesystem::resize_file(file, 100); }},
        {"both meta pages zeroed", [page](const auto& file, std::int64_t) { overwrite(file, 0, 2 * page); }},
        {"middle pages zeroed",
         [page](const auto& file, std::int64_t used) { overwrite(file, (used / page / 2) * page, 3 * page); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::int64_t used = writeThousands(folder.path());
        const auto file = folder / "hurt.mdb";
        c.spoil(file, used);
        // Taken before the store opens, because opening moves this file aside and puts a new one
        // in its place.
        const auto spoiltSize = std::filesystem::file_size(file);

        std::vector<std::string> warnings;
        LmdbKeyValueStore store(folder.path(), "hurt", [&](const std::string& line) { warnings.push_back(line); });
        ASSERT_TRUE(store.setAsideFile().has_value());
        EXPECT_EQ(*store.setAsideFile(), folder / "hurt.mdb.damaged-1");
        EXPECT_EQ(std::filesystem::file_size(*store.setAsideFile()), spoiltSize) << "kept as found";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
        EXPECT_EQ(store.count(), 0);
        EXPECT_FALSE(store.contains("key1"));
        EXPECT_TRUE(store.setInt32("fresh", 1));
    }
}

TEST(LmdbKeyValueStoreTest, ASoundFileIsNotSetAside) {
    // The counterpart to the damage cases: the same data left unspoilt must open with all its
    // keys, so the damage check raises no false alarm.
    TempFolder folder;
    writeThousands(folder.path());
    LmdbKeyValueStore store(folder.path(), "hurt");
    EXPECT_FALSE(store.setAsideFile().has_value());
    EXPECT_EQ(store.count(), 2000);
}

// Writes return without waiting for the disk, yet every acknowledged one survives the process
// being killed.
TEST(LmdbKeyValueStoreTest, AcknowledgedWritesSurviveAKill) {
    TempFolder folder;
    // SIGKILL runs no destructors, so the store is never closed. The child returns 1 if a write
    // was refused; runInChild gives -1 for a death by signal, which tells the two apart.
    const int status = testing::runInChild([&] {
        LmdbKeyValueStore store(folder.path(), "killed");
        for (int i = 0; i < 500; ++i)
            if (!store.setInt32("n" + std::to_string(i), i)) return 1;
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    ASSERT_EQ(status, -1) << "the child died by the signal";
    LmdbKeyValueStore store(folder.path(), "killed");
    EXPECT_FALSE(store.setAsideFile().has_value());
    ASSERT_EQ(store.count(), 500);
    // Samples every 37th key from 0 to 481. The default -1 is never a stored value, so a missing
    // key fails the check even for n0, whose value is 0.
    for (int i = 0; i < 500; i += 37) EXPECT_EQ(store.getInt32("n" + std::to_string(i), -1), i);
}

TEST(LmdbKeyValueStoreTest, OversizeKeysAndValuesAreRefusedWithAWarning) {
    TempFolder folder;
    std::vector<std::string> warnings;
    LmdbKeyValueStore store(folder.path(), "caps", [&](const std::string& line) { warnings.push_back(line); });
    // 16u << 20 is 16777216 bytes, the largest value accepted; one byte more gives the 16777217
    // that the first warning must name.
    const std::string cap(16u << 20, 'v');
    EXPECT_TRUE(store.setString("at cap", cap));
    EXPECT_EQ(store.getString("at cap")->size(), cap.size());
    EXPECT_FALSE(store.setString("over cap", cap + "v"));
    EXPECT_FALSE(store.setBytes("over cap", std::vector<std::uint8_t>(cap.size() + 1)));
    EXPECT_FALSE(store.contains("over cap"));
    // 511 bytes is LMDB's default longest key, so 511 and 512 test both sides of the limit.
    EXPECT_TRUE(store.setInt32(std::string(511, 'k'), 1));
    EXPECT_FALSE(store.setInt32(std::string(512, 'k'), 1));
    // One warning for each refusal, in call order: the long string, the long byte vector, then the
    // long key.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("16777217 bytes"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("key of 512 bytes"), std::string::npos) << warnings[2];
}

TEST(LmdbKeyValueStoreTest, AMostlyFreeFileIsCompacted) {
    TempFolder folder;
    const std::string megabyte(1 << 20, 'm');
    {
        LmdbKeyValueStore store(folder.path(), "shrink");
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.setString("chunk" + std::to_string(i), megabyte));
        const auto full = store.actualSize();
        EXPECT_GT(full, 40 << 20);
        // Starts at 1 so that chunk0 stays and can prove that live data survives the compaction,
        // which happens while the store is open.
        for (int i = 1; i < 40; ++i) store.remove("chunk" + std::to_string(i));
        EXPECT_LT(store.actualSize(), full / 4) << "compacted once most of it was free";
        EXPECT_LE(store.fileSize(), 16 << 20);
        EXPECT_EQ(store.getString("chunk0"), megabyte);
        // Clearing must shrink the file too, and the store must still reopen as an empty one
        // afterwards.
        store.clearAll();
        EXPECT_EQ(store.count(), 0);
        EXPECT_LT(store.actualSize(), 1 << 20);
    }
    LmdbKeyValueStore reopened(folder.path(), "shrink");
    EXPECT_EQ(reopened.count(), 0);
}

} // namespace
} // namespace platform
