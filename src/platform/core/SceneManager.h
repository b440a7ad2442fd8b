#pragma once
// Scenes: the active scene, loaded by name from <resourceRoot>/scenes/<name>.json, and the
// keep-alive scene whose objects survive scene loads.
//
// Scene file (also the format of object templates):
//   { "objects": [ { "name": "launcher", "active": true,
//                    "transform": { "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1] },
//                    "components": [ { "type": "Launcher", "fields": { ... } } ],
//                    "children": [ ... ] } ] }
// Every key but "name" is optional. Component types come from the ComponentRegistry. Objects
// nest at most kMaxObjectDepth levels; integer fields take only JSON integers in range.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/SceneChanges.h"

namespace platform {

class Engine;
class GameObject;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deepest nesting of objects a scene or template file may have (a root is level 1).
inline constexpr int kMaxObjectDepth = 64;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;  // inactive ones too

private:
    friend class SceneManager;
    friend class GameObject;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

class SceneManager {
public:
    using SceneLoadedListener = std::function<void(Scene&)>;
    using ListenerId = uint64_t;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene& activeScene() { return *active_; }
    Scene& keepAliveScene() { return *keepAlive_; }

    // Destroys every object of the active scene (not the kept-alive ones), then builds the named
    // scene: all objects exist before any Awake; Awake and OnEnable run as they activate, Start
    // waits for the next update phase. Listeners hear of it last. Throws SceneError when the
    // name is not a plain relative name, the file is missing or malformed, or a type is unknown.
    void LoadScene(const std::string& name);
    // Builds a scene object tree from its JSON description (a scene file's object entry),
    // as a child of the parent or a root of the active scene.
    GameObject* Instantiate(const nlohmann::json& object, GameObject* parent = nullptr);
    // Instantiate for callers that must get an object: a description that cannot be built logs
    // one warning per label and gives an empty object named label in its place.
    GameObject* InstantiateOrPlaceholder(const nlohmann::json& object, GameObject* parent, const std::string& label);
    // Copies a live object with its children and the components that can be copied (those whose
    // type has a copy in the ComponentRegistry), under the parent or as a root of the active
    // scene. The copy keeps names, active flags, layers and local placement.
    GameObject* Copy(const GameObject& original, GameObject* parent = nullptr);
    // Throws SceneError unless the JSON is one well-formed object entry with registered types
    // whose components accept their field values.
    static void CheckObject(const nlohmann::json& object);

    void DontDestroyOnLoad(GameObject* object);

    ListenerId AddSceneLoadedListener(SceneLoadedListener listener);
    void RemoveSceneLoadedListener(ListenerId id);

    // Searches active objects: the active scene first, then the keep-alive scene.
    GameObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType() const;
    // Calls the visitor on every object of the loaded scenes, depth first, in scene order. The
    // children of an object are taken after its visit, so those the visitor adds are visited.
    template <typename Visitor>
    void ForEachObject(Visitor&& visitor) const;

    // What changed in the objects of every scene (the objects and components themselves report it).
    SceneChanges& changes() { return changes_; }
    const SceneChanges& changes() const { return changes_; }

private:
    friend class GameObject;
    std::shared_ptr<GameObject> Build(const nlohmann::json& root, Scene& staging);
    std::vector<std::shared_ptr<GameObject>> BuildRoots(const std::vector<const nlohmann::json*>& objects);
    void Wake(const std::vector<std::shared_ptr<GameObject>>& built);
    void AddRoot(std::shared_ptr<GameObject> root, Scene& scene);

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> keepAlive_;
    std::vector<std::pair<ListenerId, SceneLoadedListener>> listeners_;
    ListenerId nextListenerId_ = 1;
    SceneChanges changes_;
};

}  // namespace platform

#include "platform/core/GameObject.h"

template <typename T>
T* platform::SceneManager::FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&found](GameObject& object) {
        if (!found && object.activeInHierarchy() && !object.IsDestroyed()) found = object.template GetComponent<T>();
    });
    return found;
}

template <typename Visitor>
void platform::SceneManager::ForEachObject(Visitor&& visitor) const {
    std::vector<GameObject*> pending;
    for (const Scene* scene : {keepAlive_.get(), active_.get()})
        for (auto root = scene->roots_.rbegin(); root != scene->roots_.rend(); ++root) pending.push_back(root->get());
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        visitor(*object);
        for (auto child = object->children_.rbegin(); child != object->children_.rend(); ++child)
            pending.push_back(child->get());
    }
}
