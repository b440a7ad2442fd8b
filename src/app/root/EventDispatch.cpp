/*
 * Tests whether a pointer event lands in a hole of the mask and, if so, hands it to one element
 * beneath. All three pointer handlers share one path: hit test, then UI cast, then delivery. The
 * hooks are static, so one set serves all masks.
 */
#include "app/root/EventDispatch.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"

namespace {

EventDispatch::UiHooks& Hooks() {
    static EventDispatch::UiHooks hooks;
    return hooks;
}

}  // namespace

void EventDispatch::SetUiHooks(UiHooks hooks) { Hooks() = std::move(hooks); }

bool EventDispatch::IsInHole(platform::Vector2 pointer) const {
    const platform::GameObject* stencil = stencilNode.Get();
    const platform::Camera* camera = platform::Camera::main();
    const auto& rectSize = Hooks().rectSize;
    if (!stencil || !camera || !rectSize) return false;
    // Depth-first walk with its own stack; children are pushed last to first, so the first child
    // is tested first.
    std::vector<const platform::GameObject*> pending;
    for (std::size_t i = stencil->childCount(); i-- > 0;) pending.push_back(stencil->GetChild(i));
    while (!pending.empty()) {
        const platform::GameObject* hole = pending.back();
        pending.pop_back();
        // Skipping an inactive node skips its subtree too, since its children are not pushed.
        if (!hole->activeInHierarchy()) continue;
        const platform::Vector2 size = rectSize(*hole);
        const platform::Vector3 point = camera->WorldToScreenPoint(hole->transform().position());
        const float bottom = point.y - size.y / 2.0f;
        const float left = point.x - size.x / 2.0f;
        // Edges are outside: a hole 100 wide centred at x 200 takes 150 < x < 250, and a
        // zero-sized one takes nothing.
        if (bottom < pointer.y && pointer.y < bottom + size.y && left < pointer.x && pointer.x < left + size.x) return true;
        for (std::size_t i = hole->childCount(); i-- > 0;) pending.push_back(hole->GetChild(i));
    }
    return false;
}

void EventDispatch::OnPointerClick(const PointerEventData& data) { PassThrough(PointerEventKind::Click, data); }
void EventDispatch::OnPointerDown(const PointerEventData& data) { PassThrough(PointerEventKind::Down, data); }
void EventDispatch::OnPointerUp(const PointerEventData& data) { PassThrough(PointerEventKind::Up, data); }

void EventDispatch::PassThrough(PointerEventKind kind, const PointerEventData& data) const {
    const UiHooks& hooks = Hooks();
    if (!hooks.raycastAll || !hooks.deliver || !IsInHole(data.position)) return;
    for (platform::GameObject* hit : hooks.raycastAll(data.position)) {
        if (!hit || hit == data.currentHit.Get()) continue;
        hooks.deliver(*hit, kind, data);
        return;
    }
}
