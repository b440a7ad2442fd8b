/*
 * Stands between the callers and one shared back end pointer: a keyed call tests its optional key
 * and the pointer before it dereferences either. The constructor initialises the back end, so that
 * has happened before any open can reach it. Opens pass the back end's answer through Opened,
 * which records the id on success. Reads and writes do not consult that id; they are forwarded
 * whether or not an open has succeeded.
 */
#include "app/storage/MMKVImpl.h"

MMKVImpl::MMKVImpl(std::shared_ptr<IMMKVWraper> wraper) : mmkvWraper(std::move(wraper)) {
    if (mmkvWraper) mmkvWraper->Initialize();
}

// The flag is the back end's answer, already worked out by the caller. A refusal returns before
// the assignment, so mmapID keeps the earlier success: open "a", fail on "b", and MMKVmmapID still
// gives "a".
std::optional<std::string> MMKVImpl::Opened(const std::string& id, bool opened) {
    if (!opened) return std::nullopt;
    mmapID = id;
    return id;
}

std::optional<std::string> MMKVImpl::mmkvWithID(const std::string& id) {
    if (!mmkvWraper || id.empty()) return std::nullopt;
    return Opened(id, mmkvWraper->mmkvWithID(id));
}

std::optional<std::string> MMKVImpl::mmkvWithID(const std::string& id, const std::string& crptKey) {
    if (!mmkvWraper || id.empty()) return std::nullopt;
    return Opened(id, mmkvWraper->mmkvWithID(id, crptKey));
}

std::optional<std::string> MMKVImpl::mmkvWithID(const std::string& id, const std::string& crptKey,
                                                const std::string& relativePath) {
    // An empty crptKey is not tested here and goes to the back end as it stands.
    if (!mmkvWraper || id.empty() || relativePath.empty()) return std::nullopt;
    return Opened(id, mmkvWraper->mmkvWithID(id, crptKey, relativePath));
}

bool MMKVImpl::GetBool(const Key& key, bool defaultValue) {
    return key && mmkvWraper ? mmkvWraper->GetBool(*key) : defaultValue;
}

int32_t MMKVImpl::GetInt(const Key& key, int32_t defaultValue) {
    return key && mmkvWraper ? mmkvWraper->GetInt(*key) : defaultValue;
}

float MMKVImpl::GetFloat(const Key& key, float defaultValue) {
    return key && mmkvWraper ? mmkvWraper->GetFloat(*key) : defaultValue;
}

double MMKVImpl::GetDouble(const Key& key, double defaultValue) {
    return key && mmkvWraper ? mmkvWraper->GetDouble(*key) : defaultValue;
}

std::optional<std::string> MMKVImpl::GetString(const Key& key, const std::optional<std::string>& defaultValue) {
    if (!key || !mmkvWraper) return defaultValue;
    std::optional<std::string> value = mmkvWraper->GetString(*key);
    // Tests whether a string is present, not whether it has text, so a stored empty string wins
    // over the default.
    return value ? value : defaultValue;
}

bool MMKVImpl::SetBool(const Key& key, bool value) { return key && mmkvWraper && mmkvWraper->SetBool(*key, value); }

bool MMKVImpl::SetInt(const Key& key, int32_t value) { return key && mmkvWraper && mmkvWraper->SetInt(*key, value); }

bool MMKVImpl::SetFloat(const Key& key, float value) { return key && mmkvWraper && mmkvWraper->SetFloat(*key, value); }

bool MMKVImpl::SetDouble(const Key& key, double value) { return key && mmkvWraper && mmkvWraper->SetDouble(*key, value); }

bool MMKVImpl::SetString(const Key& key, const std::optional<std::string>& value) {
    return key && value && mmkvWraper && mmkvWraper->SetString(*key, *value);
}

bool MMKVImpl::HasKey(const Key& key) { return key && mmkvWraper && mmkvWraper->HasKey(*key); }

void MMKVImpl::RemoveKey(const Key& key) {
    if (key && mmkvWraper) mmkvWraper->RemoveKey(*key);
}

void MMKVImpl::ClearAll() {
    if (mmkvWraper) mmkvWraper->ClearAll();
}

void MMKVImpl::Sync() {
    if (mmkvWraper) mmkvWraper->Sync();
}

void MMKVImpl::Close() {
    // The pointer and mmapID both stay set, so later calls are still forwarded to the closed back
    // end.
    if (mmkvWraper) mmkvWraper->Close();
}

int32_t MMKVImpl::GetCount() { return mmkvWraper ? mmkvWraper->GetCount() : -1; }

int32_t MMKVImpl::GetFileSize() { return mmkvWraper ? mmkvWraper->GetFileSize() : -1; }

int32_t MMKVImpl::GetActualSize() { return mmkvWraper ? mmkvWraper->GetActualSize() : -1; }
