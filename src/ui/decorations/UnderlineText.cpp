/*
 * Adds an underline to a label's mesh as one extra quad. PopulateMesh lets the base label build
 * its glyphs first, because DueTextString measures those quads to place the line. Text on several
 * lines still gets one underline, below the lowest glyph.
 */
#include "ui/decorations/UnderlineText.h"

#include <algorithm>

#include "platform/core/SceneFields.h"

void UnderlineText::PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) {
    Text::PopulateMesh(mesh, rect);
    DueTextString(mesh, rect);
}

// Meant to run once per mesh: a second call would count the first underline as part of the text.
void UnderlineText::DueTextString(platform::UIMesh& mesh, const platform::Rect& rect) {
    auto& quads = mesh.quads();
    if (quads.empty()) return;
    platform::Vector2 low = quads.front().corners[0].position, high = low;
    for (const auto& quad : quads)
        for (const auto& corner : quad.corners) {
            low = {std::min(low.x, corner.position.x), std::min(low.y, corner.position.y)};
            high = {std::max(high.x, corner.position.x), std::max(high.y, corner.position.y)};
        }
    if (low.x == 0.0f || high.x == 0.0f || high.x - low.x == 0.0f) return;
    const auto size = static_cast<float>(fontSize());
    // With font size 20 and a distance of 0.2, the bottom edge lies 4 below the lowest vertex and
    // the top edge 1 below it. The line is 3 thick and reaches 5 past the text on either side.
    const float bottom = low.y - UnderLineDistance * size;
    const float top = bottom + 0.15f * size;
    const float left = low.x - 0.25f * size;
    const float right = high.x + 0.25f * size;
    // The underscore's own glyph gives the texture and its coordinates.
    const platform::GeneratedText underscore = platform::TextGenerator().Populate("_", GenerationSettings(), rect);
    platform::UIQuad line;
    // The whole glyph quad is copied, and only positions and colours are replaced below, so its
    // texture coordinates stretch over the full line.
    if (!underscore.quads.empty()) line = underscore.quads.front();
    const platform::Color colour = color();
    const platform::Vector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};  // TL, TR, BR, BL
    // The order must match the corners of a glyph quad, or the texture would be twisted across the
    // line.
    for (int i = 0; i < 4; ++i) {
        line.corners[i].position = corners[i];
        line.corners[i].color = colour;
    }
    // The text block's line images stay alive with the label's layout; the underscore's with the quad.
    quads.push_back(std::move(line));
}

void UnderlineText::ReadFields(const nlohmann::json& fields) {
    Text::ReadFields(fields);
    UnderLineDistance = platform::readSceneField(fields, "UnderLineDistance", UnderLineDistance);
}
