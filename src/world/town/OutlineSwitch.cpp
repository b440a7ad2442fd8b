/*
 * Swaps the renderer's shared material for an outline one on enable and puts the saved one back on
 * disable; applied_ keeps the two paired, so the outline is never saved as the previous material.
 */
#include "world/town/OutlineSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/components/MeshRenderer.h"

#include <nlohmann/json.hpp>

void OutlineSwitch::ReadFields(const nlohmann::json& fields) {
    if (const auto it = fields.find("color"); it != fields.end() && it->is_array() && it->size() == 4)
        color_ = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>(), it->at(3).get<float>()};
}

void OutlineSwitch::OnEnable() {
    auto* renderer = GetComponent<platform::MeshRenderer>();
    if (!renderer || applied_) return;
    // Built once and kept for later enables, so a colour read after that does not reach it.
    if (!outline_) {
        outline_ = std::make_shared<platform::Material>("outline");
        outline_->SetColor("_Color", color_);
    }
    previous_ = renderer->sharedMaterial();
    renderer->SetSharedMaterial(outline_);
    applied_ = true;
}

void OutlineSwitch::OnDisable() {
    auto* renderer = GetComponent<platform::MeshRenderer>();
    if (!renderer || !applied_) return;
    renderer->SetSharedMaterial(previous_);
    previous_.reset();
    applied_ = false;
}
