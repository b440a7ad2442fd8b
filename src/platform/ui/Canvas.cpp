#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/RolesByType.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FlowLight.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GreyTextures.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The overlay cameras draw after every world camera.
constexpr float OverlayDepth = 1.0e6f;

std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const float x = std::max(a->x, b.x), y = std::max(a->y, b.y);
    const float right = std::min(a->xMax(), b.xMax()), top = std::min(a->yMax(), b.yMax());
    return Rect{x, y, std::max(0.0f, right - x), std::max(0.0f, top - y)};
}

// What a component is to a canvas rebuild.
struct UIRoles {
    bool canvas;
    bool rect;
    bool group;
    bool mask;
    bool layout;
    bool graphic;
};

UIRoles ProbeUI(const Component& c) {
    return {dynamic_cast<const Canvas*>(&c) != nullptr,      dynamic_cast<const RectTransform*>(&c) != nullptr,
            dynamic_cast<const CanvasGroup*>(&c) != nullptr, dynamic_cast<const RectMask*>(&c) != nullptr,
            dynamic_cast<const LayoutGroup*>(&c) != nullptr, dynamic_cast<const Graphic*>(&c) != nullptr};
}

}  // namespace

void Canvas::Awake() {
    SetLayer(5);  // "UI"
    RectOf(*gameObject());
}

void Canvas::PlaceRoot() {
    if (RenderSystem* render = RenderSystem::Of(engine())) {
        screen_ = render->renderer().screenSize();
    } else if (const Input* input = Input::Of(engine())) {
        screen_ = {static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
    }
    const auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ScaleFor(screen_) : 1.0f;
    RectTransform& rect = RectOf(*gameObject());
    if (rect.parentRect() || renderMode_ == RenderMode::WorldSpace) {
        return;  // a canvas inside another lays out as a child of it; a world canvas stays put
    }
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({screen_.x / scaleFactor_, screen_.y / scaleFactor_});
    transform().SetPosition({screen_.x * 0.5f, screen_.y * 0.5f, 0.0f});
    transform().SetLocalRotation(0.0f);
    transform().SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
}

void Canvas::Rebuild() {
    PlaceRoot();
    entries_.clear();
    struct Visit {
        GameObject* object;
        Entry state;
    };
    std::vector<Visit> stack{{gameObject(), Entry{}}};
    while (!stack.empty()) {
        Visit visit = stack.back();
        stack.pop_back();
        GameObject& object = *visit.object;
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            continue;
        }
        // The object's parts, found in one pass over its components (the first of each kind).
        const Canvas* nested = nullptr;
        RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const RectMask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        graphics_.clear();
        for (const auto& component : object.components()) {
            if (!component) continue;
            Component* c = component.get();
            const UIRoles roles = RolesByType<UIRoles, ProbeUI>(*c);
            if (roles.canvas && !nested) nested = static_cast<const Canvas*>(c);
            if (roles.rect && !rect) rect = static_cast<RectTransform*>(c);
            if (roles.group && !group) group = static_cast<const CanvasGroup*>(c);
            if (roles.mask && !mask) mask = static_cast<const RectMask*>(c);
            if (roles.layout && !layout) layout = static_cast<LayoutGroup*>(c);
            if (roles.graphic) graphics_.push_back(static_cast<Graphic*>(c));
        }
        if (&object != gameObject() && nested && nested->enabled()) {
            continue;
        }
        Entry state = visit.state;
        if (rect) {
            rect->Apply();
        }
        if (group && group->enabled()) {
            if (group->ignoreParentGroups()) {
                state.alpha = 1.0f;
                state.blocksRaycasts = state.interactable = true;
            }
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            state.interactable = state.interactable && group->interactable();
        }
        Entry own = state;
        for (Graphic* graphic : graphics_) {
            if (graphic->enabled() && !graphic->IsDestroyed()) {
                own.graphic = graphic;
                entries_.push_back(own);
            }
        }
        if (rect && mask && mask->enabled()) {
            state.clip = intersect(state.clip, rect->worldRect());
        }
        if (layout && layout->enabled()) {
            layout->SetLayout();
        }
        for (size_t i = object.childCount(); i-- > 0;) {
            stack.push_back({object.GetChild(i), state});
        }
    }
}

bool Canvas::IsInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (!group->interactable()) {
                return false;
            }
            if (group->ignoreParentGroups()) {
                return true;
            }
        }
    }
    return true;
}

std::optional<Vector2> Canvas::ScreenToWorld(Vector2 screen) const {
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) {
        return screen;
    }
    const Camera* camera = Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy();
}

void Canvas::Submit(Renderer& renderer, const DrawSorting& sorting) {
    Rebuild();
    DrawSorting own = sorting;
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) {
        CameraView view;
        view.position = {screen_.x * 0.5f, screen_.y * 0.5f, -10.0f};
        view.orthographicSize = screen_.y * 0.5f;
        view.background.reset();
        view.depth = OverlayDepth + static_cast<float>(sortingOrder());
        view.screenOverlay = instanceId();
        renderer.addCamera(view);
        own.screenOverlay = instanceId();
    }
    for (const Entry& entry : entries_) {
        Graphic& graphic = *entry.graphic;
        DrawStyle style;
        if (graphic.customMaterial()) {
            style.material = graphic.customMaterial();
        } else if (!graphic.material().empty()) {
            style.material = renderer.materials().Find(graphic.material());
        }
        UIMesh local = graphic.BuildMesh();
        const Affine2D& world = graphic.transform().localToWorld();
        const Color tint = graphic.tint();
        const Color factor{tint.r, tint.g, tint.b, tint.a * entry.alpha};
        const bool grey = style.material && style.material->style() == GreyTextures::GreyStyle;
        // Most graphics look the same frame after frame: their meshes are placed and cut again
        // only when what they are made of changed.
        Graphic::Drawn& drawn = graphic.drawn_;
        if (!drawn.local.sameAs(local) || std::memcmp(&drawn.world, &world, sizeof(Affine2D)) != 0 ||
            !(drawn.tint == factor) || drawn.clip != entry.clip || drawn.grey != grey) {
            UIMesh mesh = local;
            mesh.transform(world);
            mesh.tint(factor);
            if (entry.clip) {
                mesh.clip(*entry.clip);
            }
            if (grey) {
                GreyTextures::Instance().Apply(mesh);
            }
            drawn = {std::move(local), world, factor, entry.clip, grey, mesh.runs()};
        }
        UIMesh::submit(drawn.runs, renderer, own, style);
        if (style.material && style.material->style() == FlowLight::Style) {
            FlowLight::Submit(renderer, own, graphic, *style.material, entry.clip);
        }
    }
}

std::vector<Canvas*> Canvas::AllOf(Engine& engine) {
    std::vector<Canvas*> canvases;
    engine.scenes().ForEachObject([&canvases](GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            return;
        }
        for (Canvas* canvas : object.GetComponents<Canvas>()) {
            if (canvas->enabled() && !canvas->IsDestroyed()) {
                canvases.push_back(canvas);
            }
        }
    });
    std::reverse(canvases.begin(), canvases.end());  // of equal orders the later one draws on top
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() > b->sortingOrder(); });
    return canvases;
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    for (Canvas* canvas : AllOf(engine)) {
        canvas->Rebuild();
    }
}

}  // namespace platform
