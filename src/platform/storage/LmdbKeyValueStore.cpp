/*
 * Stores typed values in a single LMDB database, each as a tag byte followed by its raw bytes. The
 * typed getters and setters are thin layers over one tagged read and one tagged write, and changes
 * go through a shared transaction runner that enlarges the memory map when it fills up. Reads copy
 * their result out before their transaction ends. A process-wide set of file names keeps an
 * instance from being opened twice; the constructor enters the name and close takes it out.
 */
#include "platform/storage/LmdbKeyValueStore.h"

#include "platform/storage/StorageError.h"

#include <cstring>
#include <lmdb.h>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The map starts at 16 MiB and doubles up to 1 GiB, which takes six steps.
constexpr std::size_t kInitialMapSize = 16u << 20;
constexpr std::size_t kMaxMapSize = 1u << 30;

// These letters are part of the file format: with a changed letter, values already stored under
// the old one would read as absent.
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
// Holds canonical paths and is guarded by openFilesMutex.
std::set<std::string> openFiles;

// Only points at the bytes, so they must outlive the LMDB call. The cast is needed because MDB_val
// has no const form; LMDB does not modify keys or values passed in this way.
MDB_val valueOf(std::string_view bytes) {
    return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

[[noreturn]] void fail(const std::filesystem::path& file, const char* what, int result) {
    throw StorageError("key-value store " + file.string() + ": " + what + ": " + mdb_strerror(result));
}

} // namespace

// "a.b-1" passes, "../x" fails on its first character and "a/b" on the slash. The ranges are
// spelled out so that the locale has no influence.
bool LmdbKeyValueStore::isValidId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.size() > 200) return false;
    for (char c : id) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

LmdbKeyValueStore::LmdbKeyValueStore(const std::filesystem::path& folder, const std::string& id) {
    if (!isValidId(id)) throw StorageError("key-value store: refused instance id \"" + id + "\"");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw StorageError("key-value store: cannot create " + folder.string() + ": " + error.message());
    // Resolved after the folder exists, so that different spellings or symbolic links to one file
    // give the same entry in openFiles.
    file_ = std::filesystem::weakly_canonical(folder / (id + ".mdb"));

    {
        std::lock_guard lock(openFilesMutex);
        // The name is claimed before LMDB touches the file, so of two threads opening the same
        // instance one is refused here.
        if (!openFiles.insert(file_.string()).second)
            throw StorageError("key-value store " + file_.string() + " is already open");
    }
    // A constructor that throws gets no destructor call, so each failure path below must give the
    // name back itself.
    auto release = [this] {
        std::lock_guard lock(openFilesMutex);
        openFiles.erase(file_.string());
    };
    int result = mdb_env_create(&env_);
    if (result != MDB_SUCCESS) {
        release();
        fail(file_, "cannot create", result);
    }
    MDB_txn* txn = nullptr;
    // The chain stops at the first failure and leaves its code in result. The database handle is
    // opened in a transaction that commits, which makes it usable by later transactions.
    if ((result = mdb_env_set_mapsize(env_, kInitialMapSize)) != MDB_SUCCESS ||
        (result = mdb_env_open(env_, file_.c_str(), MDB_NOSUBDIR, 0600)) != MDB_SUCCESS ||
        (result = mdb_txn_begin(env_, nullptr, 0, &txn)) != MDB_SUCCESS ||
        (result = mdb_dbi_open(txn, nullptr, 0, &dbi_)) != MDB_SUCCESS ||
        (result = mdb_txn_commit(std::exchange(txn, nullptr))) != MDB_SUCCESS) {
        // Commit frees the transaction even when it fails, so txn was nulled before that call; an
        // abort is due only if the failure came between begin and commit.
        if (txn != nullptr) mdb_txn_abort(txn);
        mdb_env_close(std::exchange(env_, nullptr));
        release();
        fail(file_, "cannot open", result);
    }
    // LMDB may enlarge the map to fit the data of an existing file, so later growth starts from
    // the actual size.
    MDB_envinfo info;
    mdb_env_info(env_, &info);
    mapSize_ = info.me_mapsize;
}

LmdbKeyValueStore::~LmdbKeyValueStore() { close(); }

// Repeated calls do nothing, so the destructor may follow an explicit close. The environment goes
// before the name is released, or another instance could open the file while this one still holds
// it.
void LmdbKeyValueStore::close() {
    if (env_ == nullptr) return;
    mdb_env_close(std::exchange(env_, nullptr));
    std::lock_guard lock(openFilesMutex);
    openFiles.erase(file_.string());
}

bool LmdbKeyValueStore::usableKey(const std::string& key) const {
    return env_ != nullptr && !key.empty() &&
           key.size() <= static_cast<std::size_t>(mdb_env_get_maxkeysize(env_));
}

std::optional<std::string> LmdbKeyValueStore::readTagged(const std::string& key, char tag) {
    if (!usableKey(key)) return std::nullopt;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return std::nullopt;
    MDB_val name = valueOf(key);
    MDB_val data;
    std::optional<std::string> payload;
    // The size test protects the read of the tag byte. A value with another tag is treated like a
    // missing key.
    if (mdb_get(txn, dbi_, &name, &data) == MDB_SUCCESS && data.mv_size >= 1 &&
        static_cast<const char*>(data.mv_data)[0] == tag)
        payload.emplace(static_cast<const char*>(data.mv_data) + 1, data.mv_size - 1);
    // The data pointer is valid only during the transaction, hence the copy above. Nothing was
    // changed, so an abort is enough to end it.
    mdb_txn_abort(txn);
    return payload;
}

template <typename T>
T LmdbKeyValueStore::readNumber(const std::string& key, char tag, T defaultValue) {
    auto payload = readTagged(key, tag);
    // The length must match exactly before the copy: an int32 has 4 payload bytes, 5 with its tag.
    if (!payload || payload->size() != sizeof(T)) return defaultValue;
    T value;
    // Copied because the payload has no guaranteed alignment for T. Numbers are stored in the
    // machine's own byte order.
    std::memcpy(&value, payload->data(), sizeof(T));
    return value;
}

template <typename T>
bool LmdbKeyValueStore::writeNumber(const std::string& key, char tag, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return writeTagged(key, tag, std::string_view(bytes, sizeof(T)));
}

// The tag makes even an empty string one byte long, so it stays distinct from an absent key.
bool LmdbKeyValueStore::writeTagged(const std::string& key, char tag, std::string_view payload) {
    if (!usableKey(key)) return false;
    std::string stored;
    stored.reserve(payload.size() + 1);
    stored.push_back(tag);
    stored.append(payload);
    return writeTransaction([&](MDB_txn* txn) {
        MDB_val name = valueOf(key);
        MDB_val data = valueOf(stored);
        return mdb_put(txn, dbi_, &name, &data, 0);
    });
}

// After a full map the whole change runs again in a fresh transaction, so change must be
// repeatable and keep nothing from the earlier attempt.
bool LmdbKeyValueStore::writeTransaction(const std::function<int(MDB_txn*)>& change) {
    if (env_ == nullptr) return false;
    for (;;) {
        MDB_txn* txn = nullptr;
        int result = mdb_txn_begin(env_, nullptr, 0, &txn);
        if (result != MDB_SUCCESS) return false;
        result = change(txn);
        if (result == MDB_SUCCESS)
            result = mdb_txn_commit(txn);
        else
            mdb_txn_abort(txn);
        if (result == MDB_SUCCESS) return true;
        // Both the change and the commit can report a full map. Other errors, or a map already at
        // its limit, end the attempts.
        if (result != MDB_MAP_FULL || mapSize_ >= kMaxMapSize) return false;
        // LMDB allows resizing only while this process has no active transaction; the failed one
        // has ended by now. A 16 MiB map becomes 32 MiB.
        mapSize_ *= 2;
        if (mdb_env_set_mapsize(env_, mapSize_) != MDB_SUCCESS) return false;
    }
}

bool LmdbKeyValueStore::getBool(const std::string& key, bool defaultValue) {
    // Stored as one char, so the format does not depend on the size of bool.
    return readNumber<char>(key, kBool, defaultValue ? 1 : 0) != 0;
}
std::int32_t LmdbKeyValueStore::getInt32(const std::string& key, std::int32_t defaultValue) {
    // T comes from the default's type, and its width must be the one the setter for this tag
    // writes.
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

// Ignores the tag, so a key counts as present whatever type it holds.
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
        // Removing an absent key counts as success, so the transaction commits instead of
        // aborting.
        return result == MDB_NOTFOUND ? MDB_SUCCESS : result;
    });
}

void LmdbKeyValueStore::clearAll() {
    // The 0 empties the database but keeps dbi_ valid; 1 would delete it and close the handle.
    writeTransaction([&](MDB_txn* txn) { return mdb_drop(txn, dbi_, 0); });
}

std::vector<std::string> LmdbKeyValueStore::allKeys() {
    std::vector<std::string> keys;
    if (env_ == nullptr) return keys;
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return keys;
    MDB_cursor* cursor = nullptr;
    if (mdb_cursor_open(txn, dbi_, &cursor) == MDB_SUCCESS) {
        MDB_val name;
        MDB_val data;
        // On an empty database MDB_FIRST already fails, so the loop body never runs. Keys come in
        // LMDB's sorted order.
        for (int op = MDB_FIRST; mdb_cursor_get(cursor, &name, &data, static_cast<MDB_cursor_op>(op)) ==
                                 MDB_SUCCESS;
             op = MDB_NEXT)
            keys.emplace_back(static_cast<const char*>(name.mv_data), name.mv_size);
        // A cursor in a read-only transaction is not freed with it and must be closed explicitly.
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
    std::int64_t entries = mdb_stat(txn, dbi_, &stat) == MDB_SUCCESS ? static_cast<std::int64_t>(stat.ms_entries) : 0;
    mdb_txn_abort(txn);
    return entries;
}

std::int64_t LmdbKeyValueStore::fileSize() {
    // Needs only the path, so it also works after close; an error gives 0.
    std::error_code error;
    auto size = std::filesystem::file_size(file_, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::int64_t LmdbKeyValueStore::actualSize() {
    if (env_ == nullptr) return 0;
    MDB_envinfo info;
    MDB_stat stat;
    if (mdb_env_info(env_, &info) != MDB_SUCCESS || mdb_env_stat(env_, &stat) != MDB_SUCCESS) return 0;
    // Page numbers start at 0: a last page of 3 with 4096-byte pages gives 16384 bytes. Pages
    // freed for reuse are included.
    return static_cast<std::int64_t>((info.me_last_pgno + 1) * stat.ms_psize);
}

void LmdbKeyValueStore::sync() {
    if (env_ == nullptr) return;
    // The 1 forces a synchronous flush whatever flags the environment has.
    if (int result = mdb_env_sync(env_, 1); result != MDB_SUCCESS) fail(file_, "cannot sync", result);
}

} // namespace platform
