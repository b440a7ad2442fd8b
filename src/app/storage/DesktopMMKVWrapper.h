#pragma once
// The desktop's memory-mapped key-value back end: the engine layer's LMDB store. Instance "id"
// lives in "<data folder>/mmkv/<id>.mdb", or under "<data folder>/<relativePath>" when a
// relative path is given (a path that is absolute or climbs out of the data folder is refused).
// The desktop store is not encrypted; the key is accepted and not used. Without an open
// instance (never opened, refused or closed) reads answer false, 0 or null, writes false, and
// removal, clearing, flushing and closing do nothing.

#include <filesystem>
#include <memory>

#include "app/storage/IMMKVWraper.h"

namespace platform {
class LmdbKeyValueStore;
}  // namespace platform

class DesktopMMKVWrapper final : public IMMKVWraper {
public:
    // The folder of the instances' files is set at Initialize: the data folder of the process.
    DesktopMMKVWrapper();
    // Tests (and hosts without a process data folder) give the folder.
    explicit DesktopMMKVWrapper(std::filesystem::path dataFolder);
    ~DesktopMMKVWrapper() override;

    static constexpr const char* DefaultFolderName = "mmkv";

    void Initialize() override;
    bool mmkvWithID(const std::string& id) override;
    bool mmkvWithID(const std::string& id, const std::string& crptKey) override;
    bool mmkvWithID(const std::string& id, const std::string& crptKey, const std::string& relativePath) override;

    bool GetBool(const std::string& key) override;
    int32_t GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;

    bool SetBool(const std::string& key, bool value) override;
    bool SetInt(const std::string& key, int32_t value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetDouble(const std::string& key, double value) override;
    bool SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    void RemoveKey(const std::string& key) override;
    void ClearAll() override;
    void Sync() override;
    void Close() override;
    int32_t GetCount() override;
    int32_t GetFileSize() override;
    int32_t GetActualSize() override;

    bool IsOpen() const { return store_ != nullptr; }

private:
    bool Open(const std::string& id, const std::filesystem::path& folder);

    std::filesystem::path dataFolder_;
    std::unique_ptr<platform::LmdbKeyValueStore> store_;
};
