/*
 * Keeps at most one LMDB store open and passes the key-value calls on to it. Initialize settles
 * the data folder, a mmkvWithID call picks the instance's folder, and Open replaces the current
 * store. Every later call first tests store_, because a failed open or a Close leaves it null.
 */
#include "app/storage/DesktopMMKVWrapper.h"

#include <algorithm>
#include <limits>

#include "app/root/Log.h"
#include "platform/storage/lmdb/LmdbKeyValueStore.h"
#include "platform/storage/Paths.h"
#include "platform/storage/StorageError.h"

namespace {

// Fits 64-bit counts and sizes into the contract's 32 bits by clamping: 3000000000 becomes
// 2147483647 and -1 becomes 0, where a plain cast could turn a large size negative.
int32_t Narrow(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// The folder under root that relative names, or nullopt when it is absolute or leaves root.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& root, const std::string& relative) {
    const std::filesystem::path path(relative);
    // On Windows a path such as "C:saves" is not absolute but has a root name, and joining it
    // could replace root altogether.
    if (path.is_absolute() || path.has_root_name()) return std::nullopt;
    // Checked before the path is normalised, so "a/../b" is refused too, although it would end up
    // inside root.
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return root / path.lexically_normal();
}

}  // namespace

// Constructors and destructor are defined here because the header only forward-declares the store
// type, and unique_ptr needs the full type to delete it.
DesktopMMKVWrapper::DesktopMMKVWrapper() = default;

DesktopMMKVWrapper::DesktopMMKVWrapper(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

DesktopMMKVWrapper::~DesktopMMKVWrapper() = default;

void DesktopMMKVWrapper::Initialize() {
    // A folder given to the constructor wins. With neither that nor process paths the folder stays
    // empty and Open answers false.
    if (dataFolder_.empty() && platform::Paths::hasCurrent()) dataFolder_ = platform::Paths::current().dataDir();
}

bool DesktopMMKVWrapper::mmkvWithID(const std::string& id) { return Open(id, dataFolder_ / DefaultFolderName); }

bool DesktopMMKVWrapper::mmkvWithID(const std::string& id, const std::string&) { return mmkvWithID(id); }

bool DesktopMMKVWrapper::mmkvWithID(const std::string& id, const std::string&, const std::string& relativePath) {
    const auto folder = Inside(dataFolder_, relativePath);
    // Returns before Open is reached, so an instance that is already open stays open after a
    // refusal.
    if (!folder) {
        Log::Platform(Log::Channel::Warning, "[mmkv] refused folder outside the data folder");
        return false;
    }
    return Open(id, *folder);
}

bool DesktopMMKVWrapper::Open(const std::string& id, const std::filesystem::path& folder) {
    if (dataFolder_.empty()) return false;
    // The instance open now is closed first: one open instance at a time, as the bridge keeps one.
    store_.reset();
    // A StorageError ends here as a warning and a false result. The assignment never happens in
    // that case, so store_ keeps the null set above; other exceptions go on to the caller.
    try {
        store_ = std::make_unique<platform::LmdbKeyValueStore>(
            folder, id, [](const std::string& message) { Log::Platform(Log::Channel::Warning, "[mmkv] " + message); });
    } catch (const platform::StorageError& error) {
        Log::Platform(Log::Channel::Warning, std::string("[mmkv] open failed: ") + error.what());
    }
    return store_ != nullptr;
}

bool DesktopMMKVWrapper::GetBool(const std::string& key) { return store_ && store_->getBool(key); }

int32_t DesktopMMKVWrapper::GetInt(const std::string& key) { return store_ ? store_->getInt32(key) : 0; }

float DesktopMMKVWrapper::GetFloat(const std::string& key) { return store_ ? store_->getFloat(key) : 0.0f; }

double DesktopMMKVWrapper::GetDouble(const std::string& key) { return store_ ? store_->getDouble(key) : 0.0; }

std::optional<std::string> DesktopMMKVWrapper::GetString(const std::string& key) {
    return store_ ? store_->getString(key) : std::nullopt;
}

bool DesktopMMKVWrapper::SetBool(const std::string& key, bool value) { return store_ && store_->setBool(key, value); }

bool DesktopMMKVWrapper::SetInt(const std::string& key, int32_t value) { return store_ && store_->setInt32(key, value); }

bool DesktopMMKVWrapper::SetFloat(const std::string& key, float value) { return store_ && store_->setFloat(key, value); }

bool DesktopMMKVWrapper::SetDouble(const std::string& key, double value) { return store_ && store_->setDouble(key, value); }

bool DesktopMMKVWrapper::SetString(const std::string& key, const std::string& value) {
    return store_ && store_->setString(key, value);
}

bool DesktopMMKVWrapper::HasKey(const std::string& key) { return store_ && store_->contains(key); }

void DesktopMMKVWrapper::RemoveKey(const std::string& key) {
    if (store_) store_->remove(key);
}

void DesktopMMKVWrapper::ClearAll() {
    if (store_) store_->clearAll();
}

void DesktopMMKVWrapper::Sync() {
    if (store_) store_->sync();
}

void DesktopMMKVWrapper::Close() { store_.reset(); }

int32_t DesktopMMKVWrapper::GetCount() { return store_ ? Narrow(store_->count()) : 0; }

int32_t DesktopMMKVWrapper::GetFileSize() { return store_ ? Narrow(store_->fileSize()) : 0; }

int32_t DesktopMMKVWrapper::GetActualSize() { return store_ ? Narrow(store_->actualSize()) : 0; }
