#pragma once
// Replaces the installed patch folder as a whole. The new version is built in a folder of its
// own beside it ("<folder>.next"); once that is complete a journal ("<folder>.switch") records
// the switch, the installed folder moves aside ("<folder>.old") and the new one takes its name.
// Replay() at start finishes a switch that a kill interrupted after its journal, and drops a
// build that never reached it, so the installed folder always holds one whole version. Files
// that the new version does not list are simply not in the new folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class PatchSwitch {
public:
    // The steps of a switch, in order; the hook sees each before it runs.
    enum class Step { WriteJournal, MoveOldAside, MoveNewIn, RemoveOld, Record, RemoveJournal };

    explicit PatchSwitch(std::filesystem::path installed);

    // An empty folder to build the new version in (what an earlier build left is dropped).
    std::filesystem::path BeginStaging() const;
    // Switches to the staged version; record(journal) then stores what the journal names (the
    // versions). On a failure before the new folder is in place the old version stays and false
    // comes back; the journal is kept only when putting the old folder back failed too.
    bool Commit(const std::string& journal, const std::function<void(const std::string&)>& record) const;
    // Finishes an interrupted switch (record runs as in Commit) or drops an unfinished build.
    void Replay(const std::function<void(const std::string&)>& record) const;

    std::filesystem::path StagingDir() const { return Sibling(".next"); }
    std::filesystem::path OldDir() const { return Sibling(".old"); }
    std::filesystem::path JournalFile() const { return Sibling(".switch"); }

    // Tests stand in for a failing file system or a kill: the hook may throw before any step.
    static void SetStepHook(std::function<void(Step)> hook);

private:
    std::filesystem::path Sibling(const char* suffix) const;
    void Finish(const std::function<void(const std::string&)>& record, const std::string& journal) const;

    std::filesystem::path installed_;
};
