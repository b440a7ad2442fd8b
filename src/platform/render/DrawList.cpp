#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

namespace {

struct SortKey {
    int32_t outerLayer;
    int32_t outerOrder;
    uint64_t unit;  // group's first submission, or the draw's own
    int32_t innerLayer;
    int32_t innerOrder;
    uint64_t sequence;

    auto tie() const { return std::tie(outerLayer, outerOrder, unit, innerLayer, innerOrder, sequence); }
};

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

void DrawList::clear() {
    commands_.clear();
    groupFirstSequence_.clear();
}

void DrawList::add(DrawCommand command, const DrawStyle& style) {
    if (style.material) {
        command.color = command.color * style.material->tint();
        command.blend = style.material->blend();
        command.material = style.material->name();
    }
    command.mask = style.mask;
    command.sequence = commands_.size();
    if (command.sorting.group) {
        groupFirstSequence_.try_emplace(command.sorting.group->id, command.sequence);
    }
    commands_.push_back(std::move(command));
}

void DrawList::submit(const SpriteDraw& draw) {
    if (!draw.sprite) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Sprite;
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
    add(std::move(command), draw.style);
}

void DrawList::submit(const TextDraw& draw) {
    if (!draw.font || draw.text.empty() || !(draw.pixelsPerUnit > 0.0f)) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.name = draw.text;
    command.font = draw.font;
    const Vector2 pixels = draw.font->measure(draw.text);
    const Vector2 size{pixels.x / draw.pixelsPerUnit * std::fabs(draw.scale.x),
                    pixels.y / draw.pixelsPerUnit * std::fabs(draw.scale.y)};
    command.worldRect = placeAtPivot(draw.position, size, draw.pivot);
    command.position = draw.position;
    command.color = draw.color;
    command.sorting = draw.sorting;
    add(std::move(command), draw.style);
}

RenderFrame DrawList::sort(std::vector<CameraView> cameras, Vector2 screenSize) const {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    std::vector<SortKey> keys;
    keys.reserve(commands_.size());
    for (const auto& command : commands_) {
        const auto& s = command.sorting;
        if (s.group) {
            keys.push_back({s.group->sortingLayer, s.group->sortingOrder, groupFirstSequence_.at(s.group->id),
                            s.sortingLayer, s.orderInLayer, command.sequence});
        } else {
            keys.push_back({s.sortingLayer, s.orderInLayer, command.sequence, s.sortingLayer, s.orderInLayer,
                            command.sequence});
        }
    }
    std::vector<size_t> order(commands_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].tie() < keys[b].tie(); });

    RenderFrame frame;
    frame.screenSize = screenSize;
    for (size_t c = 0; c < cameras.size(); ++c) {
        for (const size_t index : order) {
            if (cameras[c].seesLayer(commands_[index].sorting.layer)) {
                frame.commands.push_back(commands_[index]);
                frame.commands.back().camera = static_cast<int32_t>(c);
            }
        }
    }
    frame.cameras = std::move(cameras);
    return frame;
}

}  // namespace platform
