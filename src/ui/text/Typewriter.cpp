/*
 * Moves the reveal position of a TypewriterText; the label itself does the drawing. StartEffect
 * measures the text and resets the position, Update advances it, and both the natural end and
 * FinishEffect lead to Finish, which sets the flags and runs the callback. The mode in use is read
 * from the label, which gets it from displayType in Awake.
 */
#include "ui/text/Typewriter.h"

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/ui/TextGenerator.h"

void Typewriter::Awake() {
    text_ = GetComponent<TypewriterText>();
    if (TypewriterText* text = text_.Get())
        text->SetDisplayType(displayType);
    else
        SetEnabled(false);
}

int32_t Typewriter::TextLength() const {
    const TypewriterText* text = text_.Get();
    if (!text) return 0;
    // Characters as the label lays them out: tags do not count, a UTF-8 sequence is one.
    const std::string plain = text->supportRichText() ? platform::TextGenerator::StripTags(text->text()) : text->text();
    // Counts the bytes that do not have the form 10xxxxxx, which continue a UTF-8 sequence. The
    // bytes C3 A9 21 therefore count as 2 characters.
    int32_t count = 0;
    for (const char c : plain)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void Typewriter::StartEffect() {
    TypewriterText* text = text_.Get();
    if (!enabled() || !text) {
        Finish();  // nothing to reveal: the run ends at once
        return;
    }
    finished_ = false;
    running_ = true;
    shown_ = 0;
    length_ = TextLength();
    if (text->DisplayType() == TypewriterText::DisplyaType::OneByOne) {
        text->SetVisibleCharacterCount(0);
        if (length_ == 0) Finish();
    } else {
        // An empty text does not end at once in this mode: the edge still travels the fade length,
        // 10 / 40 = 0.25 seconds at speed 1.
        text->SetFadeCharLength(kSmoothFadeLength);
        text->SetHeadCharSmoothIndex(0.0f);
    }
}

void Typewriter::Update() {
    TypewriterText* text = text_.Get();
    if (!running_ || !text) return;
    if (text->DisplayType() == TypewriterText::DisplyaType::OneByOne) {
        // The finish comes one update after the last character appears: with 3 characters, updates
        // 1 to 3 show them and the fourth finishes.
        if (shown_ < length_)
            text->SetVisibleCharacterCount(++shown_);
        else
            Finish();
        return;
    }
    // The edge has to pass the last character by the whole fade length before that character is
    // opaque. For 20 characters the end is 30, reached in about 0.75 seconds at speed 1.
    // smoothFadeSpeed must be above zero or the end is never reached.
    const float end = text->FadeCharLength() + static_cast<float>(length_);
    if (text->HeadCharSmoothIndex() < end)
        text->SetHeadCharSmoothIndex(text->HeadCharSmoothIndex() + time().deltaTime() * kCharsPerSecond * smoothFadeSpeed);
    else
        Finish();
}

void Typewriter::FinishEffect() {
    if (TypewriterText* text = text_.Get()) {
        // Measured again instead of using length_, so a text changed during the run is still shown
        // in full.
        const int32_t length = TextLength();
        text->SetHeadCharSmoothIndex(text->FadeCharLength() + static_cast<float>(length));
        if (text->DisplayType() == TypewriterText::DisplyaType::OneByOne) text->SetVisibleCharacterCount(length);
    }
    if (!finished_) Finish();
}

void Typewriter::Finish() {
    // The flags are set before the callback runs, so a callback that calls StartEffect keeps the
    // state of its new run.
    running_ = false;
    finished_ = true;
    if (finish_) {
        auto callback = finish_;  // the callback may set another one
        callback();
    }
}

void Typewriter::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    displayType = static_cast<TypewriterText::DisplyaType>(
        std::clamp(platform::readSceneField(fields, "displayType", static_cast<int32_t>(displayType)), 0, 1));
    smoothFadeSpeed = platform::readSceneField(fields, "smoothFadeSpeed", smoothFadeSpeed);
}
