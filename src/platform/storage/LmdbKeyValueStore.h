#pragma once

#include "platform/storage/KeyValueStore.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

struct MDB_env;
struct MDB_txn;

namespace platform {

// The key-value store on LMDB: instance `id` lives in "<folder>/<id>.mdb" (with its lock file
// "<id>.mdb-lock"). The id must be a plain file name (letters, digits, '.', '_', '-', not
// starting with '.'); anything else is refused, so an id never reaches outside its folder.
// One instance is open at most once per process (LMDB's locks require it).
class LmdbKeyValueStore final : public KeyValueStore {
public:
    LmdbKeyValueStore(const std::filesystem::path& folder, const std::string& id);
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

private:
    // The stored form of a value: a one-byte type tag and the value's bytes.
    std::optional<std::string> readTagged(const std::string& key, char tag);
    template <typename T>
    T readNumber(const std::string& key, char tag, T defaultValue);
    template <typename T>
    bool writeNumber(const std::string& key, char tag, T value);
    bool writeTagged(const std::string& key, char tag, std::string_view payload);
    // Runs change in a write transaction, growing the map once it is full; false on failure.
    bool writeTransaction(const std::function<int(MDB_txn*)>& change);
    bool usableKey(const std::string& key) const;

    std::filesystem::path file_;
    MDB_env* env_ = nullptr;
    unsigned int dbi_ = 0;
    std::size_t mapSize_ = 0;
};

} // namespace platform
