#pragma once
// Masked number holders of the limits, scores, step counters and remaining time. The held value
// is stored masked so it does not sit in memory as it reads; every user treats a holder as the
// plain number. Masks come from a source of the holders' own, never from the engine's random
// streams, so masking never changes a game's random sequence.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Zeph {

// A fresh mask per call, from a per-thread generator of the holders' own.
uint32_t drawNumberMask();

class SafeInt {
public:
    SafeInt(int32_t value = 0) { SetValue(value); }

    int32_t GetValue() const { return static_cast<int32_t>(stored ^ mask); }
    int32_t Value() const { return GetValue(); }
    void SetValue(int32_t value) {
        mask = drawNumberMask();
        stored = static_cast<uint32_t>(value) ^ mask;
    }
    operator int32_t() const { return GetValue(); }

    SafeInt& operator+=(int32_t v) {
        SetValue(GetValue() + v);
        return *this;
    }
    SafeInt& operator-=(int32_t v) {
        SetValue(GetValue() - v);
        return *this;
    }

    bool Equals(const SafeInt& other) const { return *this == other; }
    std::size_t GetHashCode() const { return std::hash<int32_t>{}(GetValue()); }

    friend SafeInt operator+(const SafeInt& a, const SafeInt& b) { return SafeInt(a.GetValue() + b.GetValue()); }
    friend SafeInt operator+(const SafeInt& a, int32_t b) { return SafeInt(a.GetValue() + b); }
    friend SafeInt operator+(int32_t a, const SafeInt& b) { return SafeInt(a + b.GetValue()); }
    friend SafeInt operator-(const SafeInt& a, const SafeInt& b) { return SafeInt(a.GetValue() - b.GetValue()); }
    friend SafeInt operator-(const SafeInt& a, int32_t b) { return SafeInt(a.GetValue() - b); }
    friend SafeInt operator-(int32_t a, const SafeInt& b) { return SafeInt(a - b.GetValue()); }
    friend bool operator==(const SafeInt& a, const SafeInt& b) { return a.GetValue() == b.GetValue(); }
    friend bool operator==(const SafeInt& a, int32_t b) { return a.GetValue() == b; }

private:
    uint32_t stored = 0;
    uint32_t mask = 0;
};

class SafeFloat {
public:
    SafeFloat(float value = 0.0f) { SetValue(value); }

    float GetValue() const { return std::bit_cast<float>(stored ^ mask); }
    float Value() const { return GetValue(); }
    void SetValue(float value) {
        mask = drawNumberMask();
        stored = std::bit_cast<uint32_t>(value) ^ mask;
    }
    operator float() const { return GetValue(); }

    SafeFloat& operator+=(float v) {
        SetValue(GetValue() + v);
        return *this;
    }
    SafeFloat& operator-=(float v) {
        SetValue(GetValue() - v);
        return *this;
    }

    bool Equals(const SafeFloat& other) const { return *this == other; }
    std::size_t GetHashCode() const { return std::hash<float>{}(GetValue()); }

    friend SafeFloat operator+(const SafeFloat& a, const SafeFloat& b) { return SafeFloat(a.GetValue() + b.GetValue()); }
    friend SafeFloat operator+(const SafeFloat& a, float b) { return SafeFloat(a.GetValue() + b); }
    friend SafeFloat operator+(float a, const SafeFloat& b) { return SafeFloat(a + b.GetValue()); }
    friend SafeFloat operator-(const SafeFloat& a, const SafeFloat& b) { return SafeFloat(a.GetValue() - b.GetValue()); }
    friend SafeFloat operator-(const SafeFloat& a, float b) { return SafeFloat(a.GetValue() - b); }
    friend SafeFloat operator-(float a, const SafeFloat& b) { return SafeFloat(a - b.GetValue()); }
    // Equal when the values differ by less than 1e-5.
    friend bool operator==(const SafeFloat& a, const SafeFloat& b) { return nearlyEqual(a.GetValue(), b.GetValue()); }
    friend bool operator==(const SafeFloat& a, float b) { return nearlyEqual(a.GetValue(), b); }

private:
    static bool nearlyEqual(float a, float b) {
        const float d = a - b;
        return d < 0.00001f && d > -0.00001f;
    }

    uint32_t stored = 0;
    uint32_t mask = 0;
};

}  // namespace Zeph

template <>
struct std::hash<Zeph::SafeInt> {
    std::size_t operator()(const Zeph::SafeInt& v) const noexcept { return v.GetHashCode(); }
};

template <>
struct std::hash<Zeph::SafeFloat> {
    std::size_t operator()(const Zeph::SafeFloat& v) const noexcept { return v.GetHashCode(); }
};
