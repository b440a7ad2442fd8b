#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Engine;

// The app's preference store: string, 32-bit integer and float values under string keys.
// Changes are visible at once and become durable with Save(); a change that was never saved is
// lost when the process dies, and the stored values are then the ones of the last Save().
// A read of an absent key, or of a key that holds another type, gives the default.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Commits every change since the last Save() in one atomic step.
    virtual void Save() = 0;

    // The engine's preference store: installed once by the host (the real file store, or a test
    // double) and reached by every module through the engine. Null before it is installed.
    static PreferenceStore* Install(Engine& engine, std::shared_ptr<PreferenceStore> store);
    static PreferenceStore* Of(const Engine& engine);
};

} // namespace platform
