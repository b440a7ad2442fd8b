/*
 * Types a label's text by rebuilding a growing prefix, shown_, and handing it to the label at each
 * step. StartEffect takes the full text from the label, empties the label and lists the colour
 * runs; Update calls Step when the interval has passed. Step follows position_, a byte index into
 * fullText_, and currentLabel_, the next or current run, and calls OnFinish at the end of the
 * text. OnFinish restores the full text, so the label ends with exactly what it held at the start.
 */
#include "ui/text/TypewriterEffect.h"

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";

// The lead byte gives the length: E4 means 3 bytes. A stray continuation byte counts as 1, and a
// sequence cut off by the end of the text is limited to the bytes left, so callers never step past
// the end.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// The end (one past '>') of a tag starting at the position, on the same line; npos when the
// '<' there opens no tag.
size_t TagEnd(const std::string& text, size_t at) {
    if (text[at] != '<') return std::string::npos;
    // Stops at whichever comes first, '>' or a line break. In "<b>hi" the result for position 0 is
    // 3; a '<' with a line break before the next '>' gives npos.
    const size_t close = text.find_first_of(">\n", at + 1);
    return close != std::string::npos && text[close] == '>' ? close + 1 : std::string::npos;
}

}  // namespace

// In "Hi <color=red>Yo</color>!" the run has beginPos 3, contentBeginPos 14, contentEndPos 15 and
// endPos 23. The search resumes after each closing tag, so runs come in rising order and never
// overlap, which lets Step track them with a single index.
std::vector<TypewriterEffect::ColorLabel> TypewriterEffect::FindColorLabels(const std::string& text) {
    std::vector<ColorLabel> found;
    size_t from = 0;
    while ((from = text.find(kOpenTag, from)) != std::string::npos) {
        const size_t tagEnd = TagEnd(text, from);
        const size_t close = tagEnd == std::string::npos ? std::string::npos : text.find(kCloseTag, tagEnd);
        // A missing line break gives npos, which is never less than close. After a rejected tag
        // the search moves on by only the length of the opening marker, so a valid run later in
        // the text is still found.
        if (close == std::string::npos || text.find('\n', tagEnd) < close) {
            from += kOpenTag.size();
            continue;
        }
        ColorLabel label;
        label.beginPos = static_cast<int32_t>(from);
        label.contentBeginPos = static_cast<int32_t>(tagEnd);
        label.contentEndPos = static_cast<int32_t>(close) - 1;
        label.endPos = static_cast<int32_t>(close + kCloseTag.size()) - 1;
        label.beginLabel = text.substr(from, tagEnd - from);
        label.endLabel = std::string(kCloseTag);
        found.push_back(std::move(label));
        from = close + kCloseTag.size();
    }
    return found;
}

// Looked up on first use and kept; while the reference is empty, each call tries again.
platform::Text* TypewriterEffect::Label() {
    if (!label_) label_ = GetComponent<platform::Text>();
    return label_.Get();
}

void TypewriterEffect::StartEffect() {
    timer_ = 0.0f;
    position_ = 0;
    active_ = true;
    platform::Text* label = Label();
    // The text must be read before the label is emptied below. Callers set the label's full text
    // first and then start the effect.
    fullText_ = label ? label->text() : std::string();
    if (label) label->SetText({});
    shown_.clear();
    shown_.reserve(fullText_.size());
    labels_ = FindColorLabels(fullText_);
    currentLabel_ = 0;
}

size_t TypewriterEffect::AppendCharacter(size_t position) {
    if (position >= fullText_.size()) return 0;
    // A tag outside a colour run (an unclosed colour tag, a bold tag) goes in whole in one step,
    // so the label never shows a half-typed tag.
    const size_t tagEnd = TagEnd(fullText_, position);
    const size_t length = tagEnd != std::string::npos ? tagEnd - position : Utf8Length(fullText_, position);
    shown_.append(fullText_, position, length);
    return length;
}

// Handles four cases: outside a run, at its opening tag, past its content, and inside it. For "Hi
// <color=red>Yo</color>!" three steps type "Hi ", the fourth shows "<color=red>Y</color>" after
// it, the fifth adds the o, and the sixth jumps to position 24, types "!" and finishes.
void TypewriterEffect::Step() {
    size_t placed = 0;
    const ColorLabel* run = currentLabel_ < labels_.size() ? &labels_[currentLabel_] : nullptr;
    if (!run || position_ < static_cast<size_t>(run->beginPos)) {
        placed = AppendCharacter(position_);
    } else if (position_ == static_cast<size_t>(run->beginPos)) {
        position_ = static_cast<size_t>(run->contentBeginPos);
        shown_ += run->beginLabel;
        const size_t length = Utf8Length(fullText_, position_);
        shown_.append(fullText_, position_, length);
        shown_ += run->endLabel;
        placed = length;
    } else if (position_ > static_cast<size_t>(run->contentEndPos)) {
        // Jumps over the closing tag, which shown_ already contains, and goes on with the text
        // after it in the same step, so the tag costs no interval.
        position_ = static_cast<size_t>(run->endPos) + 1;
        ++currentLabel_;
        if (position_ >= fullText_.size()) {
            OnFinish();
            // OnFinish has reset position_ and cleared shown_; going on would replace the full
            // text with its first character.
            return;
        }
        placed = AppendCharacter(position_);
    } else {
        // Takes the closing tag off the end of shown_, adds the character and puts the tag back:
        // "<color=red>Y</color>" becomes "<color=red>Yo</color>". This relies on shown_ ending in
        // that tag.
        shown_.resize(shown_.size() - run->endLabel.size());
        const size_t length = Utf8Length(fullText_, position_);
        shown_.append(fullText_, position_, length);
        shown_ += run->endLabel;
        placed = length;
    }
    if (platform::Text* label = Label()) label->SetText(shown_);
    // Moves on by at least one byte. With an empty text nothing is placed, the position becomes 1,
    // and the check below ends the run.
    position_ += std::max<size_t>(placed, 1);
    if (position_ >= fullText_.size()) OnFinish();
}

void TypewriterEffect::OnFinish() {
    // Keeps the callback to one call per run. The label and the state are settled before the
    // callback, so it sees the full text and can start a new run that nothing here undoes.
    if (!active_) return;
    active_ = false;
    timer_ = 0.0f;
    position_ = 0;
    if (platform::Text* label = Label()) label->SetText(fullText_);
    labels_.clear();
    currentLabel_ = 0;
    shown_.clear();
    if (finish_) {
        auto callback = finish_;  // the callback may set another one
        callback();
    }
}

void TypewriterEffect::Update() {
    if (!active_) return;
    timer_ += time().deltaTime();
    if (timer_ < charsPerSecond) return;
    // With an interval of 0.1 and frames of 0.04 seconds, a step comes on every third frame, at
    // 0.12.
    timer_ = 0.0f;  // the rest is dropped: one character a frame at most
    Step();
}

void TypewriterEffect::OnDestroy() {
    // A run still active ends here with its callback, so the callback must be able to run while
    // the component is being destroyed.
    OnFinish();
    finish_ = nullptr;
}

void TypewriterEffect::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    charsPerSecond = platform::readSceneField(fields, "charsPerSecond", charsPerSecond);
}
