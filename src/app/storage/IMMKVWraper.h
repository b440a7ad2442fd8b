#pragma once
// The back-end contract of the scripts' key-value store. Reads take no default: an absent key
// reads as the back end's own zero value, and a string read may answer null.

#include <cstdint>
#include <optional>
#include <string>

class IMMKVWraper {
public:
    virtual ~IMMKVWraper() = default;

    virtual void Initialize() = 0;
    // Each answers whether the instance is open.
    virtual bool mmkvWithID(const std::string& id) = 0;
    virtual bool mmkvWithID(const std::string& id, const std::string& crptKey) = 0;
    virtual bool mmkvWithID(const std::string& id, const std::string& crptKey, const std::string& relativePath) = 0;

    virtual bool GetBool(const std::string& key) = 0;
    virtual int32_t GetInt(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;

    // Each answers whether the value was stored.
    virtual bool SetBool(const std::string& key, bool value) = 0;
    virtual bool SetInt(const std::string& key, int32_t value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetDouble(const std::string& key, double value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    virtual void ClearAll() = 0;
    virtual void Sync() = 0;
    virtual void Close() = 0;
    virtual int32_t GetCount() = 0;
    virtual int32_t GetFileSize() = 0;
    virtual int32_t GetActualSize() = 0;
};
