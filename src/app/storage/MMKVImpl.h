#pragma once
// The implementation behind the scripts' key-value store: applies the null-key rules, then
// forwards to its back end. A null key reads as the caller's default, writes and tests false,
// and removes nothing; without a back end every call answers the same way and the counts -1.
// Reads other than strings return the back end's answer as it stands (an absent key is the
// back end's zero, not the caller's default); a null string becomes the caller's default.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/storage/IMMKVWraper.h"

class MMKVImpl {
public:
    using Key = std::optional<std::string>;

    // Calls the back end's Initialize at once; a null back end is allowed.
    explicit MMKVImpl(std::shared_ptr<IMMKVWraper> wraper);

    // The id that the last successful open used; null before that.
    const std::optional<std::string>& MMKVmmapID() const { return mmapID; }

    // Each gives the opened id, or null when there is no back end, the id (or the relative path)
    // is empty, or the back end refused.
    std::optional<std::string> mmkvWithID(const std::string& id);
    std::optional<std::string> mmkvWithID(const std::string& id, const std::string& crptKey);
    std::optional<std::string> mmkvWithID(const std::string& id, const std::string& crptKey, const std::string& relativePath);

    bool GetBool(const Key& key, bool defaultValue);
    int32_t GetInt(const Key& key, int32_t defaultValue);
    float GetFloat(const Key& key, float defaultValue);
    double GetDouble(const Key& key, double defaultValue);
    std::optional<std::string> GetString(const Key& key, const std::optional<std::string>& defaultValue);

    bool SetBool(const Key& key, bool value);
    bool SetInt(const Key& key, int32_t value);
    bool SetFloat(const Key& key, float value);
    bool SetDouble(const Key& key, double value);
    // A null value is refused: false, nothing stored.
    bool SetString(const Key& key, const std::optional<std::string>& value);

    bool HasKey(const Key& key);
    void RemoveKey(const Key& key);
    void ClearAll();
    void Sync();
    void Close();
    int32_t GetCount();
    int32_t GetFileSize();
    int32_t GetActualSize();

    IMMKVWraper* Wraper() const { return mmkvWraper.get(); }

private:
    std::optional<std::string> Opened(const std::string& id, bool opened);

    std::shared_ptr<IMMKVWraper> mmkvWraper;
    std::optional<std::string> mmapID;
};
