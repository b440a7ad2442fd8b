/*
 * Finds the running engine's preference store, or on first use creates the SQLite one and
 * registers it as an engine service, so later calls get the same object.
 */
#include "app/storage/PlayerPrefs.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/Paths.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include <exception>

void PlayerPrefs::Install(platform::Engine& engine, std::shared_ptr<platform::PreferenceStore> store) {
    engine.addService(std::make_shared<PlayerPrefs>(std::move(store)));
}

std::shared_ptr<platform::PreferenceStore> PlayerPrefs::Store() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // An installed service ends the search even if its store is null; no file is created then.
    if (PlayerPrefs* installed = engine->service<PlayerPrefs>()) return installed->store_;
    if (!platform::Paths::hasCurrent()) return nullptr;
    try {
        const platform::Paths& paths = platform::Paths::current();
        // SQLite can create a missing database file but not its folder, so the folder comes first.
        paths.ensureDataDir();
        auto store = std::make_shared<platform::SqlitePreferenceStore>(paths.dataDir() / FileName);
        Install(*engine, store);
        return store;
    } catch (const std::exception& error) {
        Log::LogError(std::string("[launch] preference store: ") + error.what());
        // A throw before Install registers nothing, so the next call tries again.
        return nullptr;
    }
}
