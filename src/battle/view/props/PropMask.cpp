/*
 * Dims the screen while a prop is armed and keeps the board cells and the button clear of the
 * dimming. Create copies the node from its template and the constructor looks up the parts inside
 * it. Show and PlaceButtonWindow then size and move the windows, and both end in RefreshHoles,
 * which rebuilds the dim layer's holes from where the windows are now. Scene objects are held
 * through ObjectRef and tested before each use, so a missing part costs only its own share of the
 * mask.
 */
#include "battle/view/props/PropMask.h"

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DimMask.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kUnitsPerWorldUnit = 100.0f;

}  // namespace

std::unique_ptr<PropMask> PropMask::Create() {
    ResourceMgr* resources = GameApp::App().ResMgr();
    // The cast also gives null for a cached resource of another type, which then ends in the same
    // log line as a missing one.
    const auto cached = resources ? std::dynamic_pointer_cast<ObjectTemplate>(resources->Get("ClippingNode")) : nullptr;
    if (!cached) {
        Log::LogError("[battle] prop mask: the resource ClippingNode is not loaded");
        return nullptr;
    }
    platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    platform::GameObject* node = cached->Instantiate(canvas);
    // Drawn over the canvas's other children.
    if (canvas) node->SetSiblingIndex(canvas->childCount() - 1);
    return std::unique_ptr<PropMask>(new PropMask(node));
}

PropMask::PropMask(platform::GameObject* node)
    : clippingNode(node), dim(node->GetComponentInChildren<platform::DimMask>(true)) {
    platform::GameObject* stencil = node->FindChild("StencilNode");
    stencilNode = platform::ObjectRef<platform::GameObject>(stencil);
    // Without a StencilNode this and propRect stay empty: NewWindow then returns null and
    // PlaceButtonWindow returns early, so the mask dims without windows.
    stencilImage = platform::ObjectRef<platform::GameObject>(stencil ? stencil->FindChild("StencilImage") : nullptr);
    platform::GameObject* prop = stencil ? stencil->FindChild("StencilImageProp") : nullptr;
    propRect = platform::ObjectRef<platform::RectTransform>(prop ? &platform::RectOf(*prop) : nullptr);
    if (platform::GameObject* image = stencilImage.Get()) image->SetActive(false);  // a pattern, never a window itself
    if (!dim) Log::LogError("[battle] prop mask: ClippingNode has no dim layer");
}

PropMask::~PropMask() { platform::Object::Destroy(clippingNode.Get()); }

platform::RectTransform* PropMask::NewWindow() {
    platform::GameObject* parent = stencilNode.Get();
    if (!parent) return nullptr;
    platform::GameObject* pattern = stencilImage.Get();
    // When the template window is missing, a bare object of the same name serves as the window.
    // Show sets size, position and active state itself, so either kind works.
    platform::GameObject* window =
        pattern ? pattern->engine().scenes().Copy(*pattern, parent) : platform::GameObject::Create("StencilImage", parent);
    platform::RectTransform& rect = platform::RectOf(*window);
    stencilImages.emplace_back(&rect);
    return &rect;
}

void PropMask::Show(const std::vector<platform::Vector3>& cellCentres, platform::Vector2 windowSize) {
    if (platform::GameObject* node = clippingNode.Get()) node->SetActive(true);
    // Every window goes off first, so a shorter list leaves none behind: after 60 cells, a Show
    // with 50 leaves windows 50 to 59 hidden.
    for (const auto& window : stencilImages)
        if (platform::RectTransform* rect = window.Get()) rect->gameObject()->SetActive(false);
    std::size_t index = 0;
    for (const platform::Vector3& centre : cellCentres) {
        // With 3 windows made and 5 centres, indexes 0 to 2 are reused and 3 and 4 are appended by
        // NewWindow, so index and slot stay in step. A slot whose object is gone gives null and is
        // skipped, not refilled.
        platform::RectTransform* rect = index < stencilImages.size() ? stencilImages[index].Get() : NewWindow();
        ++index;
        if (!rect) continue;
        rect->SetSizeDelta(windowSize);
        // A centre at (1.5, -2) lands at (150, -200).
        rect->SetAnchoredPosition({centre.x * kUnitsPerWorldUnit, centre.y * kUnitsPerWorldUnit});
        rect->gameObject()->SetActive(true);
    }
    RefreshHoles();
}

void PropMask::PlaceButtonWindow(platform::Vector3 worldPosition, platform::Vector2 size) {
    platform::RectTransform* rect = propRect.Get();
    platform::GameObject* parent = stencilNode.Get();
    if (!rect || !parent) return;
    rect->SetSizeDelta(size);
    // A mask made this frame is laid out first, so the node's place on the screen is known.
    platform::Canvas::ForceUpdateCanvases(parent->engine());
    // The window's anchors and pivot sit at the node's centre, so its anchored position is the
    // point in the node's own space.
    const platform::Vector3 local = parent->transform().InverseTransformPoint({worldPosition.x, worldPosition.y, 0.0f});
    rect->SetAnchoredPosition({local.x, local.y});
    RefreshHoles();
}

void PropMask::RefreshHoles() {
    platform::DimMask* layer = dim.Get();
    if (!layer) return;
    // Holes are added one by one below, so the old ones must go first or windows that moved would
    // leave their former holes open.
    layer->ClearHoles();
    for (const auto& window : stencilImages)
        if (platform::RectTransform* rect = window.Get(); rect && rect->gameObject()->activeSelf()) layer->AddHoleFor(rect);
    // Unlike the cell windows, this one is added without an active test.
    if (platform::RectTransform* rect = propRect.Get()) layer->AddHoleFor(rect);
}

void PropMask::Hide() {
    // The cell windows stay as they are under the inactive node, ready for the next Show.
    if (platform::GameObject* node = clippingNode.Get()) node->SetActive(false);
}

bool PropMask::IsShown() const {
    const platform::GameObject* node = clippingNode.Get();
    return node && node->activeSelf();
}

std::size_t PropMask::ShownWindowCount() const {
    std::size_t shown = 0;
    // Reads each window's own flag, so Hide does not change the count: it still gives what the
    // last Show left.
    for (const auto& window : stencilImages)
        if (const platform::RectTransform* rect = window.Get(); rect && rect->gameObject()->activeSelf()) ++shown;
    return shown;
}
