/*
 * Finds the parts of list cells by name and fills them with sprites, text and rank badges.
 * PartPaths maps a part name to a path, and Get, Show and ShowRankBadge go through its Object
 * lookup, so a missing part is skipped instead of failing. Sprites are resolved by name through
 * the app's resource manager. Text from players passes through ShownText before it reaches a
 * label, while the game's own markup goes to the label unchanged.
 */
#include "clan/views/ViewParts.h"

#include <nlohmann/json.hpp>

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ClanScroll {

void PartPaths::Read(const nlohmann::json& fields) {
    // Non-string fields are skipped, and repeated reads merge: a later path replaces an earlier
    // one of the same name.
    for (const auto& [key, value] : fields.items())
        if (value.is_string()) paths_[key] = value.get<std::string>();
}

platform::GameObject* PartPaths::Object(const platform::Component& owner, std::string_view name) const {
    // A name mapped to an empty path means the part is absent, "." means the owner itself, and an
    // unmapped name is used as the path.
    const auto it = paths_.find(std::string(name));
    const std::string_view path = it != paths_.end() ? std::string_view(it->second) : name;
    if (path.empty()) return nullptr;
    if (path == ".") return owner.gameObject();
    return owner.gameObject()->FindChild(path);
}

void PartPaths::Show(const platform::Component& owner, std::string_view name, bool show) const {
    if (platform::GameObject* object = Object(owner, name)) object->SetActive(show);
}

std::shared_ptr<const platform::Sprite> SpriteNamed(const std::string& name) {
    ResourceMgr* resources = GameApp::App().ResMgr();
    const auto asset = resources ? resources->GetSprite(name) : nullptr;
    return asset ? asset->sprite() : nullptr;
}

void SetSpriteOf(platform::Image* image, const std::string& spriteName, bool keepWhenMissing) {
    if (!image) return;
    auto sprite = SpriteNamed(spriteName);
    if (sprite || !keepWhenMissing) image->SetSprite(std::move(sprite));
}

std::string ShownText(std::string_view text, std::size_t maxBytes, bool keepLineBreaks) {
    std::size_t end = std::min(text.size(), maxBytes);
    // Never cut inside a character: back up over continuation bytes.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    std::string shown(text.substr(0, end));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Each replacement is one byte for one byte, so the length stays within maxBytes. Bytes of
        // multi-byte characters are 0x80 or more and are never touched.
        if ((byte < 0x20u && !(keepLineBreaks && c == '\n')) || byte == 0x7Fu) c = ' ';
    }
    return shown;
}

void SetPlainText(platform::Text* label, std::string_view text, std::size_t maxBytes, bool keepLineBreaks) {
    if (!label) return;
    // Set on every call, because the same label may have shown markup before.
    label->SetSupportRichText(false);
    label->SetText(ShownText(text, maxBytes, keepLineBreaks));
}

void SetMarkupText(platform::Text* label, std::string text) {
    if (!label) return;
    label->SetSupportRichText(true);
    label->SetText(std::move(text));
}

std::shared_ptr<const platform::Sprite> TemplateRankMedal::MedalOf(int32_t rank) const {
    if (rank < 1 || rank > 3) return nullptr;
    // Pointers avoid copying the names; the range check above keeps rank - 1 within 0 to 2.
    const std::string* names[] = {&medal1st, &medal2st, &medal3st};
    return SpriteNamed(*names[rank - 1]);
}

void TemplateRankMedal::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    medal1st = platform::readSceneField(fields, "medal1st", medal1st);
    medal2st = platform::readSceneField(fields, "medal2st", medal2st);
    medal3st = platform::readSceneField(fields, "medal3st", medal3st);
}

void ShowRankBadge(const platform::Component& owner, const PartPaths& paths, int32_t rank, bool capAt100, bool rescale,
                   platform::Vector3& rawScale) {
    paths.Show(owner, "rankMedal", rank < 4);
    paths.Show(owner, "rankNumText", rank > 3);
    if (rank >= 1 && rank <= 3) {
        auto* medal = paths.Get<platform::Image>(owner, "rankMedal");
        const auto* medals = paths.Get<TemplateRankMedal>(owner, "templateMedals");
        if (medal && medals) medal->SetSprite(medals->MedalOf(rank));
        return;
    }
    if (rank <= 3) return;
    auto* number = paths.Get<platform::Text>(owner, "rankNumText");
    if (!number) return;
    // Without rescale the cap is not applied either: rank 150 reads "150".
    if (!rescale) {
        number->SetText(std::to_string(rank));
        return;
    }
    platform::Transform& transform = number->transform();
    const platform::Vector3 scale = transform.localScale();
    // A near-zero rawScale means nothing is remembered yet. The caller must keep it between calls
    // for the same label: after rank 150 has set the scale to 0.8, rank 50 needs the remembered
    // scale, since the label itself now holds 0.8.
    if (rawScale.x * rawScale.x + rawScale.y * rawScale.y + rawScale.z * rawScale.z < 1e-10f) rawScale = scale;
    if (capAt100 && rank > 100) {
        number->SetText("100+");
        transform.SetLocalScale({0.8f, 0.8f, 0.8f});
    } else {
        number->SetText(std::to_string(rank));
        transform.SetLocalScale(rawScale);
    }
}

}  // namespace ClanScroll
