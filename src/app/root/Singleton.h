#pragma once

#include <memory>

// A plain class with one lazily created instance: Instance() makes it with the default
// constructor on first use, FreeInstance() drops it and the next Instance() makes a new one.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }
    static void FreeInstance() { Slot().reset(); }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
