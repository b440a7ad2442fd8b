#pragma once
// The main script's road runs through the level map: the map opens first, at the level after
// the stored progress, and its playable level's button enters the battle. These helpers store
// the progress that puts the battle's own level 1 next, and find that button on the screen.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/storage/DesktopMMKVWrapper.h"
#include "app/storage/MMKV.h"
#include "platform/core/Engine.h"
#include "platform/render/components/Camera.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapLevelOrder.h"
#include "world/map/ScrollScript.h"

namespace battletest {

// The key-value store of the map's progress in a temporary folder, holding the levels before the
// battle's own level 1 in the map's order as cleared.
class MapProgress {
public:
    MapProgress() {
        std::string pattern = (std::filesystem::temp_directory_path() / "m3road-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
        MMKV::Reset();
        MMKV::SetWraperFactory([folder = folder_] { return std::make_shared<DesktopMMKVWrapper>(folder); });
        MMKV::Init();
        std::ifstream file(std::string(M3_RES_DIR) + "/levels/outcomes.json");
        std::ostringstream text;
        text << file.rdbuf();
        const auto levels = InfinityLevel::MapLevelOrder::Parse(text.str());
        int32_t before = 0;
        while (before < static_cast<int32_t>(levels.size()) && levels[static_cast<std::size_t>(before)].file != "level/level_1.json")
            ++before;
        MMKV::SetInt(std::string("highest_level_cleared"), before);
    }
    ~MapProgress() {
        MMKV::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

// The screen point of the map's playable level, when the map shows one.
inline std::optional<platform::Vector2> PlayableLevelOnTheMap(platform::Engine& engine) {
    platform::GameObject* root = platform::GameObject::Find("Map");
    auto* script = root ? root->GetComponent<InfinityLevel::ScrollScript>() : nullptr;
    if (!script || !script->ScrollCamera()) return std::nullopt;
    std::optional<platform::Vector2> at;
    engine.scenes().ForEachObject([&](platform::GameObject& object) {
        const auto* entry = object.GetComponent<InfinityLevel::LevelEntry>();
        if (!at && entry && object.activeInHierarchy() && entry->LevelStatusValue() == 1)
            at = script->ScrollCamera()->WorldToScreenPoint(object.transform().position()).xy();
    });
    return at;
}

}  // namespace battletest
