// The switch of the patch folder: a kill before any step leaves the installed folder wholly old
// or wholly new once the next start has replayed the journal, and a failing rename leaves it old.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/net/NetTestSupport.h"
#include "app/net/PatchSwitch.h"

namespace {

namespace fs = std::filesystem;
using Step = PatchSwitch::Step;
using Files = std::map<std::string, std::string>;

struct Killed {};  // not a std::exception: nothing on the way catches it, as with a real kill

Files Snapshot(const fs::path& folder) {
    Files files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = nettest::ReadAll(entry.path());
    return files;
}

void Lay(const fs::path& folder, const Files& files) {
    for (const auto& [name, content] : files) nettest::WriteAll(folder / name, content);
}

class PatchSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lay(installed_, oldFiles_);
        Lay(patchSwitch_.BeginStaging(), newFiles_);
    }
    void TearDown() override { PatchSwitch::SetStepHook({}); }

    // Only the installed folder is left beside the data, whatever happened.
    void ExpectNothingAside() const {
        EXPECT_FALSE(fs::exists(patchSwitch_.StagingDir()));
        EXPECT_FALSE(fs::exists(patchSwitch_.OldDir()));
        EXPECT_FALSE(fs::exists(patchSwitch_.JournalFile()));
    }

    apptest::LogCapture log_;
    apptest::TempDir dir_;
    fs::path installed_ = dir_.path() / "patches";
    PatchSwitch patchSwitch_{installed_};
    const Files oldFiles_ = {{"a.txt", "old a"}, {"sub/stale.txt", "only in the old version"}, {"res_manifest", "v1"}};
    const Files newFiles_ = {{"a.txt", "new a"}, {"b/c.txt", "new c"}, {"res_manifest", "v2"}};
};

TEST_F(PatchSwitchTest, AKillAtAnyStepEndsWhollyOldOrWhollyNewAfterTheReplay) {
    for (const Step killedAt : {Step::WriteJournal, Step::MoveOldAside, Step::MoveNewIn, Step::RemoveOld, Step::Record,
                                Step::RemoveJournal}) {
        fs::remove_all(dir_.path());
        SetUp();
        PatchSwitch::SetStepHook([killedAt](Step step) {
            if (step == killedAt) throw Killed{};
        });
        std::string recorded;
        EXPECT_THROW(patchSwitch_.Commit("v2", [&](const std::string& journal) { recorded = journal; }), Killed);

        PatchSwitch::SetStepHook({});  // the next start
        int replayedRecords = 0;
        patchSwitch_.Replay([&](const std::string& journal) {
            recorded = journal;
            ++replayedRecords;
        });
        const Files now = Snapshot(installed_);
        if (killedAt == Step::WriteJournal) {
            EXPECT_EQ(now, oldFiles_) << static_cast<int>(killedAt);
            EXPECT_EQ(replayedRecords, 0);
        } else {
            EXPECT_EQ(now, newFiles_) << static_cast<int>(killedAt);
            EXPECT_EQ(recorded, "v2");
            EXPECT_EQ(replayedRecords, 1);  // the versions are recorded for whatever is installed
        }
        ExpectNothingAside();
    }
}

TEST_F(PatchSwitchTest, ARenameThatFailsLeavesTheOldVersionAndNoJournal) {
    for (const Step failingAt : {Step::MoveOldAside, Step::MoveNewIn}) {
        fs::remove_all(dir_.path());
        SetUp();
        PatchSwitch::SetStepHook([failingAt](Step step) {
            if (step == failingAt)
                throw fs::filesystem_error("rename", std::make_error_code(std::errc::no_space_on_device));
        });
        bool recorded = false;
        EXPECT_FALSE(patchSwitch_.Commit("v2", [&](const std::string&) { recorded = true; }));
        EXPECT_FALSE(recorded);
        EXPECT_EQ(Snapshot(installed_), oldFiles_);
        EXPECT_FALSE(fs::exists(patchSwitch_.JournalFile()));

        PatchSwitch::SetStepHook({});
        patchSwitch_.Replay([&](const std::string&) { recorded = true; });
        EXPECT_FALSE(recorded);
        EXPECT_EQ(Snapshot(installed_), oldFiles_);
        ExpectNothingAside();
    }
}

TEST_F(PatchSwitchTest, ACompleteSwitchLeavesOnlyTheNewFiles) {
    std::string recorded;
    EXPECT_TRUE(patchSwitch_.Commit("v2", [&](const std::string& journal) { recorded = journal; }));
    EXPECT_EQ(Snapshot(installed_), newFiles_);  // the old version's subfolder file is gone
    EXPECT_EQ(recorded, "v2");
    ExpectNothingAside();
}

}  // namespace
