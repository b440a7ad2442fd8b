/*
 * Writes or deletes one login key in the store the source hands out at that moment, and saves
 * right after the change.
 */
#include "services/login/LoginKeys.h"

#include "platform/storage/PreferenceStore.h"

namespace SNS {

void StoreLoginKey(const PreferenceSource& source, const char* key, const std::string& value) {
    const auto preferences = source ? source() : nullptr;
    if (!preferences) return;
    preferences->SetString(key, value);
    preferences->Save();
}

void ForgetLoginKey(const PreferenceSource& source, const char* key) {
    const auto preferences = source ? source() : nullptr;
    // An absent key ends here, so forgetting it again costs no save.
    if (!preferences || !preferences->HasKey(key)) return;
    preferences->DeleteKey(key);
    preferences->Save();
}

}  // namespace SNS
