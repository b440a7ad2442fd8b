/*
 * Exercises the SQLite-backed preference store: typed values, deletions, the moment at which
 * changes become permanent, and recovery from a file that is not a database. Changes are visible
 * to reads at once but are kept only by Save or by closing the store, so the tests reopen the file
 * to see what was stored. A forked child plays the process that dies in the middle of its changes.
 * The last test checks how an engine hands out an installed store.
 */
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

#include "platform/core/Engine.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform {
namespace {

using testing::TempFolder;

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from the folder above, so the two members must keep this order.
    std::filesystem::path file = folder / "prefs.db";
};

// Keys that would change the SQL if they were pasted into it are just keys.
const std::vector<std::string> kAwkwardKeys = {
    "plain",
    "it's",
    "\"double\"",
    "x'); DROP TABLE preferences; --",
    "'; DELETE FROM preferences WHERE '1'='1",
    "%_*",
    "ünïcødé key",
    std::string("nul\0inside", 10),
    "",
};

TEST_F(SqlitePreferenceStoreTest, ValuesOfEveryTypeSurviveAReopen) {
    {
        SqlitePreferenceStore store(file);
        for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
            // A key holds one value of one type, so the prefixes let each awkward key be stored
            // three times without the values replacing each other. The empty entry is stored as
            // "s:", "i:" and "f:".
            store.SetString("s:" + kAwkwardKeys[i], "value of " + kAwkwardKeys[i]);
            // Subtracting 4 gives the nine keys the values -4 to 4, which covers negative numbers
            // and zero.
            store.SetInt("i:" + kAwkwardKeys[i], static_cast<std::int32_t>(i) - 4);
            store.SetFloat("f:" + kAwkwardKeys[i], 0.1f * static_cast<float>(i));
        }
        store.SetInt("extremes-min", INT32_MIN);
        store.SetInt("extremes-max", INT32_MAX);
        // No Save(): closing the store saves it.
    }
    SqlitePreferenceStore store(file);
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        SCOPED_TRACE(kAwkwardKeys[i]);
        EXPECT_TRUE(store.HasKey("s:" + kAwkwardKeys[i]));
        EXPECT_EQ(store.GetString("s:" + kAwkwardKeys[i]), "value of " + kAwkwardKeys[i]);
        EXPECT_EQ(store.GetInt("i:" + kAwkwardKeys[i]), static_cast<std::int32_t>(i) - 4);
        // Multiples of 0.1f are mostly inexact, so exact equality shows that no bits are lost on
        // the way through the database.
        EXPECT_EQ(store.GetFloat("f:" + kAwkwardKeys[i]), 0.1f * static_cast<float>(i));
    }
    EXPECT_EQ(store.GetInt("extremes-min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("extremes-max"), INT32_MAX);
    EXPECT_EQ(store.GetString("s:plain", "d"), "value of plain");
}

TEST_F(SqlitePreferenceStoreTest, AbsentOrOtherTypedKeysGiveTheDefault) {
    SqlitePreferenceStore store(file);
    store.SetString("text", "12");
    store.SetInt("number", 12);
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("number", "none"), "none");
    store.SetInt("text", 3);  // a key changes type when it is set again
    EXPECT_EQ(store.GetInt("text"), 3);
    // Setting the key as an integer replaced its string; the old value does not linger under the
    // other type.
    EXPECT_EQ(store.GetString("text", "none"), "none");
}

TEST_F(SqlitePreferenceStoreTest, DeletionsAreStoredToo) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.Save();
        // "b" has already been saved, so the second Save must delete its stored row and not just
        // forget a pending change.
        store.DeleteKey("b");
        store.DeleteKey("never there");
        store.Save();
    }
    {
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        store.DeleteAll();
        // The deletion is visible before any Save, and the value set after it must not be swept
        // away with the rest.
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("after", 4);
        store.Save();
    }
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 4);
    // Counted while the store is open: no journal or other side file may remain next to the
    // database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "the store keeps one file";
}

TEST_F(SqlitePreferenceStoreTest, AProcessThatDiesBeforeSavingLeavesTheSavedValues) {
    {
        // This scope closes the store before the fork, because an SQLite connection must not be
        // carried into a child process.
        SqlitePreferenceStore store(file);
        store.SetString("name", "saved");
        store.SetInt("level", 10);
        store.Save();
    }
    int status = testing::runInChild([&]() -> int {
        SqlitePreferenceStore store(file);
        store.SetString("name", "unsaved");
        store.DeleteKey("level");
        // Enough changes to spill pages into the database file, leaving a hot journal behind.
        std::string bulk(2048, 'x');
        // 4000 values of 2048 bytes come to about 8 MB.
        for (int i = 0; i < 4000; ++i) store.SetString("bulk" + std::to_string(i), bulk);
        ::_exit(0);  // dies without Save() and without closing the store
    });
    ASSERT_EQ(status, 0);
    auto journal = file;
    journal += "-journal";
    // Has to be checked before the store opens, since opening rolls the unfinished changes back
    // and removes the journal.
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the dead writer left its journal";

    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetString("name"), "saved");
    EXPECT_EQ(store.GetInt("level"), 10);
    EXPECT_FALSE(store.HasKey("bulk0"));
    EXPECT_FALSE(store.HasKey("bulk3999"));
    // A leftover journal is a normal recovery, not damage, so the file stays in place.
    EXPECT_FALSE(store.setAsideFile());
}

TEST_F(SqlitePreferenceStoreTest, AnUnreadableFileIsSetAsideAndAFreshStoreStarts) {
    // An SQLite database starts with a fixed header text, so these repeated bytes cannot pass for
    // one.
    const std::string garbage(8192, '\x5a');
    AtomicFile::write(file, garbage);
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.setAsideFile());
    EXPECT_EQ(AtomicFile::read(*store.setAsideFile()), garbage);
    EXPECT_FALSE(store.HasKey("anything"));
    store.SetInt("fresh", 1);
    store.Save();
    EXPECT_EQ(store.GetInt("fresh"), 1);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(PreferenceService, TheEngineHandsOutTheInstalledStore) {
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    testing::TempFolder folder;
    Engine engine;
    EXPECT_EQ(PreferenceStore::Of(engine), nullptr);
    PreferenceStore* store = PreferenceStore::Install(engine, std::make_shared<SqlitePreferenceStore>(folder / "prefs.db"));
    store->SetInt("HintOnPrefs", 1);
    // Install returns the same pointer that later lookups on this engine give.
    EXPECT_EQ(PreferenceStore::Of(engine), store);
    EXPECT_EQ(PreferenceStore::Of(engine)->GetInt("HintOnPrefs"), 1);
}

}  // namespace
}  // namespace platform
