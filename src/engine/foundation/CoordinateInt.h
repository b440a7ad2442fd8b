#pragma once
// A board cell (column from the left, row from the bottom), also used as a direction or offset.
// (-1, -1) stands for no cell.

#include <cstdint>
#include <functional>

namespace MatchThree {

struct CoordinateInt {
    int32_t column = 0;
    int32_t row = 0;

    CoordinateInt() = default;
    CoordinateInt(int32_t _column, int32_t _row) : column(_column), row(_row) {}

    bool equal(int32_t _column, int32_t _row) const { return column == _column && row == _row; }
    bool equal(const CoordinateInt& other) const { return equal(other.column, other.row); }

    friend bool operator==(const CoordinateInt& a, const CoordinateInt& b) { return a.equal(b); }
};

}  // namespace MatchThree

template <>
struct std::hash<MatchThree::CoordinateInt> {
    std::size_t operator()(const MatchThree::CoordinateInt& c) const noexcept {
        return std::hash<int64_t>{}((static_cast<int64_t>(c.column) << 32) ^ static_cast<uint32_t>(c.row));
    }
};
