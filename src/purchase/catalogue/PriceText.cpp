/*
 * Rounds and groups a price on its decimal digits as text, so no multiplication by 100 can shift a
 * value across a half.
 */
#include "purchase/catalogue/PriceText.h"

#include <cmath>

#include <fmt/format.h>

namespace brivane::common::iap {

std::string PriceText::Amount(double value) {
    // Infinity and NaN have no decimal point to search for below.
    if (!std::isfinite(value)) return "0.00";
    const bool negative = std::signbit(value) && value != 0.0;
    // Sixty decimals hold every double below 2^53 exactly enough to see a true half.
    std::string digits = fmt::format("{:.60f}", std::fabs(value));
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string cents = digits.substr(point + 1, 2);
    // The third decimal alone decides, as whatever follows a 5 can only lift the value above the
    // half.
    const bool roundUp = digits[point + 3] >= '5';
    if (roundUp) {
        // The carry runs through whole and cents together: 9.999 gives "999", turns into "000",
        // gets a leading 1 and splits into "10" and "00".
        std::string number = whole + cents;
        int i = static_cast<int>(number.size()) - 1;
        for (; i >= 0; --i) {
            if (number[static_cast<std::size_t>(i)] == '9') {
                number[static_cast<std::size_t>(i)] = '0';
            } else {
                ++number[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) number.insert(number.begin(), '1');
        whole = number.substr(0, number.size() - 2);
        cents = number.substr(number.size() - 2);
    }
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    // Keeps -0.001 from showing as "-0.00".
    const bool zero = whole == "0" && cents == "00";
    return (negative && !zero ? "-" : "") + grouped + "." + cents;
}

}  // namespace brivane::common::iap
