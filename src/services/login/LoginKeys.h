#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace SNS {

// The store the logins keep their keys in, asked on every use: the host may replace it.
using PreferenceSource = std::function<std::shared_ptr<platform::PreferenceStore>()>;

// Every change of a login's keys is saved at once; without a store nothing is kept.
void StoreLoginKey(const PreferenceSource& preferences, const char* key, const std::string& value);
void ForgetLoginKey(const PreferenceSource& preferences, const char* key);

}  // namespace SNS
