#pragma once
// The scripts' persistent key-value store: a class-wide facade over one named store instance,
// "com.zarn". Init creates the implementation once per process with the platform's back end and
// opens the instance; Close drops it for the rest of the process. Every typed call answers its
// default (false, 0, null, -1 for the counts) without an implementation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/storage/MMKVImpl.h"

class MMKV {
public:
    using Key = ::MMKVImpl::Key;
    // Makes the platform's back end; a null answer means the platform has none.
    using WraperFactory = std::function<std::shared_ptr<IMMKVWraper>()>;

    static constexpr const char* DefaultMMapID = "com.zarn";

    static void Init();
    static void Close();

    static bool GetBool(const Key& key, bool defaultValue = false);
    static int32_t GetInt(const Key& key, int32_t defaultValue = 0);
    static float GetFloat(const Key& key, float defaultValue = 0.0f);
    static double GetDouble(const Key& key, double defaultValue = 0.0);
    static std::optional<std::string> GetString(const Key& key, const std::optional<std::string>& defaultValue = std::nullopt);

    static bool SetBool(const Key& key, bool value);
    static bool SetInt(const Key& key, int32_t value);
    static bool SetFloat(const Key& key, float value);
    static bool SetDouble(const Key& key, double value);
    static bool SetString(const Key& key, const std::optional<std::string>& value);

    static bool HasKey(const Key& key);
    static void RemoveKey(const Key& key);
    static void ClearAll();
    static void Sync();
    static int32_t GetCount();
    static int32_t GetFileSize();
    static int32_t GetActualSize();

    // The implementation; reading it while initialised without one warns "[mmkv] is not init.".
    static std::shared_ptr<::MMKVImpl> MMKVImpl();
    static void SetMMKVImpl(std::shared_ptr<::MMKVImpl> impl);
    static bool IsInitialized();
    // True before Init and after Close.
    static bool IsClosed();

    // The back end Init uses; the desktop default is the LMDB store under the data folder.
    static void SetWraperFactory(WraperFactory factory);
    // Back to the state of a fresh process (uninitialised, desktop back end).
    static void Reset();
};
