#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/UIAction.h"

#include <functional>
#include <string>
#include "platform/ui/Text.h"

namespace platform {


// A one-line text entry. A click selects it; while selected it takes the frame's typed text,
// Backspace removes the last character and Return ends the edit. Every typed character goes
// through the content type and then the validation hook, which may replace it or refuse it.
// The character limit counts UTF-16 units, as the game's texts are measured.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler,
                   public IUpdateSelectedHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    // (text so far, insert position in characters, the added character) -> the character to
    // insert, or an empty text to refuse it.
    using OnValidateInput = std::function<std::string(const std::string&, int32_t, const std::string&)>;

    UIAction<const std::string&> onValueChanged;
    UIAction<const std::string&> onEndEdit;
    OnValidateInput onValidateInput;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int32_t characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int32_t limit) { characterLimit_ = limit; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type) { contentType_ = type; }
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);
    bool isFocused() const { return focused_; }

    // Adds text as if typed (each character validated).
    void Append(const std::string& typed);
    // Takes the typed text from the next frame on, as a click does.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override { DeactivateInputField(); }
    void OnUpdateSelected() override;

private:
    bool AcceptsByContentType(const std::string& c) const;
    void ShowText();

    std::string text_;
    int32_t characterLimit_ = 0;  // 0: no limit
    ContentType contentType_ = ContentType::Standard;
    ObjectRef<Text> textComponent_;
    ObjectRef<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace platform
