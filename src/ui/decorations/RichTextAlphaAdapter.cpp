/*
 * Rewrites the alpha digits inside a label's colour tags from the label's own colour. LateUpdate
 * passes the text through WithAlpha, which finds each tag with StartsTag and overwrites two
 * characters in place.
 */
#include "ui/decorations/RichTextAlphaAdapter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kTagStart = "<color=#";

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool StartsTag(const std::string& text, size_t at) {
    // The prefix is followed by eight digits and a closing bracket, nine characters more. This
    // length check must come first, since the reads below index the text without checking.
    if (text.size() - at < kTagStart.size() + 9) return false;
    for (size_t i = 0; i < kTagStart.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != kTagStart[i]) return false;
    const size_t digits = at + kTagStart.size();
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.begin() + static_cast<std::ptrdiff_t>(digits + 8), IsHexDigit) &&
           text[digits + 8] == '>';
}

}  // namespace

std::string RichTextAlphaAdapter::WithAlpha(const std::string& text, float alpha) {
    // An alpha of 0.5 gives 127.5, cut to 127, which is written as "7f". Values outside 0..1 end
    // at "00" or "ff".
    const int32_t a = std::clamp(static_cast<int32_t>(alpha * static_cast<float>(ColorMax)), 0, ColorMax);
    constexpr char kHex[] = "0123456789abcdef";
    std::string result = text;
    // Replacing digits never changes the length, so positions stay valid while the search moves
    // on.
    for (size_t at = result.find('<'); at != std::string::npos; at = result.find('<', at + 1)) {
        if (!StartsTag(result, at)) continue;
        const size_t digits = at + kTagStart.size();
        result[digits + 6] = kHex[a / 16];
        result[digits + 7] = kHex[a % 16];
    }
    return result;
}

void RichTextAlphaAdapter::OnEnable() {
    if (!Txt) Txt = GetComponent<platform::Text>();
}

void RichTextAlphaAdapter::LateUpdate() {
    platform::Text* label = Txt.Get();
    if (!label) return;
    std::string adapted = WithAlpha(label->text(), label->color().a);
    // Text that already matches is not set again, which spares the label a needless change every
    // frame.
    if (adapted != label->text()) label->SetText(std::move(adapted));
}
