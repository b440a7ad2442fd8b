#pragma once
// What the clan list views share: references to parts of a cell or widget by path below it (a
// copied cell finds its own parts), sprites by name, labels that show other players' text as
// typed, the rank badge of ranking rows, and calls of script callbacks that never throw into
// the frame.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"

namespace platform {
class Image;
class Sprite;
class Text;
}  // namespace platform

namespace ClanScroll {

// Paths of a component's scene references: a string field names the part's path below the
// component's object; a reference without a field is the child named like the reference.
class PartPaths {
public:
    void Read(const nlohmann::json& fields);
    platform::GameObject* Object(const platform::Component& owner, std::string_view name) const;
    template <typename T>
    T* Get(const platform::Component& owner, std::string_view name) const {
        platform::GameObject* object = Object(owner, name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    void Show(const platform::Component& owner, std::string_view name, bool show) const;

private:
    std::unordered_map<std::string, std::string> paths_;
};

// The sprite of that name, or null when the game has none.
std::shared_ptr<const platform::Sprite> SpriteNamed(const std::string& name);
// Puts the sprite on the image; a missing sprite keeps the image's sprite (keep) or empties it.
void SetSpriteOf(platform::Image* image, const std::string& spriteName, bool keepWhenMissing);

// Longest text a label shows of another player's or the server's text, and of a name.
inline constexpr std::size_t MaxShownTextBytes = 4096;
inline constexpr std::size_t MaxShownNameBytes = 96;
// Another player's or the server's text as a label may show it: control characters become
// spaces (line breaks stay where allowed), and it is cut at a character boundary after
// maxBytes.
std::string ShownText(std::string_view text, std::size_t maxBytes, bool keepLineBreaks);
// A label whose whole text is theirs: rich text off, so nothing of it is read as markup.
void SetPlainText(platform::Text* label, std::string_view text, std::size_t maxBytes = MaxShownNameBytes,
                  bool keepLineBreaks = false);
// A label of the game's own markup (counts, amounts).
void SetMarkupText(platform::Text* label, std::string text);

// The holder of the gold, silver and bronze medal pictures set up in a scene (fields
// `medal1st`, `medal2st`, `medal3st`: sprite names); cells copy a sprite from here.
class TemplateRankMedal : public platform::Component {
public:
    std::string medal1st = "medal_1st", medal2st = "medal_2st", medal3st = "medal_3st";
    // The medal sprite of ranks 1 to 3; null for other ranks or a missing sprite.
    std::shared_ptr<const platform::Sprite> MedalOf(int32_t rank) const;
    void ReadFields(const nlohmann::json& fields) override;
};

// The rank badge of ranking rows: the medal image for ranks 1 to 3, the number text above. The
// number text's scale as first seen is remembered in rawScale; with capAt100, ranks above 100
// read "100+" at scale 0.8, else the number at the remembered scale.
void ShowRankBadge(const platform::Component& owner, const PartPaths& paths, int32_t rank, bool capAt100,
                   bool rescale, platform::Vector3& rawScale);

// Calls a script callback; a failure in it is logged, never thrown into the frame.
template <typename F, typename... A>
auto CallScript(const F& callback, A&&... args) -> decltype(callback(std::forward<A>(args)...)) {
    using R = decltype(callback(std::forward<A>(args)...));
    if (!callback) return R();
    try {
        return callback(std::forward<A>(args)...);
    } catch (const std::exception& error) {
        Log::LogError(std::string("[clan] a list callback failed: ") + error.what());
        return R();
    }
}

}  // namespace ClanScroll
