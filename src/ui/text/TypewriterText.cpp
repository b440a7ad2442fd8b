#include "ui/text/TypewriterText.h"

#include <cmath>

#include "platform/core/SceneFields.h"

namespace {

constexpr float kEpsilon = 1e-5f;

float AlphaByte(float alpha) { return static_cast<float>(static_cast<int32_t>(alpha * 255.0f)) / 255.0f; }

}  // namespace

void TypewriterText::PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) {
    Text::PopulateMesh(mesh, rect);
    if (!isActiveAndEnabled()) return;
    if (displayType_ == DisplyaType::OneByOne)
        HideAfterCount(mesh);
    else
        FadeAtHead(mesh);
}

void TypewriterText::HideAfterCount(platform::UIMesh& mesh) {
    auto& quads = mesh.quads();
    visibleCharacterCount_ = std::clamp(visibleCharacterCount_, 0, static_cast<int32_t>(quads.size()));
    const float shown = AlphaByte(color().a);
    for (size_t i = 0; i < quads.size(); ++i)
        for (auto& corner : quads[i].corners) corner.color.a = static_cast<int32_t>(i) < visibleCharacterCount_ ? shown : 0.0f;
}

void TypewriterText::FadeAtHead(platform::UIMesh& mesh) {
    headCharSmoothIndex_ = std::max(headCharSmoothIndex_, 0.0f);
    if (headCharSmoothIndex_ < kEpsilon) {
        mesh.clear();
        return;
    }
    fadeCharLength_ = std::max(fadeCharLength_, 0.0f);
    // Edge units: quad i has its left edge at 2i and its right edge at 2i + 1.
    const float h = headCharSmoothIndex_;
    const float head = std::clamp(2.0f * std::floor(h) + (h - std::floor(h)), 0.0f, 2.0f * h + 1.0f);
    const float tail = std::clamp(head - 2.0f * fadeCharLength_, 0.0f, head);
    auto& quads = mesh.quads();
    if (std::abs(head - tail) < kEpsilon || quads.empty()) return;
    const auto alphaAt = [&](float edge) { return AlphaByte(1.0f - std::clamp((edge - tail) / (head - tail), 0.0f, 1.0f)); };
    for (size_t i = 0; i < quads.size(); ++i) {
        const float left = 2.0f * static_cast<float>(i);
        const float leftAlpha = alphaAt(left), rightAlpha = alphaAt(left + 1.0f);
        auto& corners = quads[i].corners;  // TL, TR, BR, BL
        corners[0].color.a = corners[3].color.a = leftAlpha;
        corners[1].color.a = corners[2].color.a = rightAlpha;
    }
}

void TypewriterText::ReadFields(const nlohmann::json& fields) {
    Text::ReadFields(fields);
    displayType_ = static_cast<DisplyaType>(
        std::clamp(platform::readSceneField(fields, "displayType", static_cast<int32_t>(displayType_)), 0, 1));
}
