#pragma once
// What the feature lists share: reading their record files, and showing sprites and names in
// their cells.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Scroller;
class Text;
}  // namespace platform

namespace ListKit {

// The most records a list file gives, and the most bytes a text member keeps.
inline constexpr std::size_t kMaxRecords = 100000;
inline constexpr std::size_t kMaxTextBytes = 256;
// Names longer than this many characters are cut in cells, with an ellipsis.
inline constexpr std::size_t kMaxShownChars = 40;

// A record file {"<key>": [{...}, ...]}. Text that is not JSON or not of that shape gives no
// entries; entries that are not objects are passed over; members of the wrong type or out of
// range keep the record's default. Each kind of problem is logged once, as a warning, under
// the file's tag.
class RecordFile {
public:
    RecordFile(const std::string& text, const char* key, std::string tag);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::vector<const nlohmann::json*>& entries() const { return entries_; }
    // Whether the member was present and read.
    bool Read(const nlohmann::json& entry, const char* key, int32_t& target);
    bool Read(const nlohmann::json& entry, const char* key, bool& target);
    bool Read(const nlohmann::json& entry, const char* key, std::string& target);
    // Logs that an entry was left out, once per reason.
    void Skip(const std::string& reason);

private:
    void Warn(const std::string& problem);

    nlohmann::json doc_;
    std::vector<const nlohmann::json*> entries_;
    std::string tag_;
    std::vector<std::string> warned_;
};

// At most maxChars characters (UTF-8 code points) of the text, an ellipsis marking a cut.
std::string ClipText(const std::string& text, std::size_t maxChars);

// Shows a text from another player or a server: plain text, never read as markup, cut to
// kMaxShownChars. Null labels are skipped.
void ShowPlainText(platform::Text* label, const std::string& text);

// Shows or hides the object; null is skipped.
void Show(platform::GameObject* object, bool visible);

// Puts the named sprite on the image; a missing sprite keeps the current one.
void SetSprite(platform::Image* image, const std::string& spriteName);

// Makes the rectangle's anchored position hold the object's current local position, so that the
// canvas, which places rectangles by their anchored positions, keeps it there.
void KeepLocalPlace(platform::GameObject& object);

// Reads the scene fields that name objects below a component: (key, target) pairs.
void ReadPaths(const nlohmann::json& fields, std::initializer_list<std::pair<const char*, std::string*>> paths);

// Lets a scroller's position run over `units` cells of which 1 / cellInterval fill the view.
void FitScroller(platform::Scroller* scroller, int32_t units, float cellInterval);

}  // namespace ListKit
