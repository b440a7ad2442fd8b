#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneComponentList.h"
#include "platform/core/SceneManager.h"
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
    bool modifier;
};

UIRoles ProbeUI(const Component& c) {
    return {dynamic_cast<const Canvas*>(&c) != nullptr,      dynamic_cast<const RectTransform*>(&c) != nullptr,
            dynamic_cast<const CanvasGroup*>(&c) != nullptr, dynamic_cast<const RectMask*>(&c) != nullptr,
            dynamic_cast<const LayoutGroup*>(&c) != nullptr, dynamic_cast<const Graphic*>(&c) != nullptr,
            dynamic_cast<const MeshModifier*>(&c) != nullptr};
}

bool IsCanvas(const Component& c) {
    return dynamic_cast<const Canvas*>(&c) != nullptr;
}

// The graphic's local mesh placed in the world as its entry shows it, into runs ready to draw.
void Place(const UIMesh& local, const Affine2D& world, Color tint, const std::optional<Rect>& clip, bool grey,
           UIMesh::Buffers& buffers, std::vector<UIMesh::Run>& runs) {
    if (!clip && !grey) {
        local.placeRuns(world, tint, buffers, runs);  // the usual case, without a copy of the quads
        return;
    }
    UIMesh mesh = local;
    mesh.transform(world);
    mesh.tint(tint);
    if (clip) {
        mesh.clip(*clip);
    }
    if (grey) {
        GreyTextures::Instance().Apply(mesh);
    }
    runs = mesh.runs(&buffers);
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
    // The transform is set only where it differs: moving the root would make every world
    // placement below it stale.
    const Vector3 centre{screen_.x * 0.5f, screen_.y * 0.5f, 0.0f};
    const Vector3 scale{scaleFactor_, scaleFactor_, 1.0f};
    if (!(transform().position() == centre)) transform().SetPosition(centre);
    if (transform().localRotation() != 0.0f) transform().SetLocalRotation(0.0f);
    if (!(transform().localScale() == scale)) transform().SetLocalScale(scale);
}

void Canvas::Rebuild() {
    PlaceRoot();
    if (Kept()) return;
    Walk();
    const SceneChanges& changes = engine().scenes().changes();
    walked_ = changes.layout();
    walkedAny_ = changes.any();
}

bool Canvas::Kept() {
    // Turns and scales move only the masks' world rectangles.
    const SceneChanges& changes = engine().scenes().changes();
    if (walked_ != changes.layout() || (masked_ && walkedAny_ != changes.any()) || laidOut_) return false;
    // Nothing the walk reads changed since, so these are the modifiers it would poll, alive.
    for (MeshModifier* modifier : modifiers_) {
        if (modifier->PollMeshChange()) {
            for (Graphic* graphic : modifier->gameObject()->GetComponents<Graphic>()) graphic->SetVerticesDirty();
        }
    }
    return true;
}

void Canvas::Walk() {
    entries_.clear();
    modifiers_.clear();
    laidOut_ = masked_ = false;
    // What the canvas groups and masks above make of an object, shared by the objects below that
    // add none of their own (an entry without its graphic and rectangle).
    states_.assign(1, Entry{});
    stack_.assign(1, {gameObject(), 0, std::nullopt});
    while (!stack_.empty()) {
        const Visit visit = stack_.back();
        stack_.pop_back();
        GameObject& object = *visit.object;
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            continue;
        }
        const bool root = &object == gameObject();
        // The object's parts, found in one pass over its components (the first of each kind).
        const Canvas* nested = nullptr;
        RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const RectMask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        bool modifierChanged = false;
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
            if (roles.modifier && c->enabled() && !c->IsDestroyed()) {
                // Every modifier is asked, so that each keeps what it saw.
                auto* modifier = static_cast<MeshModifier*>(c);
                modifierChanged = modifier->PollMeshChange() || modifierChanged;
                modifiers_.push_back(modifier);
            }
        }
        if (!root && nested && nested->enabled()) {
            continue;
        }
        if (modifierChanged) {
            for (Graphic* graphic : graphics_) graphic->SetVerticesDirty();
        }
        if (!rect && !graphics_.empty()) {
            rect = &RectOf(object);  // a graphic always lays out in a rectangle
        }
        if (rect && root) {
            rect->Apply();
        } else if (rect && visit.parentRect) {
            rect->ApplyIn(*visit.parentRect);
        }
        uint32_t stateIndex = visit.state;
        if (group && group->enabled()) {
            Entry state = states_[stateIndex];
            if (group->ignoreParentGroups()) {
                state.alpha = 1.0f;
                state.blocksRaycasts = state.interactable = true;
            }
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            state.interactable = state.interactable && group->interactable();
            stateIndex = static_cast<uint32_t>(states_.size());
            states_.push_back(state);
        }
        // A layout group may fit its own rectangle to its children, so it runs before the
        // rectangle is read.
        if (layout && layout->enabled()) {
            layout->SetLayout();
            laidOut_ = true;
        }
        std::optional<Rect> own;
        if (rect) {
            own = root ? rect->rect()
                       : rect->RectIn(visit.parentRect ? std::optional<Vector2>({visit.parentRect->width, visit.parentRect->height})
                                                       : std::nullopt);
        }
        for (Graphic* graphic : graphics_) {
            if (graphic->enabled() && !graphic->IsDestroyed()) {
                Entry& drawn = entries_.emplace_back(states_[stateIndex]);
                drawn.graphic = graphic;
                drawn.rect = *own;
            }
        }
        if (rect && mask && mask->enabled()) {
            masked_ = true;
            Entry state = states_[stateIndex];
            state.clip = intersect(state.clip, rect->worldRect());
            stateIndex = static_cast<uint32_t>(states_.size());
            states_.push_back(state);
        }
        for (size_t i = object.childCount(); i-- > 0;) {
            stack_.push_back({object.GetChild(i), stateIndex, own});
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
    // While nothing the walk reads changed since the last draw (which drew every entry in its
    // rectangle, placement, alpha and clip), a graphic that reports no change of its own is
    // drawn again from the runs it drew.
    const uint64_t changes = engine().scenes().changes().any();
    const bool unchanged = submitted_ == changes && own == submittedSorting_;
    submitted_ = changes;
    submittedSorting_ = own;
    for (const Entry& entry : entries_) {
        Graphic& graphic = *entry.graphic;
        if (unchanged && graphic.DrawsAsBefore()) {
            for (const UIMesh::Run& run : graphic.drawn_.runs) renderer.draw(run);
            continue;
        }
        graphic.restyled_ = false;
        DrawStyle style;
        if (graphic.customMaterial()) {
            style.material = graphic.customMaterial();
        } else if (!graphic.material().empty()) {
            style.material = renderer.materials().Find(graphic.material());
        }
        const Graphic::MeshRefresh refresh = graphic.RefreshMesh(entry.rect);
        const Affine2D& world = graphic.transform().localToWorld();
        const Color tint = graphic.tint();
        const Color factor{tint.r, tint.g, tint.b, tint.a * entry.alpha};
        const bool grey = style.material && style.material->style() == GreyTextures::GreyStyle;
        // Most graphics look the same frame after frame: their meshes are placed and cut again
        // only when the mesh or its placement changed.
        Graphic::Drawn& drawn = graphic.drawn_;
        if (refresh.rebuilt || std::memcmp(&drawn.world, &world, sizeof(Affine2D)) != 0 || !(drawn.tint == factor) ||
            drawn.clip != entry.clip || drawn.grey != grey) {
            drawn.world = world;
            drawn.tint = factor;
            drawn.clip = entry.clip;
            drawn.grey = grey;
            Place(drawn.local, world, factor, entry.clip, grey, drawn.buffers, drawn.runs);
        } else if (!refresh.recolored.empty()) {
            // A cut or grey mesh is placed whole; otherwise each quad keeps its place in the runs.
            if (drawn.clip || drawn.grey)
                Place(drawn.local, world, factor, entry.clip, grey, drawn.buffers, drawn.runs);
            else
                drawn.local.recolorRuns(refresh.recolored.begin, refresh.recolored.end, factor, drawn.buffers, drawn.runs);
        }
        for (UIMesh::Run& run : drawn.runs) {
            run.sorting = own;
            run.style = style;
            renderer.draw(run);
        }
        if (style.material && style.material->style() == FlowLight::Style) {
            FlowLight::Submit(renderer, own, graphic, *style.material, entry.clip);
        }
    }
}

namespace {

Canvas* AsCanvas(Component& c) {
    // By the table of types rather than a cast per component.
    return RolesByType<bool, IsCanvas>(c) ? static_cast<Canvas*>(&c) : nullptr;
}

// The engine's canvases, kept: scalers ask for every canvas at start, each after changing its scale.
using SceneCanvases = SceneComponentList<Canvas, AsCanvas>;

}  // namespace

std::vector<Canvas*> Canvas::AllOf(Engine& engine) {
    auto* kept = engine.service<SceneCanvases>();
    if (!kept) kept = engine.addService(std::make_shared<SceneCanvases>());
    std::vector<Canvas*> canvases = kept->Of(engine.scenes());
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
