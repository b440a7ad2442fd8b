#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace platform {

// The enabled, live components of one kind on the active objects of every scene, in scene order,
// listed again only after the scene's structure changed (nothing else changes which there are).
// AsKind answers the component as a T, or null when it is not one.
template <class T, T* (*AsKind)(Component&)>
class SceneComponentList {
public:
    const std::vector<T*>& Of(const SceneManager& scenes) {
        const uint64_t structure = scenes.changes().structure();
        if (listed_ == structure) return list_;
        list_.clear();
        scenes.ForEachObject([this](GameObject& object) {
            if (!object.activeInHierarchy() || object.IsDestroyed()) return;
            for (const auto& component : object.components()) {
                T* kind = component ? AsKind(*component) : nullptr;
                if (kind && component->enabled() && !component->IsDestroyed()) list_.push_back(kind);
            }
        });
        listed_ = structure;
        return list_;
    }

private:
    std::optional<uint64_t> listed_;
    std::vector<T*> list_;
};

}  // namespace platform
