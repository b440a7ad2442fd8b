#include "platform/storage/LmdbKeyValueStore.h"

#include "platform/storage/StorageError.h"
#include "platform/storage/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::TempFolder;

TEST(LmdbKeyValueStoreTest, TypedValuesSurviveAReopen) {
    TempFolder folder;
    {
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
    EXPECT_EQ(store.getDouble("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store.getString("name"), "it's \"me\"");
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_EQ(store.getBytes("blob"), (std::vector<std::uint8_t>{0, 255, 7}));
    EXPECT_EQ(store.count(), 8);
    auto keys = store.allKeys();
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
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.setString("chunk" + std::to_string(i), megabyte)) << i;
    EXPECT_EQ(store.count(), 40);
    EXPECT_EQ(store.getString("chunk39")->size(), megabyte.size());
}

TEST(LmdbKeyValueStoreTest, InstanceIdsNeverLeaveTheFolder) {
    TempFolder folder;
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
    EXPECT_FALSE(store.setInt32("late", 2));
    EXPECT_EQ(store.getInt32("kept", -1), -1);
    EXPECT_FALSE(store.contains("kept"));
    EXPECT_EQ(store.count(), 0);
    LmdbKeyValueStore reopened(folder.path(), "once");
    EXPECT_EQ(reopened.getInt32("kept"), 1);
}

} // namespace
} // namespace platform
