/*
 * Reveals text by changing the alpha of glyph quads after the base class has laid them out.
 * PrepareReveal turns the current settings into a Reveal, and Apply writes its alphas to one quad.
 * PopulateMesh does this for a full build and remembers the reveal in kept_; RecolorMesh compares
 * kept_ with the new reveal and touches only the quads that can differ. kept_ must therefore
 * describe the alphas now in the kept mesh.
 */
#include "ui/text/TypewriterText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneFields.h"

namespace {

constexpr float kEpsilon = 1e-5f;

// Cuts an alpha down to a whole step of 1/255, so 0.5 becomes 127/255. Differences lost in this
// rounding then compare as equal in Apply and cause no recolouring.
float AlphaByte(float alpha) { return static_cast<float>(static_cast<int32_t>(alpha * 255.0f)) / 255.0f; }

}  // namespace

void TypewriterText::PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) {
    Text::PopulateMesh(mesh, rect);
    Reveal reveal;  // as laid out
    if (isActiveAndEnabled()) {
        auto& quads = mesh.quads();
        reveal = PrepareReveal(quads.size());
        if (reveal.kind == Reveal::Kind::Hidden) mesh.clear();
        if (reveal.kind == Reveal::Kind::Alphas)
            for (size_t i = 0; i < quads.size(); ++i) reveal.Apply(quads[i], i);
    }
    if (IsKeptMesh(mesh)) kept_ = reveal;
}

std::optional<platform::Graphic::QuadRange> TypewriterText::RecolorMesh(platform::UIMesh& mesh) {
    // Only alphas set over the laid-out glyphs can be set again; dropping or restoring glyphs
    // takes a build.
    auto& quads = mesh.quads();
    // An empty optional tells the caller that recolouring cannot do the job, whereas an empty
    // range means that no quad changed.
    if (!isActiveAndEnabled() || kept_.kind != Reveal::Kind::Alphas) return std::nullopt;
    const Reveal now = PrepareReveal(quads.size());
    if (now.kind != Reveal::Kind::Alphas) return std::nullopt;
    // Outside the quads that either reveal was revealing, both give the same alphas.
    const QuadRange was = kept_.Revealing(quads.size()), is = now.Revealing(quads.size());
    QuadRange changed{quads.size(), 0};
    // Covers both reveals and everything between them. Going from 3 to 6 visible characters out of
    // 10, the ranges are 3 to 4 and 6 to 7; quads 3, 4 and 5 change, and the result is the range
    // from 3 up to but not including 6.
    for (size_t i = std::min(was.begin, is.begin), end = std::max(was.end, is.end); i < end; ++i) {
        if (!now.Apply(quads[i], i)) continue;
        changed.begin = std::min(changed.begin, i);
        changed.end = i + 1;
    }
    kept_ = now;
    return changed.empty() ? QuadRange{} : changed;
}

TypewriterText::Reveal TypewriterText::PrepareReveal(size_t quads) {
    Reveal reveal;
    reveal.oneByOne = displayType_ == DisplyaType::OneByOne;
    if (reveal.oneByOne) {
        // The limited value is written back to the member, so a count of 50 on a mesh of 12 quads
        // becomes 12.
        visibleCharacterCount_ = reveal.count = std::clamp(visibleCharacterCount_, 0, static_cast<int32_t>(quads));
        reveal.shown = AlphaByte(color().a);
        reveal.kind = Reveal::Kind::Alphas;
        return reveal;
    }
    headCharSmoothIndex_ = std::max(headCharSmoothIndex_, 0.0f);
    if (headCharSmoothIndex_ < kEpsilon) {
        reveal.kind = Reveal::Kind::Hidden;
        return reveal;
    }
    fadeCharLength_ = std::max(fadeCharLength_, 0.0f);
    // Edge units: quad i has its left edge at 2i and its right edge at 2i + 1.
    const float h = headCharSmoothIndex_;
    // While the index crosses one character, the head moves from that quad's left edge to its
    // right edge, then skips to the next quad. An index of 12.5 gives 2 * 12 + 0.5 = 24.5, and
    // with a fade length of 10 the tail is 4.5.
    reveal.head = std::clamp(2.0f * std::floor(h) + (h - std::floor(h)), 0.0f, 2.0f * h + 1.0f);
    reveal.tail = std::clamp(reveal.head - 2.0f * fadeCharLength_, 0.0f, reveal.head);
    // Apply divides by head - tail, so a fade without width must not get there; the glyphs then
    // stay as laid out.
    if (std::abs(reveal.head - reveal.tail) >= kEpsilon && quads > 0) reveal.kind = Reveal::Kind::Alphas;
    return reveal;
}

platform::Graphic::QuadRange TypewriterText::Reveal::Revealing(size_t quads) const {
    if (oneByOne) {
        const auto first = static_cast<size_t>(count);
        return {std::min(first, quads), std::min(first + 1, quads)};
    }
    // Edges up to the tail are opaque and edges from the head on are clear.
    const auto quadAt = [quads](float edge) { return std::min(quads, static_cast<size_t>(std::max(edge, 0.0f) / 2.0f)); };
    // Starts one quad early to be sure of covering the tail. With head 24.5, tail 4.5 and at least
    // 13 quads, the range runs from 1 up to but not including 13.
    return {quadAt(tail - 2.0f), std::min(quads, quadAt(head) + 1)};
}

bool TypewriterText::Reveal::Apply(platform::UIQuad& quad, size_t index) const {
    float left = 0.0f, right = 0.0f;
    if (oneByOne) {
        left = right = static_cast<int32_t>(index) < count ? shown : 0.0f;
    } else {
        const auto alphaAt = [this](float edge) { return AlphaByte(1.0f - std::clamp((edge - tail) / (head - tail), 0.0f, 1.0f)); };
        // With head 24.5 and tail 4.5, the left edge of quad 6 is at 12, so its alpha is 1 - 7.5 /
        // 20 = 0.625, stored as 159/255. The right edge at 13 comes out slightly lower, which
        // makes the fade run smoothly inside the glyph.
        left = alphaAt(2.0f * static_cast<float>(index));
        right = alphaAt(2.0f * static_cast<float>(index) + 1.0f);
    }
    auto& corners = quad.corners;  // TL, TR, BR, BL
    // Exact comparison works because both sides come from the same rounding; returning false keeps
    // the quad out of the changed range.
    if (corners[0].color.a == left && corners[3].color.a == left && corners[1].color.a == right && corners[2].color.a == right)
        return false;
    corners[0].color.a = corners[3].color.a = left;
    corners[1].color.a = corners[2].color.a = right;
    return true;
}

void TypewriterText::ReadFields(const nlohmann::json& fields) {
    Text::ReadFields(fields);
    // Limits the number to the two modes, so 7 is read as 1. A Typewriter on the same object
    // replaces this mode with its own in Awake.
    displayType_ = static_cast<DisplyaType>(
        std::clamp(platform::readSceneField(fields, "displayType", static_cast<int32_t>(displayType_)), 0, 1));
}
