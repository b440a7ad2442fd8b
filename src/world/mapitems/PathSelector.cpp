/*
 * Resolves configured links into preset paths and hands out two-point paths from a pool.
 * ReadFields only stores link strings, and Awake turns them into object references. GeneratePath
 * takes an object through Get, which prefers a pooled one over creating a child, and records it as
 * generated. Release removes that record and passes the path to Recycle, which deactivates and
 * pools it. A path taken straight from Get has no record, so Release ignores it and only Recycle
 * returns it.
 */
#include "world/mapitems/PathSelector.h"

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "world/SceneLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void PathSelector::ReadFields(const nlohmann::json& fields) {
    if (const auto it = fields.find("presetPaths"); it != fields.end() && it->is_array()) {
        presetLinks.clear();
        for (const auto& link : *it)
            if (link.is_string()) presetLinks.push_back(link.get<std::string>());
    }
}

void PathSelector::Awake() {
    presetPaths.clear();
    for (const std::string& link : presetLinks) {
        platform::GameObject* object = world::ResolveLink(*gameObject(), link);
        // A link that fails still takes a slot, as null, so index 2 keeps meaning the third link.
        presetPaths.emplace_back(object ? object->GetComponent<platform::PathCreator>() : nullptr);
    }
}

platform::PathCreator* PathSelector::GetPresetPath(int32_t pathIndex) const {
    if (pathIndex < 0 || pathIndex >= PresetPathsCount()) return nullptr;
    return presetPaths[static_cast<std::size_t>(pathIndex)].Get();
}

platform::PathCreator* PathSelector::Get() {
    platform::PathCreator* path = nullptr;
    // Pooled references that have become null are dropped until a live one turns up or the pool is
    // empty.
    while (!path && !cachePaths.empty()) {
        path = cachePaths.back().Get();
        cachePaths.pop_back();
    }
    if (!path) path = platform::GameObject::Create("path", gameObject())->AddComponent<platform::PathCreator>();
    path->gameObject()->SetActive(true);
    return path;
}

platform::PathCreator* PathSelector::GeneratePath(platform::Vector3 wayPoint1, platform::Vector3 wayPoint2) {
    platform::PathCreator* path = Get();
    path->SetWorldPoints({wayPoint1, wayPoint2});
    generatePaths.emplace_back(path);
    return path;
}

bool PathSelector::Recycle(platform::PathCreator* path) {
    if (!path) return false;
    const platform::ObjectRef<platform::PathCreator> ref(path);
    if (std::find(cachePaths.begin(), cachePaths.end(), ref) != cachePaths.end()) {
        Log::LogError(kReleasedTwiceError);
        return false;
    }
    path->gameObject()->SetActive(false);
    cachePaths.push_back(ref);
    return true;
}

bool PathSelector::IsGeneratePath(const platform::PathCreator* path) const {
    return path && std::any_of(generatePaths.begin(), generatePaths.end(), [path](const auto& ref) { return ref.Get() == path; });
}

void PathSelector::Release(platform::PathCreator* path) {
    if (!IsGeneratePath(path)) return;
    // Goes before Recycle, so a second Release of the same path stops at the check above.
    std::erase_if(generatePaths, [path](const auto& ref) { return ref.Get() == path; });
    Recycle(path);
}

void PathSelector::OnDestroy() {
    cachePaths.clear();
    generatePaths.clear();
}
