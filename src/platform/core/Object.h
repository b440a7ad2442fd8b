#pragma once
// Base of every engine object (scene objects and their components), and the weak reference
// that tells whether an object is still there after a destroy.

#include <cstdint>
#include <memory>

namespace platform {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Destroy is deferred: the object is marked at once (weak references report it gone, it gets
    // no further per-frame callbacks and searches skip it) and torn down at the end of the
    // current frame phase, when OnDisable and OnDestroy run. Safe to call twice or on null.
    // Deferred rather than immediate so that the frame loop, the caller and the object's own
    // callbacks keep valid pointers and lists for the rest of the phase they are in.
    static void Destroy(Object* object);

    bool IsDestroyed() const { return destroyed_; }
    uint64_t instanceId() const { return instanceId_; }

protected:
    Object();
    // A copy is a new object: its own id, not destroyed.
    Object(const Object& other);
    virtual Engine* owningEngine() const = 0;
    // Marks this object (and whatever dies with it) destroyed.
    virtual void MarkDestroyed() { destroyed_ = true; }

private:
    friend class Engine;
    bool destroyed_ = false;
    uint64_t instanceId_;
};

// A weak reference to an engine object. Get() answers null once the object was destroyed,
// so late callbacks can test their object instead of touching freed memory.
template <typename T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    // The object must be owned by the engine (every GameObject and Component is).
    ObjectRef(T* object) {
        if (object) ptr_ = std::static_pointer_cast<T>(object->shared_from_this());
    }
    ObjectRef(const std::shared_ptr<T>& object) : ptr_(object) {}

    T* Get() const {
        auto p = ptr_.lock();
        return p && !p->IsDestroyed() ? p.get() : nullptr;
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    void Reset() { ptr_.reset(); }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return !a.ptr_.owner_before(b.ptr_) && !b.ptr_.owner_before(a.ptr_);
    }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace platform
