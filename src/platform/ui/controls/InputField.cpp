/*
 * Turns a frame's key input into edits of a UTF-8 string. While focused, the per-frame update
 * handles Backspace, then typed text, then Return. Typed text is filtered character by character,
 * and edits end in SetText, which stores the result, refreshes label and placeholder and tells the
 * listeners. Focus starts on selection if the control is interactable and ends in
 * DeactivateInputField, which reports the final text.
 */
#include "platform/ui/controls/InputField.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/events/EventSystem.h"

namespace platform {

namespace {

// Reads the sequence length from the lead byte's high bits: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives
// 4. A stray continuation byte counts as 1, so loops stepping by this always advance.
size_t characterLength(unsigned char lead) {
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// UTF-16 units of a UTF-8 text: characters beyond the basic plane count two.
int32_t utf16Length(const std::string& text) {
    int32_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = characterLength(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

int32_t characterCount(const std::string& text) {
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); i += characterLength(static_cast<unsigned char>(text[i]))) {
        ++count;
    }
    return count;
}

// Works from the back: for é (C3 A9) it drops A9, a continuation byte, then C3, and stops.
void removeLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            break;  // reached the lead byte
        }
    }
}

}  // namespace

void InputField::SetText(std::string text) {
    // Unchanged text raises no event, so a listener may set the same text again without looping.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::ShowText() {
    if (Text* label = textComponent_.Get()) {
        label->SetText(text_);
    }
    if (Graphic* placeholder = placeholder_.Get()) {
        placeholder->SetEnabled(text_.empty());
    }
}

bool InputField::AcceptsByContentType(const std::string& c) const {
    const bool digit = c.size() == 1 && c[0] >= '0' && c[0] <= '9';
    switch (contentType_) {
        case ContentType::IntegerNumber:
            return digit || (c == "-" && text_.empty());
        case ContentType::DecimalNumber:
            return digit || (c == "-" && text_.empty()) || (c == "." && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z')));
        case ContentType::Standard:
            return c != "\n" && c != "\r" && c != "\t";
    }
    return false;
}

void InputField::Append(const std::string& typed) {
    std::string text = text_;
    for (size_t i = 0; i < typed.size();) {
        const size_t length = std::min(characterLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string c = typed.substr(i, length);
        i += length;
        if (!AcceptsByContentType(c)) {
            continue;
        }
        if (onValidateInput) {
            c = onValidateInput(text, characterCount(text), c);
            if (c.empty()) {
                continue;
            }
        }
        // Only the character that does not fit is skipped: with limit 3 and "ab" entered, an emoji
        // of 2 units is refused but a following c still fits.
        if (characterLimit_ > 0 && utf16Length(text) + utf16Length(c) > characterLimit_) {
            continue;
        }
        text += c;
    }
    SetText(std::move(text));
}

void InputField::OnSelect() {
    focused_ = IsInteractable();
}

void InputField::ActivateInputField() {
    if (EventSystem* events = EventSystem::current()) {
        events->SetSelectedGameObject(gameObject());
    }
    OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a listener that ends the edit again returns at the check above.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnUpdateSelected() {
    const Input* input = Input::Of(engine());
    if (!focused_ || !input) {
        return;
    }
    if (input->getKeyDown(Key::Backspace) && !text_.empty()) {
        std::string text = text_;
        removeLastCharacter(text);
        SetText(std::move(text));
    }
    if (!input->inputString().empty()) {
        Append(input->inputString());
    }
    // Comes last so that characters typed in the same frame are part of the reported text.
    if (input->getKeyDown(Key::Return)) {
        DeactivateInputField();
    }
}

}  // namespace platform
