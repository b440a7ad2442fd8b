#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Places a box of the given size so that the pivot (normalised) sits on the position.
Rect placeAtPivot(Vector3 position, Vector2 size, Vector2 pivot) {
    return {position.x - pivot.x * size.x, position.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace

Rect SpriteDraw::worldRect() const {
    if (!sprite) {
        return {};
    }
    const Vector2 area = drawMode == SpriteDrawMode::Tiled ? size : sprite->worldSize();
    return placeAtPivot(position, {area.x * std::fabs(scale.x), area.y * std::fabs(scale.y)}, sprite->pivot());
}

bool DrawList::SortKey::operator<(const SortKey& other) const {
    if (outerLayer != other.outerLayer) return outerLayer < other.outerLayer;
    if (outerOrder != other.outerOrder) return outerOrder < other.outerOrder;
    if (unit != other.unit) return unit < other.unit;
    if (innerLayer != other.innerLayer) return innerLayer < other.innerLayer;
    if (innerOrder != other.innerOrder) return innerOrder < other.innerOrder;
    return sequence < other.sequence;
}

void DrawList::clear() {
    commands_.clear();
    keys_.clear();
    groupFirstSequence_.clear();
}

DrawCommand& DrawList::begin(DrawCommand::Kind kind) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.sequence = commands_.size() - 1;
    return command;
}

void DrawList::finish(DrawCommand& command, const DrawStyle& style) {
    if (style.material) {
        command.color = command.color * style.material->tint();
        command.blend = style.material->blend();
        command.material = style.material->name();
    }
    command.mask = style.mask;
    const DrawSorting& s = command.sorting;
    if (s.group) {
        const uint64_t unit = groupFirstSequence_.try_emplace(s.group->id, command.sequence).first->second;
        keys_.push_back({s.group->sortingLayer, s.group->sortingOrder, unit, s.sortingLayer, s.orderInLayer,
                         command.sequence});
    } else {
        keys_.push_back({s.sortingLayer, s.orderInLayer, command.sequence, s.sortingLayer, s.orderInLayer,
                         command.sequence});
    }
}

Rect DrawList::submit(const SpriteDraw& draw) {
    if (!draw.sprite) {
        return {};
    }
    DrawCommand& command = begin(DrawCommand::Kind::Sprite);
    command.name = draw.sprite->name();
    command.sprite = draw.sprite;
    command.worldRect = draw.worldRect();
    command.position = draw.position;
    command.rotation = draw.rotation;
    command.color = draw.color;
    command.flipX = draw.flipX != (draw.scale.x < 0.0f);
    command.flipY = draw.flipY != (draw.scale.y < 0.0f);
    command.drawMode = draw.drawMode;
    const Vector2 spriteSize = draw.sprite->worldSize();
    command.tileSize = {spriteSize.x * std::fabs(draw.scale.x), spriteSize.y * std::fabs(draw.scale.y)};
    command.sorting = draw.sorting;
    finish(command, draw.style);
    return command.worldRect;
}

void DrawList::submit(const TextDraw& draw) {
    if (!draw.font || draw.text.empty() || !(draw.pixelsPerUnit > 0.0f)) {
        return;
    }
    DrawCommand& command = begin(DrawCommand::Kind::Text);
    command.name = draw.text;
    command.font = draw.font;
    const Vector2 pixels = draw.font->measure(draw.text);
    const Vector2 size{pixels.x / draw.pixelsPerUnit * std::fabs(draw.scale.x),
                    pixels.y / draw.pixelsPerUnit * std::fabs(draw.scale.y)};
    command.worldRect = placeAtPivot(draw.position, size, draw.pivot);
    command.position = draw.position;
    command.color = draw.color;
    command.sorting = draw.sorting;
    finish(command, draw.style);
}

void DrawList::submit(const MeshDraw& draw) {
    if (!draw.mesh || draw.mesh->indices.empty()) {
        return;
    }
    DrawCommand& command = begin(DrawCommand::Kind::Mesh);
    command.name = draw.texture ? draw.texture->name() : "mesh";
    command.texture = draw.texture;
    command.mesh = draw.mesh;
    Vector2 low = draw.mesh->vertices.empty() ? Vector2{} : draw.mesh->vertices.front().position;
    Vector2 high = low;
    for (const MeshVertex& v : draw.mesh->vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    command.worldRect = {low.x, low.y, high.x - low.x, high.y - low.y};
    command.position = Vector3(low);
    command.sorting = draw.sorting;
    finish(command, draw.style);
}

RenderFrame DrawList::sort(std::vector<CameraView> cameras, Vector2 screenSize) const {
    RenderFrame frame;
    DrawList copy = *this;
    copy.takeSorted(frame, std::move(cameras), screenSize);
    return frame;
}

void DrawList::takeSorted(RenderFrame& frame, std::vector<CameraView> cameras, Vector2 screenSize) {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    // Frames mostly repeat the last one's sorting (nothing changed layer, order or group): then its
    // order serves again. Draws that arrive in order (one layer, one order) need no sort either.
    if (keys_ != lastKeys_) {
        lastKeys_ = keys_;
        if (!std::is_sorted(keys_.begin(), keys_.end())) std::sort(keys_.begin(), keys_.end());
        order_.clear();
        for (const SortKey& key : keys_) order_.push_back(key.sequence);
    }

    const auto sees = [&cameras](size_t c, const DrawCommand& command) {
        return cameras[c].seesLayer(command.sorting.layer) && cameras[c].screenOverlay == command.sorting.screenOverlay;
    };
    // Each command goes to the last camera that sees it by a move, to the others by a copy.
    lastViewer_.assign(commands_.size(), -1);
    for (const DrawCommand& command : commands_)
        for (size_t c = cameras.size(); c-- > 0;)
            if (sees(c, command)) {
                lastViewer_[command.sequence] = static_cast<int32_t>(c);
                break;
            }

    frame.screenSize = screenSize;
    frame.commands.clear();
    frame.commands.reserve(commands_.size());
    for (size_t c = 0; c < cameras.size(); ++c) {
        const auto camera = static_cast<int32_t>(c);
        for (const uint64_t sequence : order_) {
            DrawCommand& command = commands_[sequence];
            const int32_t last = lastViewer_[sequence];
            if (last == camera)
                frame.commands.push_back(std::move(command));
            else if (last > camera && sees(c, command))
                frame.commands.push_back(command);
            else
                continue;
            frame.commands.back().camera = camera;
        }
    }
    frame.cameras = std::move(cameras);
    clear();
}

}  // namespace platform
