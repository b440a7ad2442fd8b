#pragma once
// The app's one preference store (string, integer and float keys), an engine service shared by
// every part of the app that keeps settings in it. Created on first use as
// "<data folder>/prefs.sqlite"; tests install their own.

#include <memory>

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

class PlayerPrefs {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    static void Install(platform::Engine& engine, std::shared_ptr<platform::PreferenceStore> store);
    // The running engine's store; null without an engine, or without a store and a data folder.
    static std::shared_ptr<platform::PreferenceStore> Store();

    explicit PlayerPrefs(std::shared_ptr<platform::PreferenceStore> store) : store_(std::move(store)) {}

private:
    std::shared_ptr<platform::PreferenceStore> store_;
};
