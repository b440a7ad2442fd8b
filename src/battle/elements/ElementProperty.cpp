/*
 * Keeps the child objects attached to a board sprite and destroys them on request. The drop-water
 * sign is held twice, in its own reference and in the node list, so adding and clearing it must
 * update both. Nodes are held by reference and may already be destroyed, so each use checks that
 * they are still alive.
 */
#include "battle/elements/ElementProperty.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

void ElementProperty::AddAttachNode(platform::GameObject* node) { attachNodes.emplace_back(node); }

void ElementProperty::AddDropWaterSign(platform::GameObject* sign) {
    dropWaterSign = platform::ObjectRef<platform::GameObject>(sign);
    AddAttachNode(sign);
}

void ElementProperty::ClearDropWaterSign() {
    platform::GameObject* sign = dropWaterSign.Get();
    if (!sign) return;
    // The list entry is removed first, while the reference still resolves to the sign that
    // RemoveAttachNode compares against.
    RemoveAttachNode(sign);
    platform::Object::Destroy(sign);
    dropWaterSign.Reset();
}

void ElementProperty::ClearAttachNodes() {
    if (attachNodes.empty()) return;
    for (const auto& node : attachNodes)
        if (platform::GameObject* live = node.Get()) platform::Object::Destroy(live);
    attachNodes.clear();
    dropWaterSign.Reset();
}

void ElementProperty::SetAttchNodeOrder(int32_t order) {
    for (const auto& node : attachNodes)
        if (platform::GameObject* live = node.Get())
            if (auto* renderer = live->GetComponent<platform::SpriteRenderer>()) renderer->SetSortingOrder(order);
}

// Removes the first matching entry; an unknown node changes nothing.
void ElementProperty::RemoveAttachNode(platform::GameObject* node) {
    const auto found = std::find_if(attachNodes.begin(), attachNodes.end(), [node](const auto& entry) { return entry.Get() == node; });
    if (found != attachNodes.end()) attachNodes.erase(found);
}
