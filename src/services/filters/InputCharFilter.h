#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class InputField;
}

// Guards an input field while the player types: refuses characters of the fixed tables, a second
// space in a row, and input past a weighted length (ASCII counts 1, anything else 2).
class InputCharFilter : public platform::Component {
public:
    static const std::array<char16_t, 41> InvalidFilePathNameChars;
    // Kept with the others; no check uses it.
    static const std::array<char16_t, 27> InvalidCustomChars;
    static const std::array<char16_t, 71> InvalidCustomCharsV2;

    // The guarded field; when left empty, the input field on the same object.
    platform::ObjectRef<platform::InputField> inputField;
    // 0 or less: no limit.
    std::int32_t characterLimit = -1;

    // The character to insert, or an empty text to refuse it (the field's per-character hook).
    std::string OnValidateInput(const std::string& text, std::int32_t charIndex, const std::string& addedChar) const;
    static bool IsValidChar(char16_t addedChar);
    static std::int32_t GetUTF8CodingCharacterCount(const std::string& text);
    bool CheckLengthLimit(const std::string& text) const;

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
};
