/*
 * Start looks the renderer up once, and Update accumulates the offset without wrapping it. At
 * xspeed 0.5 and a fixed step of 0.02, each frame adds 0.01.
 */
#include "ui/motion/UVAnim.h"

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/components/RendererComponent.h"

void UVAnim::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    xspeed = platform::readSceneField(fields, "xspeed", xspeed);
    yspeed = platform::readSceneField(fields, "yspeed", yspeed);
}

void UVAnim::Start() { renderer_ = GetComponent<platform::RendererComponent>(); }

void UVAnim::Update() {
    platform::RendererComponent* renderer = renderer_.Get();
    if (!renderer) return;
    const float step = time().fixedDeltaTime();
    // Advances even while the renderer has no material, but not without a renderer.
    offset_ = {offset_.x + xspeed * step, offset_.y + yspeed * step};
    if (platform::Material* material = renderer->material()) material->SetTextureOffset(offset_);
}
