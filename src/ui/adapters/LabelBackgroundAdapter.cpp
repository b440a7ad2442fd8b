/*
 * Measures a label and swaps the image's sprite to suit. Awake resolves the label from its scene
 * path, then Start calls Adapt, which passes the measured width to the subclass's BackgroundFor
 * and fetches the named sprite. Subclasses supply only the choice of name.
 */
#include "ui/adapters/LabelBackgroundAdapter.h"

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "platform/core/SceneFields.h"
#include "platform/render/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SceneRef.h"

namespace {

// The code points of a UTF-8 text.
template <typename F>
void ForEachCodepoint(const std::string& text, F&& visit) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask strips the length bits from the lead byte. For C3 A9 the length is 2, the mask
        // 0x1F leaves 3, and the next byte adds 0x29, giving 0xE9.
        uint32_t codepoint = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        visit(codepoint);
        i += length;
    }
}

}  // namespace

int32_t LabelBackgroundAdapter::LabelWidth(const platform::Text* label) {
    if (!label) return 0;
    const auto font = label->GenerationSettings().font;
    if (!font) return 0;
    // Rich text tags are not drawn, so they must not add to the width.
    const std::string shown = label->supportRichText() ? platform::TextGenerator::StripTags(label->text()) : label->text();
    int32_t width = 0;
    ForEachCodepoint(shown, [&](uint32_t codepoint) { width += font->advance(codepoint); });
    return width;
}

void LabelBackgroundAdapter::Adapt() {
    if (!useAdapter) return;
    const std::string background = BackgroundFor(LabelWidth(text.Get()));
    auto* image = GetComponent<platform::Image>();
    if (background.empty() || !image) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    const auto asset = resources ? resources->GetSprite(background) : nullptr;
    image->SetSprite(asset ? asset->sprite() : nullptr);
    // The native size comes from the sprite, so it is applied only when there is one.
    if (asset) image->SetNativeSize();
}

void LabelBackgroundAdapter::Awake() {
    // Without a path, a label assigned from code is kept.
    if (!textPath_.empty()) text = FindSceneComponent<platform::Text>(*this, textPath_);
}

void LabelBackgroundAdapter::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    textPath_ = platform::readSceneField(fields, "text", textPath_);
    useAdapter = platform::readSceneField(fields, "useAdapter", useAdapter);
}
