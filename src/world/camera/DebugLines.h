#pragma once
// Debug lines in world space: each line asked for is drawn once, in the next picture made, as a
// thin band of its colour, and then forgotten (ask again every frame to keep it). The town camera
// draws its boxes with it.

#include "platform/render/components/RendererComponent.h"

#include <vector>

class DebugLines final : public platform::RendererComponent {
public:
    struct Line {
        platform::Vector2 from;
        platform::Vector2 to;
        platform::Color color;
        float width = 0.0f;  // world units
    };

    // At most this many lines wait for a frame; further ones are dropped until it is drawn.
    static constexpr std::size_t kMaxLines = 4096;

    void Add(platform::Vector2 from, platform::Vector2 to, platform::Color color, float width);
    const std::vector<Line>& pending() const { return lines_; }

    platform::Rect bounds() const override;
    void Submit(platform::Renderer& renderer, const platform::DrawSorting& sorting) override;

private:
    std::vector<Line> lines_;
};
