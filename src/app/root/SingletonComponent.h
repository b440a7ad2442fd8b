#pragma once
// A scene component with one lazily found or created instance, kept alive across scene loads.

#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

// The unqualified name of a type ("AudioManager" for ::AudioManager, "TimeManager" for
// Framework::Tools::TimeManager).
std::string SimpleTypeName(const std::type_info& type);

template <typename T>
class SingletonComponent : public platform::Component {
public:
    // The live instance; else the first T among the loaded scene objects; else a new object
    // named after the type with a new T on it. Null only when no engine runs.
    static T* Instance() {
        if (T* live = Registered().Get()) return live;
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        if (T* found = engine->scenes().template FindObjectOfType<T>()) {
            Registered() = platform::ObjectRef<T>(found);
            return found;
        }
        auto* object = platform::GameObject::Create(SimpleTypeName(typeid(T)));
        T* created = object->template AddComponent<T>();
        return Registered().Get() ? Registered().Get() : created;
    }

    virtual void Init() {}
    virtual void Dispose() {}

protected:
    // Derived types put their set-up in Init and their clean-up in Dispose.
    void Awake() final {
        if (!Registered().IsAlive()) Registered() = platform::ObjectRef<T>(Self());
        platform::GameObject::DontDestroyOnLoad(gameObject());
        Init();
    }

    // Only the registered instance tears the singleton down: a duplicate that dies leaves the
    // live instance in place.
    void OnDestroy() final {
        if (!(Registered() == platform::ObjectRef<T>(Self()))) return;
        Dispose();
        platform::Object::Destroy(gameObject());
        Registered().Reset();
    }

private:
    T* Self() { return static_cast<T*>(this); }
    static platform::ObjectRef<T>& Registered() {
        static platform::ObjectRef<T> instance;
        return instance;
    }
};
