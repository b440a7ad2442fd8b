/*
 * Keeps typed values under string keys in one LMDB file per instance id, each value stored as a
 * tag byte followed by its payload. Opening checks an existing file in a forked child, sets it
 * aside when damaged or compacts it when mostly free, and then maps it for writing. A write
 * commits into the mapping and marks the store dirty; a flusher thread syncs it shortly after,
 * while sync() and close() do so at once. Removing entries can close, compact and reopen the file
 * within the call. After close() reads give defaults and writes return false.
 */
#include "platform/storage/lmdb/LmdbKeyValueStore.h"

#include "platform/storage/FileDescriptor.h"
#include "platform/storage/StorageError.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <lmdb.h>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The map starts at 16 MiB and writeTransaction() doubles it when it is full; six doublings reach
// the 1 GiB of kMaxMapSize.
constexpr std::size_t kInitialMapSize = 16u << 20;
constexpr std::size_t kMaxMapSize = 1u << 30;
// A file of fewer pages in use is not worth compacting.
constexpr std::uint64_t kCompactFloorPages = 256;
// How long the flusher lets writes gather before it flushes them: about a frame. A flush
// write-protects the pages it cleans, so flushing after every write would make the next
// write to each page fault.
constexpr std::chrono::milliseconds kFlushGathering{16};

// These letters are part of the file format. If one is changed or dropped, existing entries that
// carry it fail isWellFormed() and their whole file is set aside as damaged.
enum Tag : char {
    kBool = 'b',
    kInt32 = 'i',
    kInt64 = 'l',
    kFloat = 'f',
    kDouble = 'd',
    kString = 's',
    kBytes = 'y',
};

// The instance files open in this process; LMDB must not open one environment twice.
std::mutex openFilesMutex;
// Holds canonical paths, so two spellings of the same file collide.
std::set<std::string> openFiles;

// Wraps the bytes without copying them, so they must outlive the LMDB call. The cast is needed
// because MDB_val has no const form; the callers pass these only as keys, which LMDB reads.
MDB_val valueOf(std::string_view bytes) {
    return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

[[noreturn]] void fail(const std::filesystem::path& file, const char* what, int result) {
    throw StorageError("key-value store " + file.string() + ": " + what + ": " + mdb_strerror(result));
}

// Answers of LMDB that mean the file's content is damaged (ENOENT: an existing file too short
// to hold its header).
bool isDamage(int result) {
    return result == MDB_INVALID || result == MDB_VERSION_MISMATCH || result == MDB_CORRUPTED ||
           result == MDB_PAGE_NOTFOUND || result == ENOENT;
}

// Whether a stored value has a known tag and, for a number, the number's size.
bool isWellFormed(const MDB_val& data) {
    // The limit applies to the payload, hence the extra byte for the tag. An Int32 entry is 5
    // bytes long: the tag and a payload of 4.
    if (data.mv_size < 1 || data.mv_size > KeyValueStore::kMaxValueBytes + 1) return false;
    const std::size_t payload = data.mv_size - 1;
    switch (static_cast<const char*>(data.mv_data)[0]) {
    case kBool: return payload == 1;
    case kInt32:
    case kFloat: return payload == 4;
    case kInt64:
    case kDouble: return payload == 8;
    case kString:
    case kBytes: return true;
    default: return false;
    }
}

std::uint64_t pagesOf(const MDB_stat& stat) {
    return stat.ms_branch_pages + stat.ms_leaf_pages + stat.ms_overflow_pages;
}

// Whether more than half of the file's pages are free (the two meta pages, the data tree and
// the free-page tree are in use).
bool mostlyFree(MDB_env* env, MDB_txn* txn, MDB_dbi dbi) {
    // A failed query answers false, which merely means no compaction. Handle 0 is LMDB's own tree
    // of free pages.
    MDB_envinfo info;
    MDB_stat data;
    MDB_stat freePages;
    if (mdb_env_info(env, &info) != MDB_SUCCESS || mdb_stat(txn, dbi, &data) != MDB_SUCCESS ||
        mdb_stat(txn, 0, &freePages) != MDB_SUCCESS)
        return false;
    // Pages are numbered from 0. With a last page of 999 the total is 1000: 499 used pages count
    // as mostly free (998 < 1000), 500 do not.
    const std::uint64_t total = info.me_last_pgno + 1;
    const std::uint64_t used = 2 + pagesOf(data) + pagesOf(freePages);
    return total >= kCompactFloorPages && used * 2 < total;
}

// A read-only look at an existing file before it is mapped for writing.
class FileInspection {
public:
    // Damage to the header is recorded for damage() instead of thrown, so that the caller can set
    // the file aside; other failures throw.
    explicit FileInspection(const std::filesystem::path& file) : file_(file) {
        int result = mdb_env_create(&env_);
        if (result != MDB_SUCCESS) {
            env_ = nullptr;
            fail(file, "cannot create", result);
        }
        // MDB_NOSUBDIR makes the path name the data file itself instead of a folder.
        result = mdb_env_open(env_, file.c_str(), MDB_NOSUBDIR | MDB_RDONLY, 0600);
        if (isDamage(result))
            damage_ = std::string("unreadable header: ") + mdb_strerror(result);
        else if (result != MDB_SUCCESS)
            fail(file, "cannot open", result);
    }
    ~FileInspection() {
        // LMDB requires the transaction to end before its environment is closed.
        if (txn_ != nullptr) mdb_txn_abort(txn_);
        if (env_ != nullptr) mdb_env_close(env_);
    }
    FileInspection(const FileInspection&) = delete;
    FileInspection& operator=(const FileInspection&) = delete;

    // What is wrong with the file; empty when it is sound.
    const std::string& damage() const { return damage_; }
    bool mostlyFree() const { return mostlyFree_; }

    // Reads every page in use. A damaged page can make LMDB fault or abort, so this runs only
    // where that cannot take the game down (see checkInChild).
    void check() {
        if (!damage_.empty()) return;
        // The pages in use must all lie in the file: a read past its end faults.
        MDB_envinfo info;
        MDB_stat stat;
        mdb_env_info(env_, &info);
        mdb_env_stat(env_, &stat);
        std::error_code error;
        const std::uint64_t bytes = std::filesystem::file_size(file_, error);
        // A last page of 99 with 4096-byte pages needs 409600 bytes.
        const std::uint64_t needed = (info.me_last_pgno + 1) * stat.ms_psize;
        if (error || bytes < needed) {
            damage_ = "truncated to " + std::to_string(bytes) + " of " + std::to_string(needed) + " bytes";
            return;
        }
        MDB_dbi dbi = 0;
        MDB_stat entries;
        int result = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn_);
        // A null name opens the unnamed main database, where the store keeps its entries.
        if (result == MDB_SUCCESS) result = mdb_dbi_open(txn_, nullptr, 0, &dbi);
        if (result == MDB_SUCCESS) result = mdb_stat(txn_, dbi, &entries);
        if (result == MDB_SUCCESS) result = walk(dbi, entries.ms_entries);
        if (result != MDB_SUCCESS) {
            // Only damage may lead to the file being set aside. A failure such as lack of memory
            // is thrown, so the file stays in place and the open fails.
            if (!isDamage(result)) fail(file_, "cannot read", result);
            if (damage_.empty()) damage_ = std::string("unreadable pages: ") + mdb_strerror(result);
            return;
        }
        // The namespace is spelled out because the member mostlyFree() hides the free function
        // here.
        mostlyFree_ = platform::mostlyFree(env_, txn_, dbi);
    }

    // Writes a compacted copy to target.
    void copyCompacted(const std::filesystem::path& target) {
        // The compacting copy leaves out free pages and renumbers the rest, which is what shrinks
        // the file.
        if (int result = mdb_env_copy2(env_, target.c_str(), MDB_CP_COMPACT); result != MDB_SUCCESS)
            fail(file_, "cannot compact", result);
    }

private:
    // Reads every entry; a lost page shows as fewer entries than the tree counts.
    int walk(MDB_dbi dbi, std::uint64_t expected) {
        MDB_cursor* cursor = nullptr;
        if (int result = mdb_cursor_open(txn_, dbi, &cursor); result != MDB_SUCCESS) return result;
        std::uint64_t found = 0;
        MDB_val name;
        MDB_val data;
        int result = mdb_cursor_get(cursor, &name, &data, MDB_FIRST);
        for (; result == MDB_SUCCESS; result = mdb_cursor_get(cursor, &name, &data, MDB_NEXT)) {
            if (name.mv_size == 0 || name.mv_size > KeyValueStore::kMaxKeyBytes || !isWellFormed(data)) {
                damage_ = "malformed entry";
                break;
            }
            ++found;
        }
        mdb_cursor_close(cursor);
        // This test comes first because leaving the loop at a malformed entry keeps result at
        // MDB_SUCCESS.
        if (!damage_.empty()) return MDB_CORRUPTED;
        // MDB_NOTFOUND is how a cursor reports that it has passed the last entry.
        if (result != MDB_NOTFOUND) return result;
        if (found != expected) {
            damage_ = std::to_string(found) + " of " + std::to_string(expected) + " entries readable";
            return MDB_CORRUPTED;
        }
        return MDB_SUCCESS;
    }

    std::filesystem::path file_;
    MDB_env* env_ = nullptr;
    MDB_txn* txn_ = nullptr;
    std::string damage_;
    bool mostlyFree_ = false;
};

// What the check of a file found.
struct CheckResult {
    std::string damage;
    bool mostlyFree = false;
};

// Runs FileInspection::check in a forked child, so that a fault or an abort inside LMDB on a
// damaged page ends only the child; a child that dies is itself the sign of damage. The answer
// comes back through a pipe: 'D' damage text, 'F' mostly free, 'S' sound, 'E' error text.
CheckResult checkInChild(const std::filesystem::path& file) {
    int ends[2];
    // O_CLOEXEC keeps the pipe ends out of any program that another thread starts meanwhile.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw StorageError("key-value store: cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw StorageError("key-value store: cannot fork the file check");
    }
    if (child == 0) {
        ::close(ends[0]);
        std::string answer;
        try {
            FileInspection inspection(file);
            inspection.check();
            answer = !inspection.damage().empty() ? "D" + inspection.damage() : inspection.mostlyFree() ? "F" : "S";
        } catch (const std::exception& error) {
            answer = std::string("E") + error.what();
        }
        // The child then leaves through _exit, which skips the exit handlers and static
        // destructors it inherited from the parent.
        [[maybe_unused]] auto written = ::write(ends[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[512];
    // The loop ends at end of file, which comes when the child is gone. That works only because
    // the parent has closed its own write end.
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    // Reaps the child so that no zombie process remains, retrying when a signal interrupts the
    // wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that exits normally without an answer also counts as damage and is reported as
    // signal 0.
    if (!WIFEXITED(status) || answer.empty())
        return {"the check of its pages ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0),
                false};
    switch (answer[0]) {
    case 'D': return {answer.substr(1), false};
    case 'F': return {"", true};
    // The check itself failed, which says nothing about the file's content, so no result is
    // returned.
    case 'E': throw StorageError(answer.substr(1));
    default: return {};
    }
}

} // namespace

// The id becomes a file name. With no slash and no leading dot it cannot name another folder or a
// hidden file, and 200 characters leave room for suffixes under the usual 255-byte limit on names.
bool LmdbKeyValueStore::isValidId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.size() > 200) return false;
    for (char c : id) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

LmdbKeyValueStore::LmdbKeyValueStore(const std::filesystem::path& folder, const std::string& id, WarningSink warn)
    : warn_(std::move(warn)) {
    if (!isValidId(id)) throw StorageError("key-value store: refused instance id \"" + id + "\"");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw StorageError("key-value store: cannot create " + folder.string() + ": " + error.message());
    // Resolves links and dots even when the file does not exist yet, which gives openFiles one key
    // per file.
    file_ = std::filesystem::weakly_canonical(folder / (id + ".mdb"));

    {
        std::lock_guard lock(openFilesMutex);
        // The claim is made before the file is touched, because both the check and the open assume
        // that no other store in this process has it mapped.
        if (!openFiles.insert(file_.string()).second)
            throw StorageError("key-value store " + file_.string() + " is already open");
    }
    try {
        checkFile();
        openEnvironment();
    } catch (...) {
        // No destructor runs for a constructor that throws, so the claim is given back here.
        std::lock_guard lock(openFilesMutex);
        openFiles.erase(file_.string());
        throw;
    }
}

LmdbKeyValueStore::~LmdbKeyValueStore() { close(); }

// Must run while this store's environment is closed, since it may rename the file or replace it.
// When it returns, the path holds a checked file or nothing, and openEnvironment() creates what is
// missing.
void LmdbKeyValueStore::checkFile() {
    if (!std::filesystem::exists(file_)) return;
    std::filesystem::path compacted = file_;
    compacted += ".compact";
    const CheckResult found = checkInChild(file_);
    if (!found.damage.empty()) {
        setAsideFile_ = asideName(file_, "damaged");
        // Renaming keeps the damaged data and frees the name for a new, empty store.
        std::filesystem::rename(file_, *setAsideFile_);
        warn("key-value store " + file_.string() + " is damaged (" + found.damage + "); kept it as " +
             setAsideFile_->string() + " and started an empty store");
        return;
    }
    if (!found.mostlyFree) return;
    // LMDB refuses to copy onto an existing file, so the remains of an interrupted compaction have
    // to go first.
    std::filesystem::remove(compacted);
    // The temporary closes its environment at the end of this statement, before the file it has
    // mapped is replaced.
    FileInspection(file_).copyCompacted(compacted);
    // The copy must be on the disk before it takes the old file's name; otherwise a power cut
    // could leave that name on incomplete data.
    auto copy = FileDescriptor::open(compacted, O_RDONLY);
    copy.sync();
    copy.close();
    std::filesystem::rename(compacted, file_);
    // Makes the rename itself durable.
    syncFolder(file_.parent_path());
}

// Runs at construction and again after a compaction, so it sets up all the state that the flusher
// needs. The database handle can be used by later transactions only once the transaction that
// opened it has committed.
void LmdbKeyValueStore::openEnvironment() {
    int result = mdb_env_create(&env_);
    if (result != MDB_SUCCESS) {
        env_ = nullptr;
        fail(file_, "cannot create", result);
    }
    // Commits go into the shared mapping without a sync; the flusher thread syncs it.
    MDB_txn* txn = nullptr;
    if ((result = mdb_env_set_mapsize(env_, kInitialMapSize)) != MDB_SUCCESS ||
        (result = mdb_env_open(env_, file_.c_str(), MDB_NOSUBDIR | MDB_WRITEMAP | MDB_NOSYNC, 0600)) != MDB_SUCCESS ||
        (result = mdb_txn_begin(env_, nullptr, 0, &txn)) != MDB_SUCCESS ||
        (result = mdb_dbi_open(txn, nullptr, 0, &dbi_)) != MDB_SUCCESS ||
        (result = mdb_txn_commit(std::exchange(txn, nullptr))) != MDB_SUCCESS) {
        if (txn != nullptr) mdb_txn_abort(txn);
        mdb_env_close(std::exchange(env_, nullptr));
        fail(file_, "cannot open", result);
    }
    MDB_envinfo info;
    mdb_env_info(env_, &info);
    // Read back because LMDB enlarges the map when the file already holds more than the size asked
    // for.
    mapSize_ = info.me_mapsize;
    // Both flags are set before the thread starts, so no lock is needed, and they clear what an
    // earlier close left behind.
    dirty_ = false;
    stopping_ = false;
    flusher_ = std::thread([this] { flushLoop(); });
}

// Stops the flusher and closes LMDB but keeps the entry in openFiles, so the file stays claimed
// while compactIfMostlyFree() reopens it.
void LmdbKeyValueStore::closeEnvironment() {
    if (env_ == nullptr) return;
    {
        std::lock_guard lock(wakeMutex_);
        // Set under the mutex, so the flusher cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_one();
    // The flusher uses env_, so it must have ended before the environment is closed.
    flusher_.join();
    // A clean close leaves everything on the disk.
    mdb_env_sync(env_, 1);
    mdb_env_close(std::exchange(env_, nullptr));
}

// A second call does nothing, so the destructor may follow an explicit close().
void LmdbKeyValueStore::close() {
    if (env_ == nullptr) return;
    closeEnvironment();
    std::lock_guard lock(openFilesMutex);
    openFiles.erase(file_.string());
}

// Only the change from clean to dirty wakes the flusher. Ten writes within one gathering period
// therefore cost one wake-up and share one flush.
void LmdbKeyValueStore::markDirty() {
    std::lock_guard lock(wakeMutex_);
    if (!dirty_) {
        dirty_ = true;
        wake_.notify_one();
    }
}

void LmdbKeyValueStore::flushLoop() {
    std::unique_lock lock(wakeMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        // Waits out the full gathering time whatever is written meanwhile; only stopping cuts it
        // short.
        wake_.wait_for(lock, kFlushGathering, [this] { return stopping_; });
        // Unflushed writes are not lost here, because closeEnvironment() syncs after the join.
        if (stopping_) return;
        // Cleared before the flush, so that a write committed during it marks the store dirty
        // again and gets a flush of its own. The lock is released so that such a writer does not
        // wait for the disk.
        dirty_ = false;
        lock.unlock();
        {
            // A failed background flush is left to the next one, or to sync() and close().
            std::lock_guard map(mapMutex_);
            // The force argument is needed: under MDB_NOSYNC an unforced sync does nothing. The
            // map lock keeps writeTransaction() from resizing the map meanwhile.
            mdb_env_sync(env_, 1);
        }
        lock.lock();
    }
}

void LmdbKeyValueStore::compactIfMostlyFree() {
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return;
    const bool compact = mostlyFree(env_, txn, dbi_);
    // The transaction must end before the environment is closed below.
    mdb_txn_abort(txn);
    if (!compact) return;
    // The order matters: closing joins the flusher and releases the file, checkFile() may then
    // fork and replace it, and the last step maps the result. Unflushed writes reach the disk in
    // the first step.
    closeEnvironment();
    checkFile();
    openEnvironment();
}

void LmdbKeyValueStore::warn(const std::string& message) const {
    if (warn_) warn_(message);
}

// Guards writes only; reads call usableKey() and stay silent. An empty key or a closed store is
// refused without a warning, an oversized key or value with one.
bool LmdbKeyValueStore::acceptable(const std::string& key, std::size_t valueBytes) const {
    if (!usableKey(key)) {
        if (key.size() > kMaxKeyBytes)
            warn("key-value store: refused a key of " + std::to_string(key.size()) + " bytes (at most " +
                 std::to_string(kMaxKeyBytes) + ")");
        return false;
    }
    if (valueBytes > kMaxValueBytes) {
        warn("key-value store: refused a value of " + std::to_string(valueBytes) + " bytes for \"" + key +
             "\" (at most " + std::to_string(kMaxValueBytes) + ")");
        return false;
    }
    return true;
}

// env_ is tested first because the last condition asks the environment. LMDB has a key limit of
// its own, fixed when it is built, so both limits must hold.
bool LmdbKeyValueStore::usableKey(const std::string& key) const {
    return env_ != nullptr && !key.empty() && key.size() <= kMaxKeyBytes &&
           key.size() <= static_cast<std::size_t>(mdb_env_get_maxkeysize(env_));
}

// Returns the payload without its tag, or nothing when the key is absent or holds another type. An
// entry written by setInt32() is thus absent to getInt64().
std::optional<std::string> LmdbKeyValueStore::readTagged(const std::string& key, char tag) {
    if (!usableKey(key)) return std::nullopt;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return std::nullopt;
    MDB_val name = valueOf(key);
    MDB_val data;
    std::optional<std::string> payload;
    if (mdb_get(txn, dbi_, &name, &data) == MDB_SUCCESS && data.mv_size >= 1 &&
        static_cast<const char*>(data.mv_data)[0] == tag)
        payload.emplace(static_cast<const char*>(data.mv_data) + 1, data.mv_size - 1);
    mdb_txn_abort(txn);
    return payload;
}

template <typename T>
T LmdbKeyValueStore::readNumber(const std::string& key, char tag, T defaultValue) {
    // The size is checked before the copy, so a short payload cannot be read past its end. memcpy
    // avoids any demand on the alignment of the bytes.
    auto payload = readTagged(key, tag);
    if (!payload || payload->size() != sizeof(T)) return defaultValue;
    T value;
    std::memcpy(&value, payload->data(), sizeof(T));
    return value;
}

template <typename T>
bool LmdbKeyValueStore::writeNumber(const std::string& key, char tag, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return writeTagged(key, tag, std::string_view(bytes, sizeof(T)));
}

// Stores the tag and then the payload: setInt32(key, 1) on a little-endian machine stores 'i', 1,
// 0, 0, 0. An existing value is replaced, whatever its type was.
bool LmdbKeyValueStore::writeTagged(const std::string& key, char tag, std::string_view payload) {
    if (!acceptable(key, payload.size())) return false;
    // The value is written straight into the reserved space: no copy of a large value.
    return writeTransaction([&](MDB_txn* txn) {
        MDB_val name = valueOf(key);
        MDB_val data{payload.size() + 1, nullptr};
        // With MDB_RESERVE, LMDB only makes room and points data at it; the space must be filled
        // before the transaction ends.
        int result = mdb_put(txn, dbi_, &name, &data, MDB_RESERVE);
        if (result == MDB_SUCCESS) {
            auto* stored = static_cast<char*>(data.mv_data);
            stored[0] = tag;
            // An empty vector may have a null data pointer, which memcpy must not be given.
            if (!payload.empty()) std::memcpy(stored + 1, payload.data(), payload.size());
        }
        return result;
    });
}

// Runs change in a write transaction and commits it, repeating both after enlarging a full map.
// change can run more than once, so it must touch nothing but the transaction. True means
// committed to the mapping, not yet flushed to the disk.
bool LmdbKeyValueStore::writeTransaction(const std::function<int(MDB_txn*)>& change) {
    if (env_ == nullptr) return false;
    for (;;) {
        MDB_txn* txn = nullptr;
        int result = mdb_txn_begin(env_, nullptr, 0, &txn);
        if (result != MDB_SUCCESS) return false;
        result = change(txn);
        // Commit ends the transaction whether it succeeds or not, so only a failed change needs
        // the abort.
        if (result == MDB_SUCCESS)
            result = mdb_txn_commit(txn);
        else
            mdb_txn_abort(txn);
        if (result == MDB_SUCCESS) {
            markDirty();
            return true;
        }
        // Only a full map is worth another try, and only while the map is below the limit.
        if (result != MDB_MAP_FULL || mapSize_ >= kMaxMapSize) return false;
        mapSize_ *= 2;
        // LMDB allows a resize only while the process has no active transaction: this one has
        // ended, and the lock keeps the flusher's sync out.
        std::lock_guard map(mapMutex_);
        if (mdb_env_set_mapsize(env_, mapSize_) != MDB_SUCCESS) return false;
    }
}

bool LmdbKeyValueStore::getBool(const std::string& key, bool defaultValue) {
    // Stored as a single byte; any value but zero reads as true.
    return readNumber<char>(key, kBool, defaultValue ? 1 : 0) != 0;
}
std::int32_t LmdbKeyValueStore::getInt32(const std::string& key, std::int32_t defaultValue) {
    return readNumber(key, kInt32, defaultValue);
}
std::int64_t LmdbKeyValueStore::getInt64(const std::string& key, std::int64_t defaultValue) {
    return readNumber(key, kInt64, defaultValue);
}
float LmdbKeyValueStore::getFloat(const std::string& key, float defaultValue) {
    return readNumber(key, kFloat, defaultValue);
}
double LmdbKeyValueStore::getDouble(const std::string& key, double defaultValue) {
    return readNumber(key, kDouble, defaultValue);
}
std::optional<std::string> LmdbKeyValueStore::getString(const std::string& key) {
    // A stored empty string comes back as an empty string, an absent key as nullopt.
    return readTagged(key, kString);
}
std::optional<std::vector<std::uint8_t>> LmdbKeyValueStore::getBytes(const std::string& key) {
    auto payload = readTagged(key, kBytes);
    if (!payload) return std::nullopt;
    return std::vector<std::uint8_t>(payload->begin(), payload->end());
}

bool LmdbKeyValueStore::setBool(const std::string& key, bool value) {
    return writeNumber<char>(key, kBool, value ? 1 : 0);
}
bool LmdbKeyValueStore::setInt32(const std::string& key, std::int32_t value) {
    return writeNumber(key, kInt32, value);
}
bool LmdbKeyValueStore::setInt64(const std::string& key, std::int64_t value) {
    return writeNumber(key, kInt64, value);
}
bool LmdbKeyValueStore::setFloat(const std::string& key, float value) {
    return writeNumber(key, kFloat, value);
}
bool LmdbKeyValueStore::setDouble(const std::string& key, double value) {
    return writeNumber(key, kDouble, value);
}
bool LmdbKeyValueStore::setString(const std::string& key, const std::string& value) {
    return writeTagged(key, kString, value);
}
bool LmdbKeyValueStore::setBytes(const std::string& key, const std::vector<std::uint8_t>& value) {
    return writeTagged(key, kBytes,
                       std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

// Looks at the key alone, so it can be true while a getter for another type still gives its
// default.
bool LmdbKeyValueStore::contains(const std::string& key) {
    if (!usableKey(key)) return false;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return false;
    MDB_val name = valueOf(key);
    MDB_val data;
    bool found = mdb_get(txn, dbi_, &name, &data) == MDB_SUCCESS;
    mdb_txn_abort(txn);
    return found;
}

void LmdbKeyValueStore::remove(const std::string& key) {
    if (!usableKey(key)) return;
    writeTransaction([&](MDB_txn* txn) {
        MDB_val name = valueOf(key);
        int result = mdb_del(txn, dbi_, &name, nullptr);
        // Removing an absent key counts as success, and the transaction commits without a change.
        return result == MDB_NOTFOUND ? MDB_SUCCESS : result;
    });
    compactIfMostlyFree();
}

void LmdbKeyValueStore::clearAll() {
    // The 0 empties the database but keeps dbi_ valid; 1 would delete it and close the handle.
    if (writeTransaction([&](MDB_txn* txn) { return mdb_drop(txn, dbi_, 0); })) compactIfMostlyFree();
}

// Keys come in LMDB's byte order, not in the order of insertion, and are copied because the mapped
// bytes may change once the transaction ends. A failure to start reading gives an empty list.
std::vector<std::string> LmdbKeyValueStore::allKeys() {
    std::vector<std::string> keys;
    if (env_ == nullptr) return keys;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return keys;
    MDB_cursor* cursor = nullptr;
    if (mdb_cursor_open(txn, dbi_, &cursor) == MDB_SUCCESS) {
        MDB_val name;
        MDB_val data;
        for (int op = MDB_FIRST; mdb_cursor_get(cursor, &name, &data, static_cast<MDB_cursor_op>(op)) ==
                                 MDB_SUCCESS;
             op = MDB_NEXT)
            keys.emplace_back(static_cast<const char*>(name.mv_data), name.mv_size);
        mdb_cursor_close(cursor);
    }
    mdb_txn_abort(txn);
    return keys;
}

std::int64_t LmdbKeyValueStore::count() {
    if (env_ == nullptr) return 0;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return 0;
    MDB_stat stat;
    // The tree keeps its own entry count, so nothing is walked.
    std::int64_t entries = mdb_stat(txn, dbi_, &stat) == MDB_SUCCESS ? static_cast<std::int64_t>(stat.ms_entries) : 0;
    mdb_txn_abort(txn);
    return entries;
}

// Asks the file system, so it also works after close(). Under MDB_WRITEMAP LMDB extends the file
// to the map size, so this can be far above actualSize().
std::int64_t LmdbKeyValueStore::fileSize() {
    std::error_code error;
    auto size = std::filesystem::file_size(file_, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::int64_t LmdbKeyValueStore::actualSize() {
    if (env_ == nullptr) return 0;
    MDB_envinfo info;
    MDB_stat stat;
    if (mdb_env_info(env_, &info) != MDB_SUCCESS || mdb_env_stat(env_, &stat) != MDB_SUCCESS) return 0;
    // Counts pages up to the highest one in use, free ones among them: a last page of 49 with
    // 4096-byte pages gives 204800.
    return static_cast<std::int64_t>((info.me_last_pgno + 1) * stat.ms_psize);
}

// Returns once the committed writes are on the disk, and throws on failure where the flusher would
// go on silently. It leaves dirty_ alone, so a flush already pending still runs.
void LmdbKeyValueStore::sync() {
    if (env_ == nullptr) return;
    std::lock_guard map(mapMutex_);
    if (int result = mdb_env_sync(env_, 1); result != MDB_SUCCESS) fail(file_, "cannot sync", result);
}

} // namespace platform
