/*
 * Checks the meshes that images, labels and dim masks build, and the draw commands that a canvas
 * makes of them. The earlier tests mostly call BuildMesh or the text generator directly and
 * compare corner positions, uvs and colours with values worked out by hand. The last two tests go
 * through whole frames: they draw a graphic until it is settled, change something it depends on,
 * and require the next frame to show it. Positions in a built mesh are relative to the rectangle's
 * centre, while those in a drawn frame are in world space.
 */
#include "UITestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DimMask.h"
#include "platform/ui/GreyscaleEffect.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ShadowEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextGenerator.h"
#include "platform/ui/layout/LayoutGroup.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

using ::testing::ElementsAre;

class GraphicsTest : public UITest {
protected:
    // A 30x30 sprite of a 30x30 texture, for slicing.
    std::shared_ptr<Sprite> Square() {
        // Each call makes a new texture, so two squares can be told apart by the texture their
        // quads point to. The sprite covers the whole texture, which makes a 10 pixel border a
        // third of it in uv.
        auto texture = std::make_shared<Texture>("square", 30, 30);
        return std::make_shared<Sprite>("square", texture, Rect{0, 0, 30, 30});
    }
    // Adds up width times height from corners 0 (top left), 1 (top right) and 3 (bottom left).
    // This suits upright rectangles only, and a quad flipped along one axis would count as
    // negative.
    static float Area(const UIMesh& mesh) {
        float area = 0.0f;
        for (const UIQuad& q : mesh.quads()) {
            area += (q.corners[1].position.x - q.corners[0].position.x) * (q.corners[0].position.y - q.corners[3].position.y);
        }
        return area;
    }
};

TEST_F(GraphicsTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    auto* image = Box("panel", 200, 150, 200, 100)->GetComponent<Image>();
    image->SetSprite(Square());
    image->SetType(Image::Type::Sliced);
    image->SetBorder({10, 10, 10, 10});
    const UIMesh mesh = image->BuildMesh();
    ASSERT_EQ(mesh.quads().size(), 9u);
    const UIQuad& corner = mesh.quads()[0];  // bottom-left
    EXPECT_FLOAT_EQ(corner.corners[2].position.x - corner.corners[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(corner.corners[3].uv.y, 1.0f);  // its bottom-left corner shows the texture's bottom
    EXPECT_NEAR(corner.corners[2].uv.x, 10.0f / 30.0f, 1e-6f);
    // Index 4 is the centre of the three by three grid. It is 200 less two borders of 10, so 180
    // wide, and the nine parts together must have the area of the whole rectangle.
    const UIQuad& middle = mesh.quads()[4];
    EXPECT_FLOAT_EQ(middle.corners[2].position.x - middle.corners[0].position.x, 180.0f);
    EXPECT_FLOAT_EQ(Area(mesh), 200.0f * 100.0f);

    image->SetFillCenter(false);
    EXPECT_EQ(image->BuildMesh().quads().size(), 8u);
    // An override sprite is drawn instead, the sprite is kept.
    auto other = Square();
    image->SetOverrideSprite(other);
    EXPECT_EQ(image->BuildMesh().quads()[0].texture, other->texture());
    image->SetOverrideSprite(nullptr);
    EXPECT_NE(image->BuildMesh().quads()[0].texture, other->texture());
    // A rectangle smaller than its borders shrinks them together instead of folding over.
    RectOf(*image->gameObject()).SetSizeDelta({10, 100});
    // Two borders of 10 need 20, but the rectangle is only 10 wide, so both are halved to 5.
    EXPECT_FLOAT_EQ(image->BuildMesh().quads()[0].corners[2].position.x - image->BuildMesh().quads()[0].corners[0].position.x, 5.0f);
}

TEST_F(GraphicsTest, FilledImageShowsItsFillAmount) {
    auto* image = Box("bar", 200, 150, 200, 20)->GetComponent<Image>();
    image->SetSprite(Square());
    image->SetType(Image::Type::Filled);
    // The rectangle runs from -100 to 100. A fill of 0.6 covers 120 of its 200 units and ends at
    // 20 when it starts from the left. The uv is cut at 0.6 as well, so the picture is uncovered
    // and not squeezed.
    image->SetFillAmount(0.6f);
    UIMesh mesh = image->BuildMesh();
    ASSERT_EQ(mesh.quads().size(), 1u);
    EXPECT_FLOAT_EQ(mesh.quads()[0].corners[0].position.x, -100.0f);
    EXPECT_FLOAT_EQ(mesh.quads()[0].corners[2].position.x, 20.0f);
    EXPECT_FLOAT_EQ(mesh.quads()[0].corners[2].uv.x, 0.6f);

    image->SetFillOrigin(1);  // from the right
    mesh = image->BuildMesh();
    // Filled from the right, the 120 units begin at 100 - 120 = -20 and the uv at 1 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(mesh.quads()[0].corners[0].position.x, -20.0f);
    EXPECT_FLOAT_EQ(mesh.quads()[0].corners[0].uv.x, 0.4f);

    // Radial: clockwise from the top, a quarter covers the top-right quarter of the rectangle.
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.25f);
    float area = 0.0f;
    Rect bounds{1e9f, 1e9f, 0, 0};
    const UIMesh radial = image->BuildMesh();
    // The quads of a wedge need not be upright, so Area does not fit here. Each one is measured as
    // the triangle of its corners 0, 1 and 2, half the cross product, and those triangles alone
    // must add up to a quarter of 4000, which is 1000. The bounds look at the four corners and
    // keep just the smallest x and y.
    for (const UIQuad& q : radial.quads()) {
        const Vector2 a = q.corners[0].position, b = q.corners[1].position, c = q.corners[2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        for (const UIVertex& v : q.corners) bounds.x = std::min(bounds.x, v.position.x), bounds.y = std::min(bounds.y, v.position.y);
    }
    EXPECT_NEAR(area, 200.0f * 20.0f / 4.0f, 1.0f);
    EXPECT_NEAR(bounds.x, 0.0f, 1e-3f);  // nothing left of the centre
    EXPECT_NEAR(bounds.y, 0.0f, 1e-3f);  // nor below it

    image->SetFillAmount(0.0f);
    EXPECT_TRUE(image->BuildMesh().quads().empty());
    image->SetFillAmount(2.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(GraphicsTest, DimMaskLeavesItsHolesUndimmedAndClickable) {
    GameObject* target = Box("target", 100, 100, 40, 40);
    int clicks = 0;
    Listen(target)->onClick.AddListener([&clicks](PointerEventData&) { ++clicks; });
    // Created after the target and stretched over the whole canvas, so it lies on top and would
    // take the target's clicks if it had no hole there.
    GameObject* dimObject = GameObject::Create("dim", canvas->gameObject());
    RectOf(*dimObject).SetAnchors({0, 0}, {1, 1});
    RectOf(*dimObject).SetSizeDelta({0, 0});
    auto* dim = dimObject->AddComponent<DimMask>();
    dim->AddHoleFor(&RectOf(*target));
    // With the canvas centre at (200, 150), this hole covers x 300 to 320 and y 150 to 170 on the
    // screen. Setting the fixed holes leaves the one added for the target in place.
    dim->SetHoles({{100, 0, 20, 20}});  // local space: centred canvas of 400 x 300
    engine.step(kDt);

    // The canvas has 120000 square units; 1600 go to the target's hole and 400 to the fixed one,
    // which leaves 118000.
    EXPECT_FLOAT_EQ(Area(dim->BuildMesh()), 400.0f * 300.0f - 40.0f * 40.0f - 20.0f * 20.0f);
    EXPECT_FALSE(dim->Raycast({100, 100}));  // in the target's hole
    EXPECT_FALSE(dim->Raycast({310, 160}));  // in the fixed hole
    EXPECT_TRUE(dim->Raycast({250, 250}));
    Click(100, 100);
    EXPECT_EQ(clicks, 1);
    Click(300, 250);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GraphicsTest, GraphicsDrawWithTheirMaterialsByNameAndGreyscaleGreysTheirTextures) {
    render->renderer().materials().Register(std::make_shared<Material>("locked", "UI/Grey"));
    auto* image = Box("icon", 100, 100, 30, 30)->GetComponent<Image>();
    auto texture = std::make_shared<Texture>("red", 2, 2);
    texture->fill({1, 0, 0, 1});
    image->SetSprite(std::make_shared<Sprite>("red", texture, Rect{0, 0, 2, 2}));
    image->SetMaterial("locked");
    engine.step(kDt);
    const auto& commands = render->renderer().lastFrame().commands;
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Mesh);
    EXPECT_EQ(commands[0].material, "locked");
    const Color grey = commands[0].texture->pixel(0, 0);
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    // Red weighs 0.299 in the usual luma formula, so a pure red pixel becomes a grey of that
    // value.
    EXPECT_NEAR(grey.r, 0.299f, 0.01f);

    // An own material made at run time is drawn instead, with its tint.
    auto glow = std::make_shared<Material>("glow", "Sprites/Additive");
    glow->SetColor("_Color", {1, 1, 0, 1});
    // The name "locked" is still set on the image, so the custom material has to win over it.
    image->SetCustomMaterial(glow);
    engine.step(kDt);
    const DrawCommand& lit = render->renderer().lastFrame().commands.at(0);
    EXPECT_EQ(lit.material, "glow");
    EXPECT_EQ(lit.blend, BlendMode::Additive);
    EXPECT_EQ(lit.color, (Color{1, 1, 0, 1}));
}

TEST_F(GraphicsTest, RichTextColoursItsCharactersAndKeepsUnknownTags) {
    const Color base{1, 1, 1, 1};
    // Colours nest: the first closing tag goes back to red for d, and the second to the base
    // colour for e. The bold tag is taken out, while the unknown one stays as three plain
    // characters.
    const auto chars = TextGenerator::Parse("a<color=#ff0000>b<color=lime>c</color>d</color><b>e</b><u>", true, base);
    std::string text;
    for (const auto& c : chars) text += c.utf8;
    EXPECT_EQ(text, "abcde<u>");
    EXPECT_EQ(chars[0].color, base);
    EXPECT_EQ(chars[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(chars[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(chars[3].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(chars[4].color, base);
    EXPECT_EQ(TextGenerator::Parse("<color=#ff0000>x", false, base).size(), 16u);  // rich text off: all literal
    EXPECT_EQ(TextGenerator::StripTags("<color=#12345678>ok</color>"), "ok");
    // Sizes and inline pictures vanish; a malformed size or an open quad stays as typed.
    EXPECT_EQ(TextGenerator::StripTags("<quad material=1 size=44 width=1.4/> x<size=52>120</size>"), " x120");
    EXPECT_EQ(TextGenerator::StripTags("<size=big>a<quad b>"), "<size=big>a<quad b>");
}

// A name with markup, inserted into the game's own coloured text, shows as typed and colours nothing.
TEST(RichTextEscape, InsertedTextShowsItsMarkupLiterally) {
    const Color base{1, 1, 1, 1};
    const std::string name = "<color=#ff0000>boss</color><lt>";
    // A tag that took effect would show in the colours: the name's opening tag would turn "boss"
    // red, and its closing tag would end the green early for what follows. The name's last piece
    // looks like a tag too and must come through unchanged.
    const auto chars = TextGenerator::Parse("<color=#00ff00>" + TextGenerator::EscapeRichText(name) + "</color>", true, base);
    std::string text;
    for (const auto& c : chars) {
        text += c.utf8;
        EXPECT_EQ(c.color, (Color{0, 1, 0, 1}));
    }
    EXPECT_EQ(text, name);
}

// Makes every glyph of its label half transparent, as a reveal effect would.
class HalfAlpha : public MeshModifier {
public:
    // Changes the quads in place, so a modifier that runs later starts from the halved alpha.
    void ModifyMesh(UIMesh& mesh) override {
        for (UIQuad& q : mesh.quads())
            for (UIVertex& v : q.corners) v.color.a *= 0.5f;
    }
};

TEST_F(GraphicsTest, LabelWrapsAlignsAndLetsModifiersRewriteItsGlyphQuads) {
    GameObject* object = Box("label", 200, 150, 120, 100);
    // Box gives its object an Image. It is removed, with a frame for that to happen, before the
    // Text takes its place.
    Object::Destroy(object->GetComponent<Image>());
    engine.step(kDt);
    auto* label = object->AddComponent<Text>();
    label->SetFontSize(16);
    label->SetText("one two three four");
    label->SetAlignment(TextAnchor::UpperRight);
    const GeneratedText& generated = label->Generated();
    EXPECT_GT(generated.lineCount, 1);
    // The text has 18 characters, and a space has a quad like any letter. Each line break swallows
    // one space, so two lines leave 17 quads and three leave 16.
    EXPECT_EQ(generated.quads.size(), 18u - static_cast<size_t>(generated.lineCount - 1));  // broken spaces vanish
    float right = -1e9f;
    for (const UIQuad& q : generated.quads) right = std::max(right, q.corners[2].position.x);
    EXPECT_NEAR(right, 60.0f, 1.0f);  // right-aligned in a 120-wide rectangle centred on 0
    EXPECT_LE(generated.size.x, 120.0f);

    object->AddComponent<HalfAlpha>();
    const UIMesh mesh = label->BuildMesh();
    EXPECT_FLOAT_EQ(mesh.quads().front().corners[0].color.a, 0.5f);

    // An outline draws four shifted copies in its colour behind the glyphs.
    auto* outline = object->AddComponent<ShadowEffect>();
    outline->style = ShadowEffect::Style::Outline;
    outline->effectDistance = {2, -2};
    outline->effectColor = {0, 0, 1, 1};
    const UIMesh outlined = label->BuildMesh();
    // Four copies plus the glyphs themselves make five times the quads. The copies come first in
    // the list and are drawn behind; the original glyphs come last.
    ASSERT_EQ(outlined.quads().size(), mesh.quads().size() * 5);
    const UIQuad& copy = outlined.quads().front();
    EXPECT_EQ(copy.corners[0].color, (Color{0, 0, 1, 0.5f}));  // after the half alpha, before the outline
    EXPECT_FLOAT_EQ(copy.corners[0].position.x, mesh.quads().front().corners[0].position.x + 2);
    EXPECT_EQ(outlined.quads().back().corners[0].color.b, mesh.quads().back().corners[0].color.b);

    // The generator lays out strings no label shows.
    TextGenerator generator;
    const auto quads = generator.Populate("Hi!", label->GenerationSettings(), {0, 0, 300, 50}).quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_LT(quads[0].corners[0].position.x, quads[1].corners[0].position.x);
    // Glyph corners run top-left, top-right, bottom-right, bottom-left (effects address them so).
    const UIQuad& h = quads[0];
    EXPECT_EQ(h.corners[0].position.x, h.corners[3].position.x);
    EXPECT_EQ(h.corners[1].position.x, h.corners[2].position.x);
    EXPECT_GT(h.corners[1].position.x, h.corners[0].position.x);
    EXPECT_GT(h.corners[0].position.y, h.corners[3].position.y);
}

TEST_F(GraphicsTest, CanvasScalerAdaptsToTheScreenAndLayoutGroupsStackChildren) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({800, 600});
    scaler->SetMatchWidthOrHeight(0.0f);
    // The screen is 400 by 300, so matching the width gives 400 / 800 = 0.5, and the canvas is
    // then 400 / 0.5 = 800 of its own units wide. Rebuild applies the scaler without running a
    // frame.
    canvas->Rebuild();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(RectOf(*canvas->gameObject()).size().x, 800.0f);
    // Measured against 800 by 600, this screen has a width ratio of 2 and a height ratio of 1.
    // Match 0 uses the width alone, 0.5 gives the square root of 2 * 1, Expand takes the smaller
    // ratio and Shrink the larger.
    EXPECT_FLOAT_EQ(scaler->ScaleFor({1600, 600}), 2.0f);
    scaler->SetMatchWidthOrHeight(0.5f);
    EXPECT_FLOAT_EQ(scaler->ScaleFor({1600, 600}), 1.4142135f);  // geometric mean of 2 and 1
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_FLOAT_EQ(scaler->ScaleFor({1600, 600}), 1.0f);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_FLOAT_EQ(scaler->ScaleFor({1600, 600}), 2.0f);

    GameObject* column = Box("column", 200, 150, 100, 10);
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->padding.top = 10;
    layout->resizeToContent = true;
    for (const float h : {20.0f, 30.0f}) {
        RectOf(*GameObject::Create("row", column)).SetSizeDelta({100, h});
    }
    // Runs the layout without a frame. The column grows from 10 to 65: padding 10, row 20, gap 5,
    // row 30.
    Canvas::ForceUpdateCanvases(engine);
    EXPECT_FLOAT_EQ(RectOf(*column).size().y, 10 + 20 + 5 + 30);
    // Tops of the rows below the column's top edge, in canvas units (world pixels / scale 0.5).
    const float top = RectOf(*column).worldRect().yMax();
    EXPECT_FLOAT_EQ((top - RectOf(*column->GetChild(0)).worldRect().yMax()) / 0.5f, 10.0f);
    EXPECT_FLOAT_EQ((top - RectOf(*column->GetChild(1)).worldRect().yMax()) / 0.5f, 35.0f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A canvas draws a graphic again as it was while nothing it is made of changed; each change
// below must show in the very next frame.
TEST_F(GraphicsTest, EveryChangeToADrawnGraphicShowsInTheNextFrame) {
    render->renderer().materials().Register(std::make_shared<Material>("locked", "UI/Grey"));
    GameObject* panel = Box("panel", 100, 100, 200, 100);
    GameObject* icon = Box("icon", 20, 20, 40, 30, panel);
    auto* image = icon->GetComponent<Image>();
    auto red = std::make_shared<Texture>("red", 2, 2);
    red->fill({1, 0, 0, 1});
    image->SetSprite(std::make_shared<Sprite>("red", red, Rect{0, 0, 2, 2}));
    auto* label = GameObject::Create("label", panel)->AddComponent<Text>();
    RectOf(*label->gameObject()).SetSizeDelta({200, 40});
    label->SetText("ab");

    // The icon's draw: its mesh vertices and texture. Its world area is always the one its
    // vertices cover now, not where they were when the mesh was last measured.
    const auto iconDraw = [&] {
        const auto& commands = render->renderer().lastFrame().commands;
        // Looks for "red" within the name instead of comparing the whole, so a greyed texture
        // whose name merely contains it is found too.
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [](const DrawCommand& c) { return c.texture && c.texture->name().find("red") != std::string::npos; });
        // ASSERT cannot be used in a lambda that returns a value, so a miss is recorded here and
        // an empty command returned instead of dereferencing the end.
        EXPECT_NE(it, commands.end());
        if (it == commands.end()) return DrawCommand{};
        float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
        for (const MeshVertex& v : it->mesh->vertices) {
            left = std::min(left, v.position.x), right = std::max(right, v.position.x);
            bottom = std::min(bottom, v.position.y), top = std::max(top, v.position.y);
        }
        EXPECT_EQ(it->worldRect, (Rect{left, bottom, right - left, top - bottom}));
        return *it;
    };
    engine.step(kDt);
    // Nothing changes between these two frames, so the canvas has had a chance to draw the icon
    // again as it was before the first change is made.
    engine.step(kDt);
    const MeshVertex before = iconDraw().mesh->vertices.at(0);

    image->SetColor({0, 1, 0, 1});
    engine.step(kDt);
    EXPECT_EQ(iconDraw().mesh->vertices.at(0).color, (Color{0, 1, 0, 1}));

    image->SetTint({0.5f, 0.5f, 0.5f, 1});
    engine.step(kDt);
    EXPECT_FLOAT_EQ(iconDraw().mesh->vertices.at(0).color.g, 0.5f);

    RectOf(*panel).SetAnchoredPosition({110, 100});  // the parent moves
    engine.step(kDt);
    EXPECT_FLOAT_EQ(iconDraw().mesh->vertices.at(0).position.x, before.position.x + 10.0f);

    RectOf(*icon).SetSizeDelta({60, 30});  // the icon's own rectangle grows
    engine.step(kDt);
    // Vertices 0 and 1 are the left and right ends of one horizontal edge, so their distance is
    // the icon's width.
    EXPECT_FLOAT_EQ(iconDraw().mesh->vertices.at(1).position.x - iconDraw().mesh->vertices.at(0).position.x, 60.0f);

    panel->AddComponent<CanvasGroup>()->SetAlpha(0.25f);
    engine.step(kDt);
    EXPECT_FLOAT_EQ(iconDraw().mesh->vertices.at(0).color.a, 0.25f);

    panel->AddComponent<RectMask>();  // cuts the icon at the panel's left edge
    // The panel, moved to 110 and 200 wide, starts at x 10. The icon is now centred at 110 - 100 =
    // 10 and is 60 wide, so it would start at -20; the mask has to bring its first vertex in to
    // 10.
    RectOf(*icon).SetAnchoredPosition({-100, 20});
    engine.step(kDt);
    EXPECT_FLOAT_EQ(iconDraw().mesh->vertices.at(0).position.x, RectOf(*panel).worldRect().x);

    image->SetMaterial("locked");
    engine.step(kDt);
    const Color grey = iconDraw().texture->pixel(0, 0);
    EXPECT_FLOAT_EQ(grey.r, grey.g);

    // Counts the vertices of textured meshes other than the icon's, over as many draws as there
    // are. Twice the letters give twice the count only if nothing but glyphs is included, so draws
    // without a texture are left out.
    const auto labelVertices = [&] {
        std::size_t count = 0;
        for (const DrawCommand& c : render->renderer().lastFrame().commands)
            if (c.kind == DrawCommand::Kind::Mesh && c.texture && c.texture->name().find("red") == std::string::npos)
                count += c.mesh->vertices.size();
        return count;
    };
    const std::size_t twoLetters = labelVertices();
    label->SetText("abcd");
    engine.step(kDt);
    EXPECT_EQ(labelVertices(), twoLetters * 2);

    image->SetEnabled(false);
    engine.step(kDt);
    for (const DrawCommand& c : render->renderer().lastFrame().commands)
        EXPECT_FALSE(c.texture && c.texture->name().find("red") != std::string::npos);
}

// Each setting a graphic's mesh is made of, changed while the graphic is drawn: the next frame
// draws the graphic as it is built now, and differently from the frame before.
TEST_F(GraphicsTest, EveryMeshSettingChangedOnADrawnGraphicShowsInTheNextFrame) {
    const auto square = Square();
    auto other = std::make_shared<Texture>("other", 20, 10);
    const auto wide = std::make_shared<Sprite>("wide", other, Rect{0, 0, 20, 10});
    // One row of the table: make puts a graphic on the given object, and change then alters
    // something that its mesh is made of.
    struct Case {
        const char* name;
        std::function<Graphic*(GameObject&)> make;  // the drawn graphic on a fresh 120x60 object
        std::function<void(Graphic&)> change;
    };
    const auto image = [&](Image::Type type, Image::Border border = {}) {
        return [&square, type, border](GameObject& o) {
            auto* i = o.AddComponent<Image>();
            i->SetSprite(square);
            i->SetType(type);
            i->SetBorder(border);
            // Half filled from the start: with a full amount, a switch of type, fill method or
            // fill origin could draw the same full rectangle and show no difference.
            i->SetFillAmount(0.5f);
            return i;
        };
    };
    const auto label = [](const char* text) {
        return [text](GameObject& o) {
            auto* t = o.AddComponent<Text>();
            t->SetText(text);
            return t;
        };
    };
    // These adapters let a change written for one graphic type stand in the table as a change to a
    // Graphic. The cast is not checked, so a row must pair them with a maker that returns that
    // very type.
    const auto onImage = [](std::function<void(Image&)> f) { return [f](Graphic& g) { f(static_cast<Image&>(g)); }; };
    const auto onText = [](std::function<void(Text&)> f) { return [f](Graphic& g) { f(static_cast<Text&>(g)); }; };
    const auto shadowed = [label](GameObject& o) {
        Graphic* g = label("ab")(o);
        // Half alpha gives the shadow something to inherit, so that turning useGraphicAlpha off
        // has an effect.
        g->SetColor({1, 1, 1, 0.5f});
        o.AddComponent<ShadowEffect>();
        return g;
    };
    const auto onShadow = [](std::function<void(ShadowEffect&)> f) {
        // The effect is looked up when the change runs. The row's maker has to be shadowed, or
        // there is no effect to dereference.
        return [f](Graphic& g) { f(*g.gameObject()->GetComponent<ShadowEffect>()); };
    };
    // Supplies the rectangle for the hole that moves. Without its Image it draws nothing, so the
    // graphic under test stays alone on the canvas.
    GameObject* target = Box("target", 40, 40, 20, 20);
    Object::Destroy(target->GetComponent<Image>());
    // Some rows assign plain fields, such as padding.top or the shadow's colour, with no setter
    // call to announce the change. Others never touch the graphic: they resize its parent or move
    // the dim target. The next frame has to pick these up as well.
    const std::vector<Case> cases{
        {"image colour", image(Image::Type::Simple), onImage([](Image& i) { i.SetColor({0, 0, 1, 1}); })},
        {"sprite", image(Image::Type::Simple), onImage([&](Image& i) { i.SetSprite(wide); })},
        {"override sprite", image(Image::Type::Simple), onImage([&](Image& i) { i.SetOverrideSprite(wide); })},
        {"type", image(Image::Type::Simple), onImage([](Image& i) { i.SetType(Image::Type::Filled); })},
        {"slice borders", image(Image::Type::Sliced), onImage([](Image& i) { i.SetBorder({5, 5, 5, 5}); })},
        {"slice centre", image(Image::Type::Sliced, {5, 5, 5, 5}), onImage([](Image& i) { i.SetFillCenter(false); })},
        {"fill amount", image(Image::Type::Filled), onImage([](Image& i) { i.SetFillAmount(0.25f); })},
        {"fill method", image(Image::Type::Filled), onImage([](Image& i) { i.SetFillMethod(Image::FillMethod::Vertical); })},
        {"fill origin", image(Image::Type::Filled), onImage([](Image& i) { i.SetFillOrigin(1); })},
        {"native size", image(Image::Type::Simple), onImage([](Image& i) { i.SetNativeSize(); })},
        {"text", label("ab"), onText([](Text& t) { t.SetText("abc"); })},
        {"font size", label("ab"), onText([](Text& t) { t.SetFontSize(20); })},
        {"alignment", label("ab"), onText([](Text& t) { t.SetAlignment(TextAnchor::MiddleCenter); })},
        {"wrap", label("one two three four five"), onText([](Text& t) { t.SetWrap(false); })},
        {"rich text", label("<b>ab</b>"), onText([](Text& t) { t.SetSupportRichText(false); })},
        {"line spacing", label("one two three four five"), onText([](Text& t) { t.SetLineSpacing(2.0f); })},
        {"text colour", label("ab"), onText([](Text& t) { t.SetColor({1, 0, 0, 1}); })},
        {"parent resized",
         [label](GameObject& o) {
             // Stretched over its parent, so narrowing the parent from 120 to 60 narrows the label
             // too and makes its long text wrap anew.
             RectOf(o).SetAnchors({0, 0}, {1, 1});
             RectOf(o).SetSizeDelta({0, 0});
             return label("one two three four five")(o);
         },
         [](Graphic& g) { RectOf(*g.gameObject()->parent()).SetSizeDelta({60, 60}); }},
        {"layout padding",
         [&](GameObject& o) {
             o.parent()->AddComponent<VerticalLayoutGroup>();
             return image(Image::Type::Simple)(o);
         },
         [](Graphic& g) { g.gameObject()->parent()->GetComponent<VerticalLayoutGroup>()->padding.top = 7; }},
        {"shadow added", label("ab"), [](Graphic& g) { g.gameObject()->AddComponent<ShadowEffect>(); }},
        {"shadow distance", shadowed, onShadow([](ShadowEffect& s) { s.effectDistance = {4, -4}; })},
        {"shadow colour", shadowed, onShadow([](ShadowEffect& s) { s.effectColor = {1, 0, 0, 1}; })},
        {"outline", shadowed, onShadow([](ShadowEffect& s) { s.style = ShadowEffect::Style::Outline; })},
        {"shadow alpha", shadowed, onShadow([](ShadowEffect& s) { s.useGraphicAlpha = false; s.effectColor.a = 0.5f; })},
        {"shadow disabled", shadowed, onShadow([](ShadowEffect& s) { s.SetEnabled(false); })},
        {"shadow removed", shadowed, onShadow([](ShadowEffect& s) { Object::Destroy(&s); })},
        {"greyscale", image(Image::Type::Simple), [](Graphic& g) { GreyscaleEffect::SetGreyscale(*g.gameObject(), true); }},
        {"dim holes", [](GameObject& o) { return o.AddComponent<DimMask>(); },
         [](Graphic& g) { static_cast<DimMask&>(g).SetHoles({{-10, -10, 20, 20}}); }},
        {"dim target moved", [&](GameObject& o) {
             // The hole starts outside the graphic: the target covers x 30 to 50, the graphic 140
             // to 260. Moving the target to (200, 150) puts the hole at the graphic's centre. The
             // target is not moved back, and no later row uses it.
             auto* dim = o.AddComponent<DimMask>();
             dim->AddHoleFor(&RectOf(*target));
             return dim;
         },
         [&](Graphic&) { RectOf(*target).SetAnchoredPosition({200, 150}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object under a parent of its own, drawn alone on the canvas.
        GameObject* parent = Box("parent", 200, 150, 120, 60);
        Object::Destroy(parent->GetComponent<Image>());
        GameObject* object = GameObject::Create("drawn", parent);
        RectOf(*object).SetSizeDelta({120, 60});
        Graphic* graphic = c.make(*object);
        engine.step(kDt);
        engine.step(kDt);
        const auto before = DrawnRuns();
        // If the drawn frame and a fresh build differ before the change, the checks below prove
        // nothing, so a mismatch ends the whole test here and not just this case.
        ASSERT_TRUE(Same(before, FreshRuns(*graphic)));
        c.change(*graphic);
        engine.step(kDt);
        // Both checks are needed: this one catches a frame that stayed as it was, the next a frame
        // that changed but does not match the graphic's current settings.
        EXPECT_FALSE(Same(DrawnRuns(), before)) << "the change shows";
        EXPECT_TRUE(Same(DrawnRuns(), FreshRuns(*graphic))) << "the graphic is drawn as it is built now";
        // Takes the parent and the graphic under it away, so the next case is again drawn alone.
        Object::Destroy(parent);
    }
}

}  // namespace
}  // namespace platform
