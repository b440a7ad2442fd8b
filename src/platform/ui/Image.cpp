/*
 * Builds the quads of a UI image from its shown sprite, colour and rectangle. PopulateMesh clears
 * the mesh, then adds one rectangle, nine slices or a filled part depending on the type; radial
 * fills pass from AddFilled to AddRadial. These paths share SpriteUv for the texture area and
 * prefer the override sprite while one is set. A sprite name read from fields waits in
 * pendingSpriteName_ until Awake looks it up through the render system.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

// Maps a point of the rectangle to texture coordinates. The vertical axis flips: y grows upwards
// in the rectangle, while min is the top of the texture area, so the rectangle's bottom edge
// yields max.y. A side without length uses fraction 0 instead of dividing by zero.
Vector2 Image::UvArea::at(const Rect& rect, Vector2 p) const {
    const float tx = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float ty = rect.height > 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {min.x + (max.x - min.x) * tx, max.y + (min.y - max.y) * ty};
}

void Image::SetFillAmount(float amount) {
    ChangeMeshSetting(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

void Image::SetNativeSize() {
    if (const auto& shown = overrideSprite()) {
        const Rect& r = shown->textureRect();
        // This sets the size delta, which equals the final size only where the anchors coincide;
        // with anchors apart the parent's stretch is added on top.
        rectTransform().SetSizeDelta({r.width, r.height});
    }
}

void Image::Awake() {
    if (!pendingSpriteName_.empty()) {
        if (RenderSystem* render = RenderSystem::Of(engine())) {
            SetSprite(render->FindSprite(pendingSpriteName_));
        }
        pendingSpriteName_.clear();
    }
}

Image::UvArea Image::SpriteUv() const {
    const auto& shown = overrideSprite();
    if (!shown || !shown->texture()) {
        // Without a texture there is no size to divide by, so the whole unit area stands in.
        return {{0.0f, 0.0f}, {1.0f, 1.0f}};
    }
    const Rect& r = shown->textureRect();
    const auto w = static_cast<float>(shown->texture()->width());
    const auto h = static_cast<float>(shown->texture()->height());
    // Pixels become fractions of the texture: a 32 by 32 area at (64, 0) in a 128 by 64 texture
    // gives (0.5, 0) to (0.75, 0.5).
    return {{r.x / w, r.y / h}, {r.xMax() / w, r.yMax() / h}};
}

void Image::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    mesh.clear();
    const auto& shown = overrideSprite();
    const std::shared_ptr<const Texture> texture = shown ? shown->texture() : nullptr;
    switch (type_) {
        case Type::Sliced:
            AddSliced(mesh, rect);
            break;
        case Type::Filled:
            AddFilled(mesh, rect);
            break;
        case Type::Simple: {
            const UvArea uv = SpriteUv();
            mesh.addRect(texture, rect, uv.min, uv.max, color());
            break;
        }
    }
}

void Image::AddSliced(UIMesh& mesh, const Rect& rect) const {
    const auto& shown = overrideSprite();
    const UvArea uv = SpriteUv();
    if (!shown) {
        mesh.addRect(nullptr, rect, uv.min, uv.max, color());
        return;
    }
    const Rect& source = shown->textureRect();
    // Borders shrink together when the rectangle is smaller than they are.
    const float fitX = std::min(1.0f, rect.width / std::max(1e-6f, border_.left + border_.right));
    const float fitY = std::min(1.0f, rect.height / std::max(1e-6f, border_.bottom + border_.top));
    // Column edges from left to right. With side borders of 20 each and a rectangle 30 wide, fitX
    // is 0.75, so the edges lie 0, 15, 15 and 30 from the left: the borders meet and never cross.
    const float xs[4] = {rect.x, rect.x + border_.left * fitX, rect.xMax() - border_.right * fitX, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + border_.bottom * fitY, rect.yMax() - border_.top * fitY, rect.yMax()};
    const float du = (uv.max.x - uv.min.x) / source.width;
    const float dv = (uv.max.y - uv.min.y) / source.height;
    // The borders are not shrunk here, so a small rectangle squeezes the whole border art instead
    // of cropping it.
    const float us[4] = {uv.min.x, uv.min.x + border_.left * du, uv.max.x - border_.right * du, uv.max.x};
    // Listed from bottom to top to match ys, so the values fall from max.y to min.y, and a piece's
    // top is at row + 1.
    const float vs[4] = {uv.max.y, uv.max.y - border_.bottom * dv, uv.min.y + border_.top * dv, uv.min.y};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter_) {
                continue;
            }
            const Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            mesh.addRect(shown->texture(), piece, {us[column], vs[row + 1]}, {us[column + 1], vs[row]}, color());
        }
    }
}

void Image::AddFilled(UIMesh& mesh, const Rect& rect) const {
    const auto& art = overrideSprite();
    // The mesh was already cleared, so a zero amount draws nothing.
    if (fillAmount_ <= 0.0f) {
        return;
    }
    if (fillMethod_ == FillMethod::Radial360) {
        AddRadial(mesh, rect);
        return;
    }
    Rect shown = rect;
    if (fillMethod_ == FillMethod::Horizontal) {
        shown.width = rect.width * fillAmount_;
        // Origin 1 keeps the far edge fixed. For x 0, width 200 and amount 0.25, the shown part is
        // 50 wide and starts at 150.
        if (fillOrigin_ == 1) {
            shown.x = rect.xMax() - shown.width;
        }
    } else {
        shown.height = rect.height * fillAmount_;
        if (fillOrigin_ == 1) {
            shown.y = rect.yMax() - shown.height;
        }
    }
    const UvArea uv = SpriteUv();
    // Coordinates are taken against the full rectangle, so the fill crops the art rather than
    // squeezing it.
    const Vector2 topLeft = uv.at(rect, {shown.x, shown.yMax()});
    const Vector2 bottomRight = uv.at(rect, {shown.xMax(), shown.y});
    mesh.addRect(art ? art->texture() : nullptr, shown, topLeft, bottomRight, color());
}

void Image::AddRadial(UIMesh& mesh, const Rect& rect) const {
    const auto& shown = overrideSprite();
    // A fan of triangles (as quads with a repeated corner) from the centre, starting at the top.
    const UvArea uv = SpriteUv();
    const Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    // Angles grow counter-clockwise with y upwards, so the clockwise fill needs the negative sign.
    const float direction = fillOrigin_ == 1 ? 1.0f : -1.0f;
    // Finds where a ray from the centre meets the rectangle's edge, with turn as a fraction of a
    // full circle from the top. The ray is scaled until the larger of its two offsets, each
    // relative to the half side, reaches 1. In a 200 by 100 rectangle turn 0 gives a scale of 50,
    // the middle of the top edge.
    const auto edgePoint = [&](float turn) {
        const float angle = std::numbers::pi_v<float> * 0.5f + direction * turn * 2.0f * std::numbers::pi_v<float>;
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float scale = 1.0f / std::max(std::fabs(dx) * 2.0f / std::max(rect.width, 1e-6f),
                                             std::fabs(dy) * 2.0f / std::max(rect.height, 1e-6f));
        return Vector2{centre.x + dx * scale, centre.y + dy * scale};
    };
    const auto vertex = [&](Vector2 p) { return UIVertex{p, color(), uv.at(rect, p)}; };
    // Even steps, plus the rectangle's corners so that no corner is cut off.
    constexpr int32_t Steps = 64;
    std::vector<float> turns;
    // The step count follows the amount, so slices stay about equally fine: 0.5 gives 32 steps. At
    // least one is kept because the count is a divisor below.
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(Steps * fillAmount_)));
    for (int32_t i = 0; i <= steps; ++i) {
        turns.push_back(fillAmount_ * static_cast<float>(i) / static_cast<float>(steps));
    }
    for (const Vector2 corner : {Vector2{1, 1}, Vector2{1, -1}, Vector2{-1, -1}, Vector2{-1, 1}}) {
        const float angle = std::atan2(corner.y * rect.height, corner.x * rect.width);
        // The inverse of the angle formula in edgePoint. The top-right corner of a square lies at
        // 45 degrees, which is turn 0.125 clockwise; counter-clockwise it comes out as -0.125, and
        // the floor step wraps it to 0.875.
        float turn = (angle - std::numbers::pi_v<float> * 0.5f) / (direction * 2.0f * std::numbers::pi_v<float>);
        turn -= std::floor(turn);
        if (turn < fillAmount_) {
            turns.push_back(turn);
        }
    }
    // Each triangle joins neighbouring turns, so the corners must be sorted in among the even
    // steps. A corner that coincides with a step only adds a triangle without area.
    std::sort(turns.begin(), turns.end());
    for (size_t i = 0; i + 1 < turns.size(); ++i) {
        UIQuad quad;
        quad.texture = shown ? shown->texture() : nullptr;
        quad.corners[0] = vertex(centre);
        quad.corners[1] = vertex(edgePoint(turns[i]));
        quad.corners[2] = vertex(edgePoint(turns[i + 1]));
        quad.corners[3] = quad.corners[2];
        mesh.quads().push_back(quad);
    }
}

// Absent fields keep their current values. The sprite is only remembered by name here; Awake
// resolves it.
void Image::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    pendingSpriteName_ = readField(fields, "sprite", pendingSpriteName_);
    if (fields.contains("type")) {
        const std::string type = fields.at("type").get<std::string>();
        // Any other name falls back to Simple, as an unknown fill method below falls back to
        // Horizontal.
        type_ = type == "Sliced" ? Type::Sliced : type == "Filled" ? Type::Filled : Type::Simple;
    }
    if (fields.contains("border")) {
        const auto& b = fields.at("border");
        // The order is left, bottom, right, top, and at() throws when the array has fewer than
        // four entries.
        border_ = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
    }
    if (fields.contains("fillMethod")) {
        const std::string method = fields.at("fillMethod").get<std::string>();
        fillMethod_ = method == "Vertical" ? FillMethod::Vertical
                      : method == "Radial360" ? FillMethod::Radial360 : FillMethod::Horizontal;
    }
    fillOrigin_ = readField(fields, "fillOrigin", fillOrigin_);
    // Uses the setter so that the value is clamped to 0 to 1.
    SetFillAmount(readField(fields, "fillAmount", fillAmount_));
    fillCenter_ = readField(fields, "fillCenter", fillCenter_);
}

}  // namespace platform
