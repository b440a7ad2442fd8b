/*
 * Decides for each typed character whether the field may insert it. Start installs a hook on the
 * field, and the hook asks OnValidateInput, which tests the character tables, the weighted length
 * and then repeated spaces. An accepted character is returned as it came; an empty string refuses
 * it.
 */
#include "services/filters/InputCharFilter.h"

#include "app/util/Util.h"
#include "platform/ui/controls/InputField.h"
#include "services/filters/TextUnits.h"

#include <algorithm>
#include <nlohmann/json.hpp>

const std::array<char16_t, 41> InputCharFilter::InvalidFilePathNameChars = {
    0x22, 0x3C, 0x3E, 0x7C, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
    0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
    0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x3A, 0x2A, 0x3F, 0x5C, 0x2F};

const std::array<char16_t, 27> InputCharFilter::InvalidCustomChars = {
    0x27, 0x22, 0x7E, 0x60, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x28, 0x29,
    0x2B, 0x3D, 0x3E, 0x3C, 0x7C, 0x7B, 0x7D, 0x2F, 0x5C, 0x3A, 0x3B, 0x2C, 0x3F};

const std::array<char16_t, 71> InputCharFilter::InvalidCustomCharsV2 = {
    0xFF40, 0xFF3B, 0xFF3D, 0x3001, 0xFF1D, 0x2018, 0xFF1B, 0x3002, 0xFF5C, 0xFF1F, 0x300B, 0x300A,
    0xFF1A, 0x201C, 0xFF5B, 0xFF5D, 0xFF09, 0xFF08, 0xFF0A, 0x2026, 0xFF03, 0xFF01, 0xFF5E, 0x2019,
    0x201D, 0x3015, 0x3008, 0x3009, 0x300C, 0x300D, 0x300E, 0x300F, 0x3016, 0x3017, 0x3010, 0x3011,
    0xFF1C, 0xFF1E, 0x0060, 0x007E, 0x0021, 0x0040, 0x0023, 0x005E, 0x0026, 0x002A, 0x005C, 0x0028,
    0x0029, 0x003D, 0x007B, 0x007D, 0x005B, 0x005D, 0x007C, 0x003B, 0x003A, 0x0027, 0x003C, 0x003E,
    0x003F, 0x000A, 0x0009, 0x000D, 0x002D, 0x002F, 0x002B, 0x002C, 0x3000, 0x0024, 0x0025};

// Sees one UTF-16 unit. A character beyond U+FFFF arrives as two surrogates, which neither table
// lists, so it passes.
bool InputCharFilter::IsValidChar(char16_t addedChar) {
    auto listed = [addedChar](const auto& table) {
        return std::find(table.begin(), table.end(), addedChar) != table.end();
    };
    return !listed(InvalidFilePathNameChars) && !listed(InvalidCustomCharsV2);
}

std::int32_t InputCharFilter::GetUTF8CodingCharacterCount(const std::string& text) {
    return Util::GetUTF8CodingCharacterCount(text);
}

// The limit itself is still allowed: with a limit of 10, a weight of 10 passes and 11 does not.
bool InputCharFilter::CheckLengthLimit(const std::string& text) const {
    return characterLimit <= 0 || GetUTF8CodingCharacterCount(text) <= characterLimit;
}

std::string InputCharFilter::OnValidateInput(const std::string& text, std::int32_t charIndex,
                                             const std::string& addedChar) const {
    const std::u16string added = Util::ToUtf16(addedChar);
    // Every unit of the addition must pass; one listed unit refuses the whole. Empty input is
    // refused too, as all_of would accept it.
    if (added.empty() || !std::all_of(added.begin(), added.end(), IsValidChar)) return {};
    // Weight does not depend on position, so appending gives the right total wherever the
    // character goes in. With a limit of 10 and a text of weight 9, an ASCII letter fits but "é",
    // which counts 2, is refused.
    if (characterLimit > 0 && GetUTF8CodingCharacterCount(text + addedChar) > characterLimit) return {};
    // Compares with the character just before the insertion point. At index 0 there is none, and
    // the space is accepted.
    if (addedChar == " " && charIndex >= 1 && textunits::CharacterAt(text, charIndex - 1) == U' ') return {};
    return addedChar;
}

void InputCharFilter::ReadFields(const nlohmann::json& fields) {
    // Only a JSON integer is taken; 10.0 or "10" leaves the limit as it was.
    if (auto limit = fields.find("characterLimit"); limit != fields.end() && limit->is_number_integer())
        characterLimit = limit->get<std::int32_t>();
}

void InputCharFilter::Start() {
    if (!inputField) inputField = GetComponent<platform::InputField>();
    platform::InputField* field = inputField.Get();
    // Without a field there is nothing to guard, and no hook is installed.
    if (!field) return;
    // The field may outlive the filter: a gone filter lets every character through.
    platform::ObjectRef<InputCharFilter> self(this);
    field->onValidateInput = [self](const std::string& text, std::int32_t index, const std::string& added) {
        const InputCharFilter* filter = self.Get();
        return filter ? filter->OnValidateInput(text, index, added) : added;
    };
}
