#pragma once
// Key-value back ends over the app's preference store: one flat store for every instance id.
// The default one saves after every change; the mini-game host's variant leaves saving to Sync.
// Both share the app's one preference store, so ClearAll also drops the keys that other parts
// of the app keep there.

#include <memory>

#include "app/storage/IMMKVWraper.h"

namespace platform {
class PreferenceStore;
}  // namespace platform

class DefaultMMKVWrapper : public IMMKVWraper {
public:
    explicit DefaultMMKVWrapper(std::shared_ptr<platform::PreferenceStore> store) : DefaultMMKVWrapper(std::move(store), true) {}

    void Initialize() override {}
    bool mmkvWithID(const std::string&) override { return true; }
    bool mmkvWithID(const std::string&, const std::string&) override { return true; }
    bool mmkvWithID(const std::string&, const std::string&, const std::string&) override { return true; }

    bool GetBool(const std::string& key) override;
    int32_t GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    // The store keeps floats only: a double comes back at 32-bit precision.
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
    void Close() override {}
    int32_t GetCount() override { return 0; }
    int32_t GetFileSize() override { return 0; }
    int32_t GetActualSize() override { return 0; }

protected:
    DefaultMMKVWrapper(std::shared_ptr<platform::PreferenceStore> store, bool saveAfterChange)
        : store_(std::move(store)), saveAfterChange_(saveAfterChange) {}

private:
    void Changed();

    std::shared_ptr<platform::PreferenceStore> store_;
    bool saveAfterChange_;
};

// The mini-game host's variant: no save after a change. Nothing on the desktop selects it.
class WXMMKVWraper final : public DefaultMMKVWrapper {
public:
    explicit WXMMKVWraper(std::shared_ptr<platform::PreferenceStore> store) : DefaultMMKVWrapper(std::move(store), false) {}
};
