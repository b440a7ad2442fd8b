#include "UITestSupport.h"

#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ShadowEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/layout/LayoutGroup.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// A flat rectangle with a setting for each way a graphic says its mesh changed: the inset is
// marked by whoever sets it (SetVerticesDirty), the width is polled, the fade changes colours only.
class Swatch : public Graphic {
public:
    float inset = 0.0f;
    float width = 1.0f;  // of the rectangle's
    float fade = 1.0f;   // times the colour's alpha

protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override {
        mesh.clear();
        mesh.addRect(nullptr, {rect.x + inset, rect.y + inset, rect.width * width - 2 * inset, rect.height - 2 * inset}, {0, 0},
                     {1, 1}, Faded());
    }
    std::optional<QuadRange> RecolorMesh(UIMesh& mesh) override {
        for (UIQuad& quad : mesh.quads())
            for (UIVertex& v : quad.corners) v.color = Faded();
        return QuadRange{0, mesh.quads().size()};
    }
    bool PollMeshChange() override { return polled_.Poll(width); }

private:
    Color Faded() const { return {color().r, color().g, color().b, color().a * fade}; }
    PolledSettings<float> polled_;
};

// Runs a change once, in the update phase: after the event system's raycast has rebuilt the
// canvases and before they are drawn.
class Changer : public Component {
public:
    std::function<void()> change;

protected:
    void Update() override {
        if (auto now = std::move(change)) {
            change = nullptr;
            now();
        }
    }
};

class CanvasChangesTest : public UITest {
protected:
    // Everything the canvases drew in the last frame and what they list for the raycaster.
    std::string Frame() const {
        std::string out;
        char line[512];
        for (const DrawCommand& c : render->renderer().lastFrame().commands) {
            std::snprintf(line, sizeof line, "draw %p %.9g,%.9g %.9gx%.9g mask %d ", static_cast<const void*>(c.texture), c.worldRect.x,
                          c.worldRect.y, c.worldRect.width, c.worldRect.height, c.mask().has_value());
            out += line;
            out += std::string(c.material) + "\n";
            for (const MeshVertex& v : c.mesh ? c.mesh->vertices : std::vector<MeshVertex>{}) {
                std::snprintf(line, sizeof line, "  %.9g,%.9g %.9g,%.9g,%.9g,%.9g %.9g,%.9g\n", v.position.x, v.position.y, v.color.r,
                              v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y);
                out += line;
            }
        }
        for (const Canvas* c : canvases) {
            for (const Canvas::Entry& e : c->entries()) {
                const Rect clip = e.clip.value_or(Rect{});
                std::snprintf(line, sizeof line, " %.9g %d%d clip %d %.9g,%.9g %.9gx%.9g rect %.9g,%.9g %.9gx%.9g\n", e.alpha,
                              e.blocksRaycasts, e.interactable, e.clip.has_value(), clip.x, clip.y, clip.width, clip.height, e.rect.x,
                              e.rect.y, e.rect.width, e.rect.height);
                out += "entry " + e.graphic->gameObject()->name() + line;
            }
        }
        return out;
    }

    // The frame as a canvas draws it with nothing kept: every walk and every mesh done anew.
    std::string FreshFrame() {
        engine.scenes().changes().StructureChanged();
        for (const Canvas* c : canvases)
            for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>(true)) g->SetVerticesDirty();
        engine.step(kDt);
        return Frame();
    }

    // A destroyed graphic stays until the end of the phase: a rebuild in between lists only live ones.
    void ExpectOnlyLiveGraphicsListed() {
        canvas->Rebuild();
        for (const Canvas::Entry& e : canvas->entries()) EXPECT_FALSE(e.graphic->IsDestroyed()) << e.graphic->gameObject()->name();
    }

    std::vector<const Canvas*> canvases{canvas};
};

// Each kind of change to what a canvas lists and draws, made between the raycaster's rebuild
// and the draw: the frame drawn must show it (differ from the frame before) and be exactly the
// frame a canvas draws that keeps nothing from before.
TEST_F(CanvasChangesTest, EveryChangeShowsInTheFrameItIsMadeIn) {
    render->renderer().materials().Register(std::make_shared<Material>("locked", "UI/Grey"));
    GameObject* panel = Box("panel", 120, 120, 200, 100);
    GameObject* icon = Box("icon", -60, 0, 60, 40, panel);
    GameObject* badge = Box("badge", -50, 10, 60, 40, panel);
    badge->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    GameObject* other = Box("other", 320, 220, 100, 80);
    auto* label = GameObject::Create("label", panel)->AddComponent<Text>();
    RectOf(*label->gameObject()).SetSizeDelta({200, 40});
    label->SetText("ab");
    auto* shadow = label->gameObject()->AddComponent<ShadowEffect>();
    GameObject* swatchObject = GameObject::Create("swatch", other);
    RectOf(*swatchObject).SetSizeDelta({80, 20});
    auto* swatch = swatchObject->AddComponent<Swatch>();
    // A canvas inside the panel draws on its own until it is disabled.
    GameObject* inner = Box("inner", 0, -30, 40, 20, panel);
    auto* nested = inner->AddComponent<Canvas>();
    // A second canvas whose layout group has plain fields: it walks every time.
    GameObject* sideRoot = GameObject::Create("side");
    auto* side = sideRoot->AddComponent<Canvas>();
    side->SetSortingOrder(1);
    canvases.push_back(side);
    GameObject* column = GameObject::Create("column", sideRoot);
    RectOf(*column).SetSizeDelta({100, 100});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    for (const char* name : {"row1", "row2"}) {
        GameObject* row = GameObject::Create(name, column);
        RectOf(*row).SetSizeDelta({50, 20});
        row->AddComponent<Image>();
    }
    auto* changer = GameObject::Create("changer")->AddComponent<Changer>();
    auto* screen = static_cast<HeadlessRenderBackend*>(&render->renderer().backend());
    CanvasGroup* group = nullptr;

    struct Case {
        const char* name;
        std::function<void()> change;
        bool shows = true;  // false: the canvas undoes it, the frame stays as it was
    };
    const std::vector<Case> cases{
        {"deactivate", [&] { icon->SetActive(false); }},
        {"activate", [&] { icon->SetActive(true); }},
        {"sibling order", [&] { badge->SetSiblingIndex(0); }},
        {"reparent", [&] { badge->SetParent(other, false); }},
        {"reparent back", [&] { badge->SetParent(panel, true); }},
        {"create an object", [&] { Box("new", 0, 0, 20, 20, panel); }},
        {"add a canvas group", [&] { (group = panel->AddComponent<CanvasGroup>())->SetAlpha(0.5f); }},
        {"canvas group alpha", [&] { group->SetAlpha(0.25f); }},
        {"canvas group raycasts", [&] { group->SetBlocksRaycasts(false); }},
        {"canvas group interactable", [&] { group->SetInteractable(false); }},
        {"disable the canvas group", [&] { group->SetEnabled(false); }},
        {"enable the canvas group", [&] { group->SetEnabled(true); }},
        {"remove the canvas group", [&] { Object::Destroy(group); }},
        {"add a mask", [&] { panel->AddComponent<RectMask>(); }},
        {"disable a graphic", [&] { icon->GetComponent<Image>()->SetEnabled(false); }},
        {"enable a graphic", [&] { icon->GetComponent<Image>()->SetEnabled(true); }},
        {"disable a nested canvas", [&] { nested->SetEnabled(false); }},
        {"move a rect", [&] { RectOf(*panel).SetAnchoredPosition({130, 110}); }},
        {"resize a rect", [&] { RectOf(*icon).SetSizeDelta({70, 30}); }},
        {"re-anchor a rect", [&] { RectOf(*icon).SetAnchors({0, 0}, {0.5f, 1}); }},
        {"pivot", [&] { RectOf(*icon).SetPivot({0, 0}); }},
        {"offset", [&] { RectOf(*badge).SetOffsetMax({20, 30}); }},
        {"place the transform", [&] { icon->transform().SetLocalPosition({5, 5, 0}); }, false},  // the rect places it
        {"scale the transform", [&] { panel->transform().SetLocalScale({1.5f, 1.5f, 1}); }},
        {"turn the transform", [&] { other->transform().SetLocalRotation(30.0f); }},
        {"resize the screen", [&] { screen->setScreenSize(500, 300); }},
        {"graphic colour", [&] { badge->GetComponent<Image>()->SetColor({1, 1, 0, 1}); }},
        {"tint", [&] { badge->GetComponent<Image>()->SetTint({0.5f, 0.5f, 0.5f, 1}); }},
        {"material", [&] { badge->GetComponent<Image>()->SetMaterial("locked"); }},
        {"default material", [&] { badge->GetComponent<Image>()->SetMaterial(""); }},
        {"marked vertices",
         [&] {
             swatch->inset = 2.0f;
             swatch->SetVerticesDirty();
         }},
        {"polled setting", [&] { swatch->width = 0.5f; }},
        {"marked colours",
         [&] {
             swatch->fade = 0.5f;
             swatch->SetColorsDirty();
         }},
        {"modifier setting", [&] { shadow->effectDistance = {3.0f, -3.0f}; }},
        {"disable a modifier", [&] { shadow->SetEnabled(false); }},
        {"layout setting", [&] { layout->spacing = 10.0f; }},
        {"destroy a graphic",
         [&] {
             Object::Destroy(badge->GetComponent<Image>());
             ExpectOnlyLiveGraphicsListed();
         }},
        {"destroy an object",
         [&] {
             Object::Destroy(icon);
             ExpectOnlyLiveGraphicsListed();
         }},
    };
    engine.step(kDt);
    engine.step(kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Frame();
        changer->change = c.change;
        engine.step(kDt);
        const std::string drawn = Frame();
        if (c.shows) {
            EXPECT_NE(drawn, before);
        }
        EXPECT_EQ(drawn, FreshFrame());
        // Nothing changes after, and the frames after show the same.
        engine.step(kDt);
        EXPECT_EQ(Frame(), drawn);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The event system keeps its list of raycasters, and the canvases their list of canvases,
// between changes of the scene: each that comes or goes is found, or no longer found, at once.
TEST_F(CanvasChangesTest, RaycastersThatComeAndGoAreAskedFromTheNextRaycast) {
    GameObject* root = GameObject::Create("popup");
    Canvas* popup = root->AddComponent<Canvas>();
    popup->SetSortingOrder(1);
    const auto canvasCount = [&] { return Canvas::AllOf(engine).size(); };
    EXPECT_EQ(canvasCount(), 2u);
    EXPECT_EQ(Canvas::AllOf(engine).front(), popup);
    GameObject* button = GameObject::Create("button", root);
    RectOf(*button).SetSizeDelta({50, 50});
    button->AddComponent<Image>();
    PointerEventData pointer;
    pointer.position = {kWidth / 2.0f, kHeight / 2.0f};
    const auto hits = [&] {
        std::string names;
        for (const RaycastResult& hit : events->RaycastAll(pointer)) names += hit.object()->name() + " ";
        return names;
    };
    EXPECT_EQ(hits(), "");
    GraphicRaycaster* raycaster = root->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(hits(), "button ");
    raycaster->SetEnabled(false);
    EXPECT_EQ(hits(), "");
    raycaster->SetEnabled(true);
    root->SetActive(false);
    EXPECT_EQ(hits(), "");
    EXPECT_EQ(canvasCount(), 1u);
    root->SetActive(true);
    EXPECT_EQ(hits(), "button ");
    popup->SetEnabled(false);
    EXPECT_EQ(canvasCount(), 1u);
    popup->SetEnabled(true);
    EXPECT_EQ(canvasCount(), 2u);
    Object::Destroy(raycaster);
    EXPECT_EQ(hits(), "");
    engine.step(kDt);
    root->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(hits(), "button ");
}

}  // namespace
}  // namespace platform
