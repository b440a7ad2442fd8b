/*
 * Plain float vectors passed by value, with exact comparison and simple arithmetic.
 * Two-dimensional values widen into Vector3 with z 0, and xy() drops z again.
 */
#pragma once
// Small value vectors of the object model. Positions are 2D with a z kept for draw sorting.

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Left implicit so that a Vector2 can be passed where a Vector3 is wanted.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    Vector2 xy() const { return {x, y}; }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Compares exactly, member by member; the Transform setters use it to skip values that change
    // nothing.
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

}  // namespace platform
