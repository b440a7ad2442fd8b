#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A named, persistent key-value store of typed values, the kind a memory-mapped key-value
// library offers. A write that returns true survives the process being killed; sync() makes
// everything written so far survive a machine crash too. A typed read of an absent key, or of a
// key holding another type, gives the default. After close() reads give defaults, writes fail.
class KeyValueStore {
public:
    // Longest key and largest value a write accepts; longer ones are refused with a warning.
    static constexpr std::size_t kMaxKeyBytes = 511;
    static constexpr std::size_t kMaxValueBytes = 16u << 20;

    virtual ~KeyValueStore() = default;

    virtual bool getBool(const std::string& key, bool defaultValue = false) = 0;
    virtual std::int32_t getInt32(const std::string& key, std::int32_t defaultValue = 0) = 0;
    virtual std::int64_t getInt64(const std::string& key, std::int64_t defaultValue = 0) = 0;
    virtual float getFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual double getDouble(const std::string& key, double defaultValue = 0.0) = 0;
    virtual std::optional<std::string> getString(const std::string& key) = 0;
    virtual std::optional<std::vector<std::uint8_t>> getBytes(const std::string& key) = 0;

    // Each returns whether the value was stored.
    virtual bool setBool(const std::string& key, bool value) = 0;
    virtual bool setInt32(const std::string& key, std::int32_t value) = 0;
    virtual bool setInt64(const std::string& key, std::int64_t value) = 0;
    virtual bool setFloat(const std::string& key, float value) = 0;
    virtual bool setDouble(const std::string& key, double value) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool setBytes(const std::string& key, const std::vector<std::uint8_t>& value) = 0;

    virtual bool contains(const std::string& key) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void clearAll() = 0;
    virtual std::vector<std::string> allKeys() = 0;
    virtual std::int64_t count() = 0;
    // Size of the store's file, and the part of it that holds data, in bytes.
    virtual std::int64_t fileSize() = 0;
    virtual std::int64_t actualSize() = 0;
    // Flushes everything to disk.
    virtual void sync() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace platform
