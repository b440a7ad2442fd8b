#pragma once
// Implemented by components that want to hear the contacts of their object's colliders. The
// physics world calls them on the main thread after its step, never from inside it.

namespace platform {

class Collider2D;

class ContactHandler2D {
public:
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}

protected:
    ~ContactHandler2D() = default;
};

}  // namespace platform
