/*
 * Registers the store with the engine as its PreferenceStore service and looks it up there under
 * the same type.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/core/Engine.h"

namespace platform {

PreferenceStore* PreferenceStore::Install(Engine& engine, std::shared_ptr<PreferenceStore> store) {
    return engine.addService<PreferenceStore>(std::move(store));
}

PreferenceStore* PreferenceStore::Of(const Engine& engine) { return engine.service<PreferenceStore>(); }

}  // namespace platform
