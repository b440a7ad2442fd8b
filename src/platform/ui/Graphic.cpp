/*
 * Keeps a graphic's mesh current with as little work as possible. Setters and modifiers only raise
 * flags; RefreshMesh later reads them and leaves the kept mesh alone, recolours it or has Build
 * make it again. Build lets the subclass fill the mesh first and the modifiers rewrite it after.
 * Cross-fades animate the tint, which is applied outside the mesh and so needs no rebuild.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RolesByType.h"
#include "platform/tween/ColorTweens.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/RectTransform.h"

#include <utility>

namespace platform {

RectTransform& Graphic::rectTransform() const {
    return RectOf(*gameObject());
}

namespace {

bool IsModifier(const Component& component) {
    return dynamic_cast<const MeshModifier*>(&component) != nullptr;
}

}  // namespace

void MeshModifier::SetGraphicsDirty() {
    if (GameObject* object = gameObject()) {
        for (Graphic* graphic : object->GetComponents<Graphic>()) graphic->SetVerticesDirty();
    }
}

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

UIMesh Graphic::BuildMesh() {
    return BuildMesh(rectTransform().rect());
}

Graphic::MeshRefresh Graphic::RefreshMesh(const Rect& rect) {
    // Asked every time, so that it keeps what it saw; DrawsAsBefore may have asked already.
    const bool polled = PollMeshChange() || std::exchange(polledChange_, false);
    // The whole rectangle is compared, position included, because the vertices are built in its
    // coordinates.
    if (!polled && !verticesDirty_ && rect == drawn_.rect) {
        if (!colorsDirty_) return {};
        // Cleared up front; if recolouring is declined, control falls through to the full build,
        // which covers the colours as well.
        colorsDirty_ = false;
        // A mesh that modifiers rewrote is built again.
        if (!drawn_.modified) {
            if (const std::optional<QuadRange> changed = RecolorMesh(drawn_.local)) return {false, *changed};
        }
    }
    // Cleared before the build, so a mark raised while populating or modifying survives for the
    // next refresh.
    verticesDirty_ = colorsDirty_ = false;
    drawn_.modified = Build(drawn_.local, rect);
    drawn_.rect = rect;
    return {true, {}};
}

UIMesh Graphic::BuildMesh(const Rect& rect) {
    UIMesh mesh;
    BuildMesh(mesh, rect);
    return mesh;
}

void Graphic::BuildMesh(UIMesh& mesh, const Rect& rect) {
    // Neither the dirty flags nor the kept state is touched here, so a mesh built for another
    // caller does not cancel a pending refresh.
    Build(mesh, rect);
}

bool Graphic::Build(UIMesh& mesh, const Rect& rect) {
    PopulateMesh(mesh, rect);
    // Modifiers that one adds are left to the next build.
    bool modified = false;
    const auto& components = gameObject()->components();
    // The count is fixed beforehand, and indexing is used because a component added by a modifier
    // could invalidate an iterator.
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        Component* component = components[i].get();
        if (component && RolesByType<bool, IsModifier>(*component) && component->enabled() && !component->IsDestroyed()) {
            static_cast<MeshModifier*>(component)->ModifyMesh(mesh);
            modified = true;
        }
    }
    return modified;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    TweenManager& tweens = tweenManagerOf(engine());
    // Ends the running fade even when the new duration is zero; otherwise it would go on
    // overwriting the tint. The address of the tint serves as the key shared with the call that
    // starts a fade.
    tweens.killTarget(&tint_);
    // Taken from the tint as it stands now, which may be partway through the fade just ended.
    if (!useAlpha) target.a = tint_.a;
    if (duration <= 0.0f) {
        SetTint(target);
        return;
    }
    auto fade = tweens.to<ColorChannels>([this] { return ColorChannels{tint_.r, tint_.g, tint_.b, tint_.a}; },
                                         [this](const ColorChannels& c) { SetTint({c.r, c.g, c.b, c.a}); },
                                         ColorChannels{target.r, target.g, target.b, target.a}, duration);
    // The callbacks capture this graphic by raw pointer, hence the liveness condition passed along
    // with the target.
    fade->setEase(Ease::Linear).setIgnoreTimeScale(ignoreTimeScale).setTarget(&tint_, aliveWhile(*this));
}

bool Graphic::Raycast(Vector2 world) const {
    return rectTransform().ContainsWorldPoint(world);
}

void Graphic::ReadFields(const nlohmann::json& fields) {
    SetVerticesDirty();  // for the fields of subclasses too
    // The material is assigned below without its setter, so the mark that stops DrawsAsBefore from
    // reusing the last draw is set here.
    restyled_ = true;
    color_ = readColorField(fields, "color", color_);
    raycastTarget_ = readField(fields, "raycastTarget", raycastTarget_);
    material_ = readField(fields, "material", material_);
}

}  // namespace platform
