#pragma once
// An object pool on a scene object: templates registered with a preload count get that many
// inactive instances at once; a spawn hands out a free instance (or makes one), active, at the
// world origin with no rotation; a despawn puts it back, inactive, under a given parent (the
// pool's object by default). Despawning twice, despawning an object the pool does not hold or
// one already destroyed is harmless. Components of an instance that implement PoolListener hear
// of their spawns and despawns.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Template;

class PoolListener {
public:
    virtual ~PoolListener() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

class ObjectPool : public Component {
public:
    static constexpr int32_t kMaxPreload = 4096;

    // The pool component of the object, added when it has none; null for a null object.
    static ObjectPool* Bind(GameObject* holder);

    // Registers the template under its name; a second registration keeps the first template
    // and raises the preload to the larger count.
    void Register(std::shared_ptr<const Template> source, int32_t preloadCount);
    bool IsRegistered(const std::string& templateName) const { return entries_.count(templateName) != 0; }

    // A ready instance of a registered template; null (with one warning) for an unregistered one.
    GameObject* Spawn(const std::string& templateName);
    // Puts the instance back; parent null: under the pool's object.
    void Despawn(GameObject* instance, GameObject* parent = nullptr);
    void DespawnAll();
    // Destroys every instance and forgets every template.
    void DestroyPool();

    bool IsSpawned(const GameObject* instance) const;
    int32_t SpawnedCount(const std::string& templateName) const;
    int32_t FreeCount(const std::string& templateName) const;

protected:
    void OnDestroy() override { entries_.clear(); }

private:
    struct Entry {
        std::shared_ptr<const Template> source;
        std::vector<ObjectRef<GameObject>> free;
        std::vector<ObjectRef<GameObject>> spawned;
    };

    GameObject* MakeInstance(Entry& entry);
    void PutBack(GameObject& instance, GameObject* parent);
    static void Notify(GameObject& instance, bool spawned);

    std::map<std::string, Entry> entries_;
};

}  // namespace platform
