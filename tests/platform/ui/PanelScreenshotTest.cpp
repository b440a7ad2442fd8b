#include "UITestSupport.h"

#include "platform/render/Texture.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/DimMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"

#include <filesystem>

namespace platform {
namespace {

// A test panel drawn headless and rasterised: a sliced frame, a bar filled to 60 %, a rich-text
// label, a button, and a dimming layer with holes over the button and the bar.
class PanelScreenshotTest : public UITest {
protected:
    static std::shared_ptr<Sprite> FrameSprite() {
        // 32 x 32: an 8-pixel dark-blue border around a pale centre.
        auto texture = std::make_shared<Texture>("frame", 32, 32);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const bool border = x < 8 || y < 8 || x >= 24 || y >= 24;
                texture->setPixel(x, y, border ? Color::fromBytes(30, 60, 140) : Color::fromBytes(230, 230, 210));
            }
        return std::make_shared<Sprite>("frame", texture, Rect{0, 0, 32, 32});
    }

    static Color At(const Texture& image, float x, float y) {
        // Screen points count from the bottom, image rows from the top.
        return image.pixel(static_cast<int32_t>(x), kHeight - 1 - static_cast<int32_t>(y));
    }
};

TEST_F(PanelScreenshotTest, PanelIsDrawnWithSlicesFillRichTextButtonAndDimHoles) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>()->SetBackgroundColor({0.2f, 0.2f, 0.2f, 1.0f});

    auto* frame = Box("frame", 200, 150, 360, 260)->GetComponent<Image>();
    frame->SetSprite(FrameSprite());
    frame->SetType(Image::Type::Sliced);
    frame->SetBorder({8, 8, 8, 8});

    Box("barBack", 200, 200, 300, 24)->GetComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    auto* fill = Box("barFill", 200, 200, 300, 24)->GetComponent<Image>();  // x 50 .. 350
    fill->SetColor({0.1f, 0.8f, 0.2f, 1.0f});
    fill->SetType(Image::Type::Filled);
    fill->SetFillAmount(0.6f);

    GameObject* labelObject = GameObject::Create("label", canvas->gameObject());
    RectOf(*labelObject).SetAnchors({0, 0}, {0, 0});
    RectOf(*labelObject).SetSizeDelta({300, 30});
    RectOf(*labelObject).SetAnchoredPosition({200, 240});
    auto* label = labelObject->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText("Level <color=#d02020>12</color> done: <color=#2050d0>3 stars</color>");

    GameObject* button = Box("button", 200, 110, 140, 44);
    button->GetComponent<Image>()->SetColor({0.95f, 0.6f, 0.1f, 1.0f});
    button->AddComponent<Button>();
    GameObject* caption = GameObject::Create("caption", button);
    RectOf(*caption).SetAnchors({0, 0}, {1, 1});
    RectOf(*caption).SetSizeDelta({0, 0});
    auto* captionText = caption->AddComponent<Text>();
    captionText->SetFontSize(18);
    captionText->SetAlignment(TextAnchor::MiddleCenter);
    captionText->SetText("Play");

    GameObject* dimObject = GameObject::Create("dim", canvas->gameObject());
    RectOf(*dimObject).SetAnchors({0, 0}, {1, 1});
    RectOf(*dimObject).SetSizeDelta({0, 0});
    auto* dim = dimObject->AddComponent<DimMask>();
    dim->AddHoleFor(&RectOf(*button));
    dim->AddHoleFor(&RectOf(*Box("barHole", 200, 200, 310, 34)));
    Object::Destroy(GameObject::Find("barHole")->GetComponent<Image>());

    engine.step(kDt);
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "ui_panel.png").string();
    render->renderer().saveScreenshot(path);
    const auto image = Texture::loadFile(path);
    ASSERT_EQ(image->width(), kWidth);

    const Color filled = At(*image, 50 + 300 * 0.55f, 200);
    const Color empty = At(*image, 50 + 300 * 0.65f, 200);
    EXPECT_GT(filled.g, 0.7f);  // green up to 60 %, in a hole so not dimmed
    EXPECT_LT(empty.g, 0.2f);
    const Color buttonColor = At(*image, 140, 110);
    EXPECT_GT(buttonColor.r, 0.9f);  // undimmed orange through its hole
    const Color dimmedCentre = At(*image, 100, 160);  // the frame's pale centre under the dim layer
    EXPECT_LT(dimmedCentre.r, 0.5f);
    EXPECT_GT(dimmedCentre.r, 0.2f);
    const Color dimmedBorder = At(*image, 24, 150);  // the frame's border, 4 pixels in
    EXPECT_GT(dimmedBorder.b, dimmedBorder.r);
}

}  // namespace
}  // namespace platform
