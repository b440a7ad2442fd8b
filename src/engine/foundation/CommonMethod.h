#pragma once
// Small generic helpers without state.

#include <utility>

namespace Zeph {

class CommonMethod {
public:
    template <typename T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
};

}  // namespace Zeph
