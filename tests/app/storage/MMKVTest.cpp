/*
 * Runs the static MMKV interface over two desktop back ends, one on LMDB files and one on an
 * SQLite preference store, and pins down where their answers differ. A test picks a back end by
 * setting a wrapper factory and then calling Init, which builds the implementation that later
 * calls go through. That implementation is static state shared by the whole process, so each test
 * resets it before and after. Two tests go below the interface: one drives the wrappers in a child
 * process, the other opens an MMKVImpl directly.
 */
#include "app/storage/MMKV.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/storage/DefaultMMKVWrapper.h"
#include "app/storage/DesktopMMKVWrapper.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/TestSupport.h"

namespace {

using apptest::LogCapture;
using apptest::TempDir;

// Every test starts from a fresh process's store and leaves one behind.
class MMKVTest : public ::testing::Test {
public:
    // A Close lasts until Reset, so without this a test that closes the store would leave Init
    // without effect in the next one.
    void SetUp() override { MMKV::Reset(); }
    void TearDown() override { MMKV::Reset(); }

    void InitOnLmdb() {
        // The factory must be in place before Init, which uses it. It captures the fixture, and
        // TearDown resets MMKV while dir still exists.
        MMKV::SetWraperFactory([this] { return std::make_shared<DesktopMMKVWrapper>(dir.path()); });
        MMKV::Init();
    }
    void InitOnPreferences() {
        // Kept in the fixture so that a test can read and write raw values underneath the wrapper.
        prefs = std::make_shared<platform::SqlitePreferenceStore>(dir.path() / "prefs.sqlite");
        MMKV::SetWraperFactory([this] { return std::make_shared<DefaultMMKVWrapper>(prefs); });
        MMKV::Init();
    }

    TempDir dir;
    std::shared_ptr<platform::SqlitePreferenceStore> prefs;
};

const MMKV::Key kNull = std::nullopt;

TEST_F(MMKVTest, LmdbBackEndKeepsEveryTypeAcrossAReopen) {
    InitOnLmdb();
    // Init opens this id by itself, and it also names the file checked below.
    EXPECT_EQ(MMKV::MMKVImpl()->MMKVmmapID(), std::optional<std::string>("com.zarn"));
    EXPECT_TRUE(MMKV::SetBool("key_bool", true));
    EXPECT_TRUE(MMKV::SetInt("key_int", -7));
    EXPECT_TRUE(MMKV::SetFloat("key_float", 0.25f));
    EXPECT_TRUE(MMKV::SetDouble("key_double", 0.1));
    EXPECT_TRUE(MMKV::SetString("key_string", "hello"));
    EXPECT_EQ(MMKV::GetCount(), 5);
    EXPECT_GT(MMKV::GetFileSize(), 0);
    MMKV::Close();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "mmkv" / "com.zarn.mdb"));

    // Init alone would do nothing after the Close above. Reset puts MMKV back to its first state,
    // so the values read next come from the file.
    MMKV::Reset();
    InitOnLmdb();
    EXPECT_TRUE(MMKV::GetBool("key_bool"));
    EXPECT_EQ(MMKV::GetInt("key_int"), -7);
    EXPECT_EQ(MMKV::GetFloat("key_float"), 0.25f);
    EXPECT_EQ(MMKV::GetDouble("key_double"), 0.1);  // full double precision on this back end
    EXPECT_EQ(MMKV::GetString("key_string"), std::optional<std::string>("hello"));
    MMKV::RemoveKey("key_float");
    EXPECT_FALSE(MMKV::HasKey("key_float"));
    MMKV::ClearAll();
    EXPECT_EQ(MMKV::GetCount(), 0);
}

// The rules of the null key, the absent key and the default, on both desktop back ends.
TEST_F(MMKVTest, NullKeyAbsentKeyAndDefaultRulesOnEachBackEnd) {
    // One row for each back end. The member pointer lets a single test body run with either init
    // method on the same fixture.
    struct Case {
        const char* name;
        void (MMKVTest::*init)();
        std::optional<std::string> absentString;  // GetString of an absent key with the default "x"
    };
    for (const Case& c : {Case{"lmdb", &MMKVTest::InitOnLmdb, "x"}, Case{"preferences", &MMKVTest::InitOnPreferences, ""}}) {
        SCOPED_TRACE(c.name);
        // Without this the second Init would change nothing, and the second pass would test LMDB
        // again.
        MMKV::Reset();
        (this->*c.init)();
        // An absent key reads as the back end's zero, whatever the default.
        EXPECT_EQ(MMKV::GetInt("absent", 5), 0);
        EXPECT_EQ(MMKV::GetFloat("absent", 2.5f), 0.0f);
        EXPECT_FALSE(MMKV::GetBool("absent", true));
        // Strings are where the back ends part: for an absent key LMDB returns the given default,
        // preferences an empty string.
        EXPECT_EQ(MMKV::GetString("absent", "x"), c.absentString);
        // A null key gives the caller's default, and nothing is written, tested or removed.
        EXPECT_EQ(MMKV::GetInt(kNull, 5), 5);
        EXPECT_TRUE(MMKV::GetBool(kNull, true));
        EXPECT_EQ(MMKV::GetDouble(kNull, 1.5), 1.5);
        EXPECT_EQ(MMKV::GetString(kNull, "x"), std::optional<std::string>("x"));
        EXPECT_FALSE(MMKV::SetInt(kNull, 1));
        EXPECT_FALSE(MMKV::HasKey(kNull));
        MMKV::RemoveKey(kNull);
        // A null value is refused and the stored one stays.
        EXPECT_TRUE(MMKV::SetString("name", "kept"));
        EXPECT_FALSE(MMKV::SetString("name", std::nullopt));
        EXPECT_EQ(MMKV::GetString("name"), std::optional<std::string>("kept"));
        MMKV::ClearAll();
    }
}

TEST_F(MMKVTest, PreferenceBackEndNarrowsDoublesAndStoresBooleansAsIntegers) {
    InitOnPreferences();
    EXPECT_TRUE(MMKV::SetDouble("ratio", 0.1));
    // The value passes through a float on its way to the store. 0.1f widened back to double is not
    // equal to 0.1, so the expected value has to be narrowed as well.
    EXPECT_EQ(MMKV::GetDouble("ratio"), static_cast<double>(0.1f));
    EXPECT_TRUE(MMKV::SetBool("flag", true));
    EXPECT_EQ(prefs->GetInt("flag"), 1);
    prefs->SetInt("flag", 2);  // only a stored 1 reads as true
    EXPECT_FALSE(MMKV::GetBool("flag"));
    // Two keys are stored by now, yet the count and the size are both 0 on this back end.
    EXPECT_EQ(MMKV::GetCount(), 0);
    EXPECT_EQ(MMKV::GetFileSize(), 0);
}

// A process that dies right after a write: the default wrapper has saved it, the mini-game
// host's variant has not (until Sync).
TEST_F(MMKVTest, DefaultWrapperSavesEveryChangeTheMiniGameVariantOnlyOnSync) {
    // One row for each way to write: which wrapper is used, whether Sync follows, and whether the
    // value should be in the file afterwards.
    struct Case {
        const char* name;
        bool sync;
        bool wx;
        bool survives;
    };
    for (const Case& c : {Case{"default", false, false, true}, Case{"wx", false, true, false}, Case{"wx+sync", true, true, true}}) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".sqlite");
        // The store is created inside the child, so the parent holds no copy that could hide a
        // lost write.
        const int status = platform::testing::runInChild([&] {
            auto store = std::make_shared<platform::SqlitePreferenceStore>(file);
            std::unique_ptr<IMMKVWraper> wraper;
            if (c.wx)
                wraper = std::make_unique<WXMMKVWraper>(store);
            else
                wraper = std::make_unique<DefaultMMKVWrapper>(store);
            wraper->SetInt("coins", 3);
            if (c.sync) wraper->Sync();
            ::_exit(0);
            return 0;
        });
        // Zero shows that the child got as far as its _exit. A crash before the write would
        // otherwise look like the expected loss in the "wx" case.
        ASSERT_EQ(status, 0);
        // A new store on the same file sees only what was saved before the child ended.
        platform::SqlitePreferenceStore reopened(file);
        EXPECT_EQ(reopened.HasKey("coins"), c.survives);
    }
}

TEST_F(MMKVTest, LifecycleStatesAndAnswersWithoutAnImplementation) {
    // Before Init the state already counts as closed, reads give the caller's default and the
    // count is -1. The same answers come back after Close.
    EXPECT_TRUE(MMKV::IsClosed());
    EXPECT_FALSE(MMKV::IsInitialized());
    EXPECT_EQ(MMKV::GetCount(), -1);
    EXPECT_EQ(MMKV::GetInt("k", 5), 5);

    InitOnLmdb();
    EXPECT_FALSE(MMKV::IsClosed());
    const auto impl = MMKV::MMKVImpl();
    MMKV::Init();  // a second Init changes nothing
    EXPECT_EQ(MMKV::MMKVImpl(), impl);
    EXPECT_TRUE(MMKV::SetInt("k", 9));

    MMKV::Close();
    // Closing twice is allowed and changes nothing.
    MMKV::Close();
    MMKV::Init();  // stays closed for the rest of the process
    EXPECT_TRUE(MMKV::IsClosed());
    EXPECT_EQ(MMKV::GetInt("k", 5), 5);
    EXPECT_FALSE(MMKV::SetInt("k", 1));
    EXPECT_EQ(MMKV::GetCount(), -1);

    // Capturing starts here so that the list holds just the line logged by MMKVImpl().
    LogCapture log;
    EXPECT_EQ(MMKV::MMKVImpl(), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"[mmkv] is not init."});
}

TEST_F(MMKVTest, PlatformWithoutBackEndIsInitialisedWithoutImplementation) {
    // A factory may return null. Init still counts as done, and calls then answer as they do
    // without a store: the default for reads, -1 for sizes.
    MMKV::SetWraperFactory([] { return std::shared_ptr<IMMKVWraper>(); });
    MMKV::Init();
    EXPECT_TRUE(MMKV::IsInitialized());
    EXPECT_EQ(MMKV::GetString("k", "d"), std::optional<std::string>("d"));
    EXPECT_EQ(MMKV::GetActualSize(), -1);
}

TEST_F(MMKVTest, OpeningFormsRecordTheIdAndRefuseEmptyIdsAndOutsidePaths) {
    MMKVImpl impl(std::make_shared<DesktopMMKVWrapper>(dir.path()));
    EXPECT_EQ(impl.mmkvWithID(""), std::nullopt);
    // The third argument is a folder below the wrapper's root. An empty one, one that climbs out
    // with ".." and an absolute one are all refused.
    EXPECT_EQ(impl.mmkvWithID("a", "key", ""), std::nullopt);
    EXPECT_EQ(impl.mmkvWithID("a", "key", "../escape"), std::nullopt);
    EXPECT_EQ(impl.mmkvWithID("a", "key", "/tmp"), std::nullopt);
    // None of the refused calls left an id behind.
    EXPECT_EQ(impl.MMKVmmapID(), std::nullopt);
    // The missing folders saves/slot are created on the way.
    EXPECT_EQ(impl.mmkvWithID("a", "key", "saves/slot"), std::optional<std::string>("a"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "saves" / "slot" / "a.mdb"));
    // An empty second argument is accepted, unlike an empty id or folder. Opening again on the
    // same object replaces the recorded id.
    EXPECT_EQ(impl.mmkvWithID("b", ""), std::optional<std::string>("b"));
    EXPECT_EQ(impl.MMKVmmapID(), std::optional<std::string>("b"));

    // Without a back end nothing opens and the counts are -1.
    MMKVImpl none(nullptr);
    EXPECT_EQ(none.mmkvWithID("a"), std::nullopt);
    EXPECT_EQ(none.GetFileSize(), -1);
}

}  // namespace
