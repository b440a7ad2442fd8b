#pragma once
// Display prices: "<tag> <amount>" with two decimals and group separators ("CNY 1,234.50").
// The amount is rounded from the exact value of the number, halves away from zero, so 0.125
// shows as "0.13" and 1.005 (stored just below) as "1.00".

#include <string>

namespace brivane::common::iap {

class PriceText {
public:
    static std::string Amount(double value);
    static std::string Format(const std::string& tag, double value) { return tag + " " + Amount(value); }
};

}  // namespace brivane::common::iap
