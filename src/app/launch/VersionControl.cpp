/*
 * Orders dotted version texts without converting their parts to integers. CompareVersion splits
 * both texts and lets the first differing pair of parts decide; only the sign of the result has
 * meaning, since it may be a difference of lengths.
 */
#include "app/launch/VersionControl.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// views point into the given text, which must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

int32_t CompareIgnoringCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;  // callers compare parts of equal length only
}

bool IsNumber(std::string_view part) {
    if (part.empty()) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

// Zero becomes an empty view, so "0" and "000" compare equal.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Number parts compare by value ("010" after "9"), others by length, then as texts ignoring case.
int32_t CompareParts(std::string_view a, std::string_view b) {
    if (IsNumber(a) && IsNumber(b)) {
        a = WithoutLeadingZeros(a);
        b = WithoutLeadingZeros(b);
    }
    // Without leading zeros the longer number is the larger one, so digit strings of any length
    // compare without overflow: "010" becomes "10", and against "9" the result is 2 - 1 = 1.
    if (a.size() != b.size()) return static_cast<int32_t>(a.size()) - static_cast<int32_t>(b.size());
    return CompareIgnoringCase(a, b);
}

} // namespace

int32_t VersionControl::CompareVersion(std::string_view version1, std::string_view version2) {
    std::vector<std::string_view> first = SplitAtDots(version1);
    std::vector<std::string_view> second = SplitAtDots(version2);
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        if (int32_t order = CompareParts(first[i], second[i]); order != 0) return order;
    }
    // Reached when the shared parts are equal: "1.2" against "1.2.0" gives 2 - 3 = -1.
    return static_cast<int32_t>(first.size()) - static_cast<int32_t>(second.size());
}
