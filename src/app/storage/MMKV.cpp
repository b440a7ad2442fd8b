/*
 * A static front for the scripts' key-value store: one process-wide state holds the
 * implementation, and each call goes to it or, when there is none, answers with the caller's
 * default, false or -1. Init builds the implementation over a back end and opens the default
 * instance; Close drops it. Init does not reopen after Close, since the initialised flag stays set
 * until Reset.
 */
#include "app/storage/MMKV.h"

#include "app/root/Log.h"
#include "app/storage/DesktopMMKVWrapper.h"

namespace {

struct StoreState {
    bool isInitialized = false;
    bool isClosed = false;
    // Shared with callers of MMKVImpl(), so the object can outlive Close or Reset while someone
    // still holds it.
    std::shared_ptr<MMKVImpl> impl;
    MMKV::WraperFactory factory;
};

StoreState& State() {
    static StoreState state;
    return state;
}

MMKVImpl* Impl() { return State().impl.get(); }

}  // namespace

void MMKV::Init() {
    StoreState& state = State();
    if (state.isInitialized) return;
    std::shared_ptr<IMMKVWraper> wraper =
        state.factory ? state.factory() : std::make_shared<DesktopMMKVWrapper>();
    // A factory may return null. The state still counts as initialised then, so further Init calls
    // do nothing and reads give their defaults.
    if (wraper) {
        // The leading "::" is needed because inside MMKV the plain name means the static method,
        // not the class.
        state.impl = std::make_shared<::MMKVImpl>(std::move(wraper));
        state.impl->mmkvWithID(DefaultMMapID);
    }
    state.isInitialized = true;
}

void MMKV::Close() {
    StoreState& state = State();
    if (state.isClosed) return;
    // The back end is closed explicitly before the pointer is dropped, because another holder may
    // keep the object alive.
    if (state.impl) state.impl->Close();
    state.impl.reset();
    state.isClosed = true;
}

bool MMKV::GetBool(const Key& key, bool defaultValue) { return Impl() ? Impl()->GetBool(key, defaultValue) : defaultValue; }

int32_t MMKV::GetInt(const Key& key, int32_t defaultValue) { return Impl() ? Impl()->GetInt(key, defaultValue) : defaultValue; }

float MMKV::GetFloat(const Key& key, float defaultValue) { return Impl() ? Impl()->GetFloat(key, defaultValue) : defaultValue; }

double MMKV::GetDouble(const Key& key, double defaultValue) {
    return Impl() ? Impl()->GetDouble(key, defaultValue) : defaultValue;
}

std::optional<std::string> MMKV::GetString(const Key& key, const std::optional<std::string>& defaultValue) {
    return Impl() ? Impl()->GetString(key, defaultValue) : defaultValue;
}

bool MMKV::SetBool(const Key& key, bool value) { return Impl() && Impl()->SetBool(key, value); }

bool MMKV::SetInt(const Key& key, int32_t value) { return Impl() && Impl()->SetInt(key, value); }

bool MMKV::SetFloat(const Key& key, float value) { return Impl() && Impl()->SetFloat(key, value); }

bool MMKV::SetDouble(const Key& key, double value) { return Impl() && Impl()->SetDouble(key, value); }

bool MMKV::SetString(const Key& key, const std::optional<std::string>& value) { return Impl() && Impl()->SetString(key, value); }

bool MMKV::HasKey(const Key& key) { return Impl() && Impl()->HasKey(key); }

void MMKV::RemoveKey(const Key& key) {
    if (Impl()) Impl()->RemoveKey(key);
}

void MMKV::ClearAll() {
    if (Impl()) Impl()->ClearAll();
}

void MMKV::Sync() {
    if (Impl()) Impl()->Sync();
}

// The -1 tells a missing implementation apart from an empty store, which counts 0.
int32_t MMKV::GetCount() { return Impl() ? Impl()->GetCount() : -1; }

int32_t MMKV::GetFileSize() { return Impl() ? Impl()->GetFileSize() : -1; }

int32_t MMKV::GetActualSize() { return Impl() ? Impl()->GetActualSize() : -1; }

std::shared_ptr<MMKVImpl> MMKV::MMKVImpl() {
    StoreState& state = State();
    if (!state.impl && state.isInitialized) Log::Platform(Log::Channel::Warning, "[mmkv] is not init.");
    return state.impl;
}

// Swaps only the implementation and leaves both flags alone, so reads and writes can work while
// IsInitialized is still false.
void MMKV::SetMMKVImpl(std::shared_ptr<::MMKVImpl> impl) { State().impl = std::move(impl); }

bool MMKV::IsInitialized() { return State().isInitialized; }

bool MMKV::IsClosed() { return !State().isInitialized || State().isClosed; }

// The factory is read only inside Init, so set it before the first Init or after a Reset.
void MMKV::SetWraperFactory(WraperFactory factory) { State().factory = std::move(factory); }

// Clears the factory along with the flags, and lets go of the implementation without calling its
// Close.
void MMKV::Reset() { State() = StoreState{}; }
