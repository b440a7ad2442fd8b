/*
 * Supplies feature lists with tolerant record reading and small display helpers. A RecordFile
 * parses its text once and hands out pointers to the usable entries; callers pass those entries
 * back to Read, which writes a target only when the member is acceptable, so defaults set
 * beforehand survive. Problems go through Warn, which drops repeats. The free functions clip text,
 * fill cells and size scrollers, and those taking pointers do nothing on null.
 */
#include "ui/lists/ListKit.h"

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/lists/Scroller.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace ListKit {

RecordFile::RecordFile(const std::string& text, const char* key, std::string tag) : tag_(std::move(tag)) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw, and
    // the shape check below handles it.
    doc_ = nlohmann::json::parse(text, nullptr, false);
    const auto list = doc_.is_object() ? doc_.find(key) : doc_.end();
    if (doc_.is_discarded() || !doc_.is_object() || list == doc_.end() || !list->is_array()) {
        Warn(fmt::format("the data is not a {{\"{0}\": [...]}} object; nothing is shown", key));
        return;
    }
    for (const auto& entry : *list) {
        // Checked before adding, so a file with exactly kMaxRecords entries gives no warning.
        // Entries that are not objects do not count towards the limit.
        if (entries_.size() == kMaxRecords) {
            Warn(fmt::format("more than {0} records; the rest are left out", kMaxRecords));
            break;
        }
        if (entry.is_object()) {
            // The pointer refers into doc_, so entries are valid only while this RecordFile lives
            // and doc_ stays unchanged.
            entries_.push_back(&entry);
        } else {
            Skip("an entry is not an object");
        }
    }
}

RecordFile::~RecordFile() = default;

void RecordFile::Warn(const std::string& problem) {
    // Repeats are recognised by the whole message. A reason that contains a value specific to one
    // entry would therefore be logged for each such value.
    if (std::find(warned_.begin(), warned_.end(), problem) != warned_.end()) return;
    warned_.push_back(problem);
    Log::LogWarning(fmt::format("[{0}] {1}", tag_, problem));
}

void RecordFile::Skip(const std::string& reason) {
    Warn(reason + "; such entries are left out");
}

bool RecordFile::Read(const nlohmann::json& entry, const char* key, int32_t& target) {
    const auto it = entry.find(key);
    if (it == entry.end()) return false;
    // The range is tested on the JSON value before narrowing, so 3000000000 is refused rather than
    // wrapped. A number written as 3.0 is stored as floating point and is refused too.
    if (it->is_number_integer() && *it >= std::numeric_limits<int32_t>::min() && *it <= std::numeric_limits<int32_t>::max()) {
        target = it->get<int32_t>();
        return true;
    }
    Warn(fmt::format("\"{0}\" is not a whole number in range; its default is shown", key));
    return false;
}

bool RecordFile::Read(const nlohmann::json& entry, const char* key, bool& target) {
    const auto it = entry.find(key);
    if (it == entry.end()) return false;
    if (it->is_boolean()) {
        target = it->get<bool>();
        return true;
    }
    Warn(fmt::format("\"{0}\" is not true or false; its default is shown", key));
    return false;
}

bool RecordFile::Read(const nlohmann::json& entry, const char* key, std::string& target) {
    const auto it = entry.find(key);
    if (it == entry.end()) return false;
    if (!it->is_string()) {
        Warn(fmt::format("\"{0}\" is not a text; its default is shown", key));
        return false;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > kMaxTextBytes) {
        Warn(fmt::format("\"{0}\" is longer than {1} bytes; it is cut", key, kMaxTextBytes));
        // 256 bytes hold at most 256 characters, so this call adds no ellipsis; it only removes a
        // character split by the byte cut. If the last two bytes begin a three-byte character, 254
        // bytes remain.
        target = ClipText(text.substr(0, kMaxTextBytes), kMaxTextBytes);
    } else {
        target = text;
    }
    return true;
}

std::string ClipText(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
        // Tested when a further character begins, so a text of exactly maxChars stays whole: with
        // a limit of 40, 40 characters are unchanged and 41 become 40 plus the ellipsis.
        if (chars == maxChars) return text.substr(0, i) + "\u2026";
        ++chars;
    }
    // A cut byte string may end inside a character: drop its lead bytes.
    std::size_t end = text.size();
    std::size_t back = end;
    while (back > 0 && (static_cast<unsigned char>(text[back - 1]) & 0xC0) == 0x80) --back;
    if (back > 0) {
        const auto lead = static_cast<unsigned char>(text[back - 1]);
        // The lead byte tells how long the last character must be. A lead of 0xE4 needs three
        // bytes, so if only one continuation byte follows, both bytes are dropped.
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - (back - 1) < need) end = back - 1;
    }
    return text.substr(0, end);
}

void ShowPlainText(platform::Text* label, const std::string& text) {
    if (!label) return;
    label->SetSupportRichText(false);
    label->SetText(ClipText(text, kMaxShownChars));
}

void Show(platform::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void SetSprite(platform::Image* image, const std::string& spriteName) {
    if (!image || spriteName.empty()) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    if (!resources) return;
    if (const auto asset = resources->GetSprite(spriteName); asset && asset->sprite()) image->SetSprite(asset->sprite());
}

void KeepLocalPlace(platform::GameObject& object) {
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (!rect) return;
    const platform::Vector3 wanted = object.transform().localPosition();
    // Zeroing the anchored position exposes the local position of the anchor point itself, and the
    // difference is the offset to store. If the object should be at x = 30 and the zeroed
    // rectangle lands at 50, the anchored x becomes -20.
    rect->SetAnchoredPosition({0.0f, 0.0f});
    const platform::Vector3 anchor = object.transform().localPosition();
    rect->SetAnchoredPosition({wanted.x - anchor.x, wanted.y - anchor.y});
}

void ReadPaths(const nlohmann::json& fields, std::initializer_list<std::pair<const char*, std::string*>> paths) {
    // The target's present value is passed as the fallback, so set the default paths before
    // calling.
    for (const auto& [key, target] : paths) *target = platform::readField(fields, key, *target);
}

void FitScroller(platform::Scroller* scroller, int32_t units, float cellInterval) {
    if (!scroller || cellInterval <= 0.0f) return;
    scroller->SetTotalCount(units);
    // An interval of 0.25 shows four cells, so ten units give a last position of 6. Three units
    // would give -1, which is raised to 0.
    scroller->SetMaxPosition(std::max(0.0f, static_cast<float>(units) - 1.0f / cellInterval));
}

}  // namespace ListKit
