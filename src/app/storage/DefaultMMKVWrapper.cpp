/*
 * Maps the key-value contract onto the preference store's integers, floats and strings. Each
 * change goes to the store first and then through Changed, which decides whether it is saved at
 * once or waits for Sync.
 */
#include "app/storage/DefaultMMKVWrapper.h"

#include "platform/storage/PreferenceStore.h"

// Booleans are kept as integers and only 1 reads as true, so a key holding 2 reads false.
bool DefaultMMKVWrapper::GetBool(const std::string& key) { return store_->GetInt(key, 0) == 1; }

int32_t DefaultMMKVWrapper::GetInt(const std::string& key) { return store_->GetInt(key, 0); }

float DefaultMMKVWrapper::GetFloat(const std::string& key) { return store_->GetFloat(key, 0.0f); }

double DefaultMMKVWrapper::GetDouble(const std::string& key) { return static_cast<double>(store_->GetFloat(key, 0.0f)); }

std::optional<std::string> DefaultMMKVWrapper::GetString(const std::string& key) { return store_->GetString(key, ""); }

bool DefaultMMKVWrapper::SetBool(const std::string& key, bool value) { return SetInt(key, value ? 1 : 0); }

bool DefaultMMKVWrapper::SetInt(const std::string& key, int32_t value) {
    store_->SetInt(key, value);
    Changed();
    return true;
}

bool DefaultMMKVWrapper::SetFloat(const std::string& key, float value) {
    store_->SetFloat(key, value);
    Changed();
    return true;
}

// Narrowed to float before storing: 16777217.0 is kept, and read back, as 16777216.0.
bool DefaultMMKVWrapper::SetDouble(const std::string& key, double value) { return SetFloat(key, static_cast<float>(value)); }

bool DefaultMMKVWrapper::SetString(const std::string& key, const std::string& value) {
    store_->SetString(key, value);
    Changed();
    return true;
}

bool DefaultMMKVWrapper::HasKey(const std::string& key) { return store_->HasKey(key); }

void DefaultMMKVWrapper::RemoveKey(const std::string& key) {
    store_->DeleteKey(key);
    Changed();
}

void DefaultMMKVWrapper::ClearAll() {
    store_->DeleteAll();
    Changed();
}

void DefaultMMKVWrapper::Sync() { store_->Save(); }

// Call it after the store has been changed, so that the save includes the change.
void DefaultMMKVWrapper::Changed() {
    if (saveAfterChange_) store_->Save();
}
