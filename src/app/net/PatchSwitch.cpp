/*
 * Replaces an installed folder with a staged one by two renames, using a journal file to make an
 * interrupted switch recoverable. BeginStaging gives an empty folder to fill, Commit performs the
 * switch and Finish tidies up; Replay completes or discards what an interruption left. The journal
 * must be written before the first rename and removed last, because its presence is how Replay
 * knows that a switch had begun.
 */
#include "app/net/PatchSwitch.h"

#include <system_error>

#include "app/root/Log.h"
#include "platform/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

std::function<void(PatchSwitch::Step)>& Hook() {
    static std::function<void(PatchSwitch::Step)> hook;
    return hook;
}

// Runs just ahead of the step it names. Inside Commit's try blocks, a std::exception from the hook
// is handled like a failed file operation.
void Before(PatchSwitch::Step step) {
    if (Hook()) Hook()(step);
}

}  // namespace

void PatchSwitch::SetStepHook(std::function<void(Step)> hook) { Hook() = std::move(hook); }

PatchSwitch::PatchSwitch(fs::path installed) : installed_(std::move(installed)) {}

fs::path PatchSwitch::Sibling(const char* suffix) const {
    fs::path sibling = installed_;
    // += appends text without a separator, so "a/res" with suffix ".x" gives "a/res.x" beside the
    // folder, where /= would give a path inside it.
    sibling += suffix;
    return sibling;
}

fs::path PatchSwitch::BeginStaging() const {
    fs::remove_all(StagingDir());
    fs::create_directories(StagingDir());
    return StagingDir();
}

bool PatchSwitch::Commit(const std::string& journal, const std::function<void(const std::string&)>& record) const {
    std::error_code error;
    try {
        // Clears the way for the later rename, which fails on a directory that is not empty.
        fs::remove_all(OldDir());
        Before(Step::WriteJournal);
        platform::AtomicFile::write(JournalFile(), journal);
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] cannot begin the switch: ") + failure.what());
        return false;
    }
    // Stays false on a first install, where there is no folder to put back.
    bool movedAside = false;
    try {
        Before(Step::MoveOldAside);
        if (fs::exists(installed_)) {
            fs::rename(installed_, OldDir());
            movedAside = true;
        }
        Before(Step::MoveNewIn);
        fs::rename(StagingDir(), installed_);
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] switch failed, the installed version stays: ") + failure.what());
        if (movedAside) fs::rename(OldDir(), installed_, error);
        // The journal goes only if the old folder is back or never moved. If the move back failed,
        // it stays so that Replay can install the staged folder.
        if (!error) fs::remove(JournalFile(), error);
        return false;
    }
    Finish(record, journal);
    return true;
}

// Past the second rename the new version is installed; what is left is tidying and recording.
void PatchSwitch::Finish(const std::function<void(const std::string&)>& record, const std::string& journal) const {
    std::error_code error;
    Before(Step::RemoveOld);
    fs::remove_all(OldDir(), error);
    Before(Step::Record);
    // An interruption before the journal is removed makes Replay record the same text again, so
    // record must accept repeats.
    record(journal);
    Before(Step::RemoveJournal);
    fs::remove(JournalFile(), error);
}

void PatchSwitch::Replay(const std::function<void(const std::string&)>& record) const {
    std::error_code error;
    std::optional<std::string> journal;
    try {
        journal = platform::AtomicFile::read(JournalFile());
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] cannot read the switch journal: ") + failure.what());
    }
    if (!journal) {
        // No switch began: a build folder is unfinished, an old folder a leftover.
        fs::remove_all(StagingDir(), error);
        fs::remove_all(OldDir(), error);
        return;
    }
    Log::LogInfo("[res_up] finishing an interrupted switch of the patch folder");
    // A staging folder still present means the second rename has not happened; an installed folder
    // beside it means the first has not either. With no staging folder only Finish remains.
    if (fs::exists(StagingDir(), error)) {
        if (fs::exists(installed_, error)) {
            fs::remove_all(OldDir(), error);
            fs::rename(installed_, OldDir(), error);
        }
        if (!error) fs::rename(StagingDir(), installed_, error);
        if (error) {
            Log::LogError("[res_up] cannot finish the switch: " + error.message());
            // Returns with the journal in place, so a later Replay can try again.
            return;
        }
    }
    Finish(record, *journal);
}
