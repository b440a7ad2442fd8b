#pragma once
// Board text for the hint and chooser tests: the pieces a case is about, on a filler that takes
// no part in any move.

#include <cstdint>
#include <string>
#include <vector>

namespace MatchThree::test {

// Rows top first; '-' becomes a filler colour (C to F) laid out so that filler alone never offers
// a move or forms a line, and no filler cell shares a colour with the A and B pieces of a case.
inline std::vector<std::string> withFiller(std::vector<std::string> rows) {
    const auto height = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < height; ++i) {
        const int32_t row = height - 1 - i;
        for (int32_t column = 0; column < static_cast<int32_t>(rows[static_cast<std::size_t>(i)].size()); ++column) {
            char& cell = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)];
            if (cell == '-') cell = "CDEF"[(column + 2 * row) % 4];
        }
    }
    return rows;
}

}  // namespace MatchThree::test
