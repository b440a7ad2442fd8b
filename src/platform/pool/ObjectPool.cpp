/*
 * Each template name has two lists of references, free and spawned, and an instance moves between
 * them instead of being built anew. Register fills the free list, Spawn moves an instance to the
 * spawned list and Despawn moves it back. Instances can be destroyed behind the pool's back, so
 * references may be dead: Register and Spawn prune before relying on a list, and the counts skip
 * dead entries. Lists are updated before listeners are called, so a listener that calls back into
 * the pool finds the move already recorded.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"

namespace platform {

namespace {

// Keeps the order of the live references, which Spawn relies on to reuse the longest-waiting
// instance first.
void DropDead(std::vector<ObjectRef<GameObject>>& list) {
    std::erase_if(list, [](const ObjectRef<GameObject>& ref) { return !ref.IsAlive(); });
}

}  // namespace

ObjectPool* ObjectPool::Bind(GameObject* holder) {
    if (!holder || holder->IsDestroyed()) return nullptr;
    if (auto* pool = holder->GetComponent<ObjectPool>()) return pool;
    return holder->AddComponent<ObjectPool>();
}

void ObjectPool::Register(std::shared_ptr<const Template> source, int32_t preloadCount) {
    if (!source || IsDestroyed()) return;
    Entry& entry = entries_[source->name()];
    if (!entry.source) entry.source = std::move(source);
    DropDead(entry.free);
    DropDead(entry.spawned);
    // Spawned instances count towards the target: wanting 5 with 2 free and 1 spawned builds 2
    // more. A negative count becomes 0 and builds none.
    const int32_t wanted = std::clamp(preloadCount, 0, kMaxPreload);
    while (static_cast<int32_t>(entry.free.size() + entry.spawned.size()) < wanted) {
        GameObject* instance = MakeInstance(entry);
        // Stops at the first failure and keeps what was built; retrying a template that always
        // fails would never end the loop.
        if (!instance) return;
        PutBack(*instance, nullptr);
        entry.free.emplace_back(instance);
    }
}

// Turns a standard exception from the template into a warning and null, so both callers must check
// the result.
GameObject* ObjectPool::MakeInstance(Entry& entry) {
    try {
        return entry.source->Instantiate(engine(), gameObject());
    } catch (const std::exception& error) {
        engine().log().WarningOnce("pool:" + entry.source->name(),
                                   "pool cannot build " + entry.source->name() + ": " + error.what());
        return nullptr;
    }
}

GameObject* ObjectPool::Spawn(const std::string& templateName) {
    auto it = entries_.find(templateName);
    if (it == entries_.end() || IsDestroyed()) {
        engine().log().WarningOnce("pool-spawn:" + templateName, "pool has no template " + templateName);
        return nullptr;
    }
    Entry& entry = it->second;
    DropDead(entry.free);
    GameObject* instance = nullptr;
    if (!entry.free.empty()) {
        // Despawn appends at the back, so the front has waited longest; the pruning above ensures
        // it is alive.
        instance = entry.free.front().Get();
        entry.free.erase(entry.free.begin());
    } else {
        instance = MakeInstance(entry);
        if (!instance) return nullptr;
    }
    // Despawn may have left the instance under another parent.
    if (instance->parent() != gameObject()) instance->SetParent(gameObject(), false);
    instance->transform().SetPosition({0.0f, 0.0f, 0.0f});
    instance->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    instance->transform().SetRotation(0.0f);
    // Recorded before activation and notification, because Despawn only finds instances in this
    // list and a listener may despawn at once.
    entry.spawned.emplace_back(instance);
    instance->SetActive(true);
    Notify(*instance, true);
    return instance;
}

void ObjectPool::Despawn(GameObject* instance, GameObject* parent) {
    if (!instance || instance->IsDestroyed()) return;
    for (auto& [name, entry] : entries_) {
        auto it = std::find(entry.spawned.begin(), entry.spawned.end(), ObjectRef<GameObject>(instance));
        if (it == entry.spawned.end()) continue;
        // Moved before listeners run, so a nested Despawn of the same instance finds nothing to
        // do.
        entry.spawned.erase(it);
        entry.free.emplace_back(instance);
        Notify(*instance, false);
        // Listeners have run while the instance was still under its old parent; one may have
        // destroyed it.
        if (!instance->IsDestroyed()) PutBack(*instance, parent && !parent->IsDestroyed() ? parent : nullptr);
        return;
    }
}

void ObjectPool::PutBack(GameObject& instance, GameObject* parent) {
    instance.SetActive(false);
    GameObject* home = parent ? parent : gameObject();
    if (instance.parent() != home) instance.SetParent(home, false);
}

void ObjectPool::DespawnAll() {
    for (auto& [name, entry] : entries_) {
        // Despawn erases from the list, which would invalidate a loop over the original.
        const auto spawned = entry.spawned;
        for (const auto& ref : spawned)
            if (GameObject* instance = ref.Get()) Despawn(instance);
        DropDead(entry.spawned);
    }
}

void ObjectPool::DestroyPool() {
    // Emptied first, so code triggered by the destruction finds no entries. Going by the lists
    // also reaches instances parked under other parents.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& [name, entry] : entries) {
        for (const auto& ref : entry.free) Object::Destroy(ref.Get());
        for (const auto& ref : entry.spawned) Object::Destroy(ref.Get());
    }
}

bool ObjectPool::IsSpawned(const GameObject* instance) const {
    // A dead reference yields null, so a null argument could otherwise match one.
    if (!instance) return false;
    for (const auto& [name, entry] : entries_)
        for (const auto& ref : entry.spawned)
            if (ref.Get() == instance) return true;
    return false;
}

int32_t ObjectPool::SpawnedCount(const std::string& templateName) const {
    auto it = entries_.find(templateName);
    if (it == entries_.end()) return 0;
    return static_cast<int32_t>(std::count_if(it->second.spawned.begin(), it->second.spawned.end(),
                                              [](const auto& ref) { return ref.IsAlive(); }));
}

int32_t ObjectPool::FreeCount(const std::string& templateName) const {
    auto it = entries_.find(templateName);
    if (it == entries_.end()) return 0;
    return static_cast<int32_t>(std::count_if(it->second.free.begin(), it->second.free.end(),
                                              [](const auto& ref) { return ref.IsAlive(); }));
}

void ObjectPool::Notify(GameObject& instance, bool spawned) {
    // Listeners may despawn or destroy; each is checked before its call.
    std::vector<ObjectRef<Component>> listeners;
    for (const auto& component : instance.GetComponentsInChildren<Component>(true))
        if (dynamic_cast<PoolListener*>(component)) listeners.emplace_back(component);
    for (const auto& ref : listeners)
        if (Component* component = ref.Get()) {
            // Cannot be null, since only components that passed this cast were collected.
            auto* listener = dynamic_cast<PoolListener*>(component);
            instance.engine().guarded([&] {
                if (spawned)
                    listener->OnSpawned();
                else
                    listener->OnDespawned();
            });
        }
}

}  // namespace platform
