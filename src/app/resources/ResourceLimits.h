#pragma once
// Caps on what the resource system reads from files it does not control (bundles, patch files,
// signed files, images inside bundles). Each is checked before anything is read or decoded.

#include <cstdint>

struct ResourceLimits {
    // The largest file read whole: a bundle, a loose patch or pack file, a signed file.
    std::uint64_t maxFileBytes = 256ull << 20;
    // The largest width or height of an image inside a bundle, and the largest pixel count.
    std::uint32_t maxImageDimension = 8192;
    std::uint64_t maxImagePixels = 4096ull * 4096ull;

    // The settings of the process; tests and tools may change them.
    static ResourceLimits& Current();
};
