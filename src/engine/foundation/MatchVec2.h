#pragma once
// A point in world units (cell centres, piece positions). Equality tolerates float noise.

#include <cstddef>

namespace MatchThree {

struct MatchVec2 {
    float x = 0.0f;
    float y = 0.0f;

    MatchVec2() = default;
    MatchVec2(float xx, float yy) : x(xx), y(yy) {}

    float X() const { return x; }
    float Y() const { return y; }

    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }
    void set(const MatchVec2& v) { set(v.x, v.y); }
    void add(const MatchVec2& v) {
        x += v.x;
        y += v.y;
    }
    void subtract(const MatchVec2& v) {
        x -= v.x;
        y -= v.y;
    }
    void negate() {
        x = -x;
        y = -y;
    }
    void scale(float scalar) {
        x *= scalar;
        y *= scalar;
    }

    float distance(const MatchVec2& v) const;
    bool Equals(const MatchVec2& other) const { return *this == other; }
    std::size_t GetHashCode() const;

    // Both components differ by less than 1e-5.
    friend bool operator==(const MatchVec2& a, const MatchVec2& b);
    friend bool operator!=(const MatchVec2& a, const MatchVec2& b) { return !(a == b); }
    friend MatchVec2 operator+(const MatchVec2& a, const MatchVec2& b) { return {a.x + b.x, a.y + b.y}; }
    friend MatchVec2 operator-(const MatchVec2& a, const MatchVec2& b) { return {a.x - b.x, a.y - b.y}; }
    friend MatchVec2 operator*(const MatchVec2& a, float s) { return {a.x * s, a.y * s}; }
    friend MatchVec2 operator*(float s, const MatchVec2& a) { return {a.x * s, a.y * s}; }
    // No guard against a zero divisor: the result follows float arithmetic.
    friend MatchVec2 operator/(const MatchVec2& a, float s) { return {a.x / s, a.y / s}; }
};

}  // namespace MatchThree
