#pragma once

#include "platform/storage/KeyValueStore.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

struct MDB_env;
struct MDB_txn;

namespace platform {

// The key-value store on LMDB: instance `id` lives in "<folder>/<id>.mdb" (with its lock file
// "<id>.mdb-lock"). The id must be a plain file name (letters, digits, '.', '_', '-', not
// starting with '.'); anything else is refused, so an id never reaches outside its folder.
// One instance is open at most once per process (LMDB's locks require it).
//
// The file is checked at open (its meta pages, its length against the pages in use, every entry
// readable and inside the file, the entry count); a damaged file is kept aside as
// "<id>.mdb.damaged-N", reported through the warning sink, and an empty store starts in its place,
// so a read never touches a page past the end of the file. A file that is more than half free
// is compacted at open and after removals.
//
// Commits write into the shared file mapping without waiting for the disk: a killed process
// loses nothing. A background thread flushes the mapping after writes, so a machine crash can
// lose only the writes since the last flush; sync() flushes at once.
class LmdbKeyValueStore final : public KeyValueStore {
public:
    using WarningSink = std::function<void(const std::string&)>;

    LmdbKeyValueStore(const std::filesystem::path& folder, const std::string& id, WarningSink warn = {});
    ~LmdbKeyValueStore() override;
    LmdbKeyValueStore(const LmdbKeyValueStore&) = delete;
    LmdbKeyValueStore& operator=(const LmdbKeyValueStore&) = delete;

    static bool isValidId(std::string_view id);

    bool getBool(const std::string& key, bool defaultValue = false) override;
    std::int32_t getInt32(const std::string& key, std::int32_t defaultValue = 0) override;
    std::int64_t getInt64(const std::string& key, std::int64_t defaultValue = 0) override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) override;
    double getDouble(const std::string& key, double defaultValue = 0.0) override;
    std::optional<std::string> getString(const std::string& key) override;
    std::optional<std::vector<std::uint8_t>> getBytes(const std::string& key) override;

    bool setBool(const std::string& key, bool value) override;
    bool setInt32(const std::string& key, std::int32_t value) override;
    bool setInt64(const std::string& key, std::int64_t value) override;
    bool setFloat(const std::string& key, float value) override;
    bool setDouble(const std::string& key, double value) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool setBytes(const std::string& key, const std::vector<std::uint8_t>& value) override;

    bool contains(const std::string& key) override;
    void remove(const std::string& key) override;
    void clearAll() override;
    std::vector<std::string> allKeys() override;
    std::int64_t count() override;
    std::int64_t fileSize() override;
    std::int64_t actualSize() override;
    void sync() override;
    void close() override;
    bool isOpen() const override { return env_ != nullptr; }

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file found at open was kept; nullopt when the file was sound.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAsideFile_; }

private:
    // Checks an existing file, keeps a damaged one aside and compacts a mostly free one.
    void checkFile();
    void openEnvironment();
    void closeEnvironment();
    // Reopens through checkFile() when removals left the file more than half free.
    void compactIfMostlyFree();
    void markDirty();
    void flushLoop();
    void warn(const std::string& message) const;
    // The stored form of a value: a one-byte type tag and the value's bytes.
    std::optional<std::string> readTagged(const std::string& key, char tag);
    template <typename T>
    T readNumber(const std::string& key, char tag, T defaultValue);
    template <typename T>
    bool writeNumber(const std::string& key, char tag, T value);
    bool writeTagged(const std::string& key, char tag, std::string_view payload);
    bool acceptable(const std::string& key, std::size_t valueBytes) const;
    // Runs change in a write transaction, growing the map once it is full; false on failure.
    bool writeTransaction(const std::function<int(MDB_txn*)>& change);
    bool usableKey(const std::string& key) const;

    std::filesystem::path file_;
    MDB_env* env_ = nullptr;
    unsigned int dbi_ = 0;
    std::size_t mapSize_ = 0;
    WarningSink warn_;
    std::optional<std::filesystem::path> setAsideFile_;

    // The background flush: writes set dirty_; the thread syncs the mapping while holding
    // mapMutex_, which also guards resizing and closing the map.
    std::mutex mapMutex_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool dirty_ = false;
    bool stopping_ = false;
    std::thread flusher_;
};

} // namespace platform
