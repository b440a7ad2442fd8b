#pragma once

#include <memory>

#include "platform/render/Geometry.h"

// Setters that report whether they changed the value.
struct SetPropertyUtilityExt {
    // Exact comparison of the four components.
    static bool SetColor(platform::Color& current, platform::Color value) {
        if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a) return false;
        current = value;
        return true;
    }

    // References are equal when they name the same object (or both none).
    template <typename T>
    static bool SetClass(std::shared_ptr<T>& current, std::shared_ptr<T> value) {
        if (current == value) return false;
        current = std::move(value);
        return true;
    }
};
