#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Places a box of the given size so that the pivot (normalised) sits on the position.
Rect placeAtPivot(Vector3 position, Vector2 size, Vector2 pivot) {
    return {position.x - pivot.x * size.x, position.y - pivot.y * size.y, size.x, size.y};
}

// The unrotated world area of a sprite drawn at the position (its pivot) and scale; a tiled
// draw covers the size given (before scale).
Rect spriteArea(const Sprite& sprite, Vector3 position, Vector2 scale, SpriteDrawMode mode, Vector2 size) {
    const Vector2 area = mode == SpriteDrawMode::Tiled ? size : sprite.worldSize();
    return placeAtPivot(position, {area.x * std::fabs(scale.x), area.y * std::fabs(scale.y)}, sprite.pivot());
}

// Fills in the sprite draw's part of a command, all but its sprite, sorting and style; a negative
// scale mirrors.
inline void placeSprite(DrawCommand& command, const Sprite& sprite, Vector3 position, Vector2 scale, float rotation,
                        Color color, bool flipX, bool flipY, SpriteDrawMode mode, Vector2 size) {
    command.kind = DrawCommand::Kind::Sprite;
    command.name = sprite.name();
    command.worldRect = spriteArea(sprite, position, scale, mode, size);
    command.position = position;
    command.rotation = rotation;
    command.color = color;
    command.flipX = flipX != (scale.x < 0.0f);
    command.flipY = flipY != (scale.y < 0.0f);
    command.drawMode = mode;
    const Vector2 spriteSize = sprite.worldSize();
    command.tileSize = {spriteSize.x * std::fabs(scale.x), spriteSize.y * std::fabs(scale.y)};
}

// Grows the box to take in the rectangle.
inline void enclose(Rect& box, const Rect& r) {
    const float x = std::min(box.x, r.x), y = std::min(box.y, r.y);
    box = Rect{x, y, std::max(box.xMax(), r.xMax()) - x, std::max(box.yMax(), r.yMax()) - y};
}

}  // namespace

Rect SpriteDraw::worldRect() const {
    return sprite ? spriteArea(*sprite, position, scale, drawMode, size) : Rect{};
}

Rect SpriteBatch::worldRect() const {
    std::optional<Rect> box;
    for (const MeshQuad& quad : quads) {
        if (!quad.sprite) continue;
        const Placed placed = place(quad);
        const Rect area = spriteArea(*quad.sprite, placed.position, placed.scale, SpriteDrawMode::Simple, {});
        if (box) enclose(*box, area);
        else box = area;
    }
    return box.value_or(Rect{});
}

FrameResources& FrameResources::operator=(FrameResources&& other) noexcept {
    holds_ = std::move(other.holds_);
    held_ = std::exchange(other.held_, 0);
    repeatable_ = std::exchange(other.repeatable_, 0);
    spare_ = std::move(other.spare_);
    recent_ = std::exchange(other.recent_, {});
    texts_ = std::move(other.texts_);
    states_ = std::move(other.states_);
    other.texts_.clear();
    other.states_.clear();
    return *this;
}

void FrameResources::ownHolds() {
    if (holds_ && holds_.use_count() == 1) {
        holds_->resize(held_);  // a basis no frame shares any more: its unrepeated rest goes
    } else {
        std::shared_ptr<Holds> own = spare_ ? std::move(spare_) : std::make_shared<Holds>();
        if (holds_) own->assign(holds_->begin(), holds_->begin() + static_cast<std::ptrdiff_t>(held_));
        holds_ = std::move(own);
    }
    repeatable_ = 0;
}

void FrameResources::holdNew(std::shared_ptr<const void> resource) {
    if (repeatable_ != 0 || !holds_ || holds_.use_count() > 1) ownHolds();
    holds_->push_back(std::move(resource));
    ++held_;
}

void FrameResources::passTo(FrameResources& frame) {
    if (held_ < repeatable_) ownHolds();  // fewer holds than the basis: the frame gets only these
    std::shared_ptr<Holds> before = std::exchange(frame.holds_, holds_);
    frame.held_ = holds_ ? holds_->size() : 0;
    frame.repeatable_ = 0;
    held_ = 0;
    repeatable_ = frame.held_;
    // The frame lets go of what it held before, as it always did; the emptied list is kept.
    if (before && before != holds_ && before.use_count() == 1) {
        before->clear();
        spare_ = std::move(before);
    }
    std::swap(texts_, frame.texts_);
    std::swap(states_, frame.states_);
}

void FrameResources::clear() {
    if (repeatable_ == 0 && holds_) {
        if (holds_.use_count() == 1) holds_->clear();
        else holds_.reset();  // shared with the list that filled the frame, which keeps it
    }
    held_ = 0;
    recent_.fill(nullptr);
    texts_.clear();
    states_.clear();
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
    resources_.clear();
    groupFirstSequence_.clear();
    inSubmissionOrder_ = true;
    oneView_ = true;
}

DrawList::SortKey DrawList::keyOf(const DrawCommand& command) {
    const DrawSorting& s = command.sorting();
    if (!s.group) return {s.sortingLayer, s.orderInLayer, command.sequence, s.sortingLayer, s.orderInLayer, command.sequence};
    const uint64_t unit = groupFirstSequence_.try_emplace(s.group->id, command.sequence).first->second;
    return {s.group->sortingLayer, s.group->sortingOrder, unit, s.sortingLayer, s.orderInLayer, command.sequence};
}

void DrawList::startState(DrawCommand& command, const DrawSorting& sorting, const DrawStyle& style) {
    command.state = lastState_ = resources_.keep(DrawState{sorting, style.mask});
    const SortKey key = keyOf(command);
    if (command.sequence > 0) {
        const DrawSorting& first = commands_.front().sorting();
        inSubmissionOrder_ = inSubmissionOrder_ && lastKey_ < key;
        oneView_ = oneView_ && sorting.layer == first.layer && sorting.screenOverlay == first.screenOverlay;
    }
    lastKey_ = key;
}

void DrawList::applyMaterial(DrawCommand& command, const std::shared_ptr<const Material>& material) {
    command.color = command.color * material->tint();
    command.blend = material->blend();
    command.material = resources_.hold(material)->name();
}

inline void DrawList::add(DrawCommand& command, const DrawSorting& sorting, const DrawStyle& style) {
    command.sequence = commands_.size() - 1;
    if (style.material) applyMaterial(command, style.material);
    // A draw with the last one's state shares it, and sorts after it: only a new state can put
    // the draws out of order or before other cameras.
    if (command.sequence > 0 && sorting == lastState_->sorting && style.mask == lastState_->mask)
        command.state = lastState_;
    else
        startState(command, sorting, style);
}

Rect DrawList::submit(const SpriteDraw& draw) {
    if (!draw.sprite) {
        return {};
    }
    DrawCommand& command = commands_.emplace_back();
    placeSprite(command, *draw.sprite, draw.position, draw.scale, draw.rotation, draw.color, draw.flipX, draw.flipY,
                draw.drawMode, draw.size);
    command.sprite = resources_.hold(draw.sprite);
    add(command, draw.sorting, draw.style);
    return command.worldRect;
}

inline void DrawList::placeQuad(DrawCommand& command, const SpriteBatch& batch, const MeshQuad& quad) {
    const SpriteBatch::Placed placed = batch.place(quad);
    placeSprite(command, *quad.sprite, placed.position, placed.scale, placed.rotation, placed.color, false, false,
                SpriteDrawMode::Simple, {});
    command.sprite = resources_.hold(quad.sprite);
}

Rect DrawList::submit(const SpriteBatch& batch) {
    // The first drawn quad gives the batch its state and material; every later one is a copy of
    // its command with its own placement.
    std::size_t first = 0;
    bool started = false;
    Rect box;
    const Material* material = batch.style.material.get();
    const Color tint = material ? material->tint() : Color{};
    for (const MeshQuad& quad : batch.quads) {
        if (!quad.sprite) continue;
        if (started) commands_.push_back(commands_[first]);
        else commands_.emplace_back();
        DrawCommand& command = commands_.back();
        placeQuad(command, batch, quad);
        if (!started) {
            first = commands_.size() - 1;
            add(command, batch.sorting, batch.style);
            box = command.worldRect;
            started = true;
            continue;
        }
        if (material) command.color = command.color * tint;
        command.sequence = commands_.size() - 1;
        enclose(box, command.worldRect);
    }
    return box;
}

void DrawList::submit(const TextDraw& draw) {
    if (!draw.font || draw.text.empty() || !(draw.pixelsPerUnit > 0.0f)) {
        return;
    }
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Text;
    command.name = resources_.keep(draw.text);
    command.font = resources_.hold(draw.font);
    const Vector2 pixels = draw.font->measure(draw.text);
    const Vector2 size{pixels.x / draw.pixelsPerUnit * std::fabs(draw.scale.x),
                    pixels.y / draw.pixelsPerUnit * std::fabs(draw.scale.y)};
    command.worldRect = placeAtPivot(draw.position, size, draw.pivot);
    command.position = draw.position;
    command.color = draw.color;
    add(command, draw.sorting, draw.style);
}

Rect MeshDraw::BoundsOf(const MeshData& mesh) {
    Vector2 low = mesh.vertices.empty() ? Vector2{} : mesh.vertices.front().position;
    Vector2 high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void DrawList::submit(const MeshDraw& draw) {
    if (!draw.mesh || draw.mesh->indices.empty()) {
        return;
    }
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawCommand::Kind::Mesh;
    command.texture = resources_.hold(draw.texture);
    command.name = command.texture ? std::string_view(command.texture->name()) : "mesh";
    command.mesh = resources_.hold(draw.mesh);
    command.worldRect = draw.bounds ? *draw.bounds : MeshDraw::BoundsOf(*draw.mesh);
    command.position = Vector3(command.worldRect.x, command.worldRect.y);
    add(command, draw.sorting, draw.style);
}

const std::vector<uint64_t>& DrawList::sortedOrder() {
    keys_.clear();
    for (const DrawCommand& command : commands_) keys_.push_back(keyOf(command));
    // Frames mostly repeat the last one's sorting (nothing changed layer, order or group): then its
    // order serves again.
    if (keys_ != lastKeys_) {
        lastKeys_ = keys_;
        std::sort(keys_.begin(), keys_.end());
        order_.clear();
        for (const SortKey& key : keys_) order_.push_back(key.sequence);
    }
    return order_;
}

void DrawList::takeSorted(RenderFrame& frame, std::vector<CameraView> cameras, Vector2 screenSize) {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    const auto sees = [&cameras](size_t c, const DrawCommand& command) {
        return cameras[c].seesLayer(command.sorting().layer) && cameras[c].screenOverlay == command.sorting().screenOverlay;
    };
    frame.screenSize = screenSize;
    frame.commands.clear();
    // Draws that share a view are seen by the same cameras, those that see the first one.
    std::size_t viewers = 0, viewer = 0;
    if (oneView_ && !commands_.empty())
        for (size_t c = 0; c < cameras.size(); ++c)
            if (sees(c, commands_.front())) {
                ++viewers;
                viewer = c;
            }
    if (inSubmissionOrder_ && (commands_.empty() || viewers == 1)) {
        // One camera sees every draw, and they came in drawing order: the list is the frame.
        std::swap(frame.commands, commands_);
        if (viewer != 0)
            for (DrawCommand& command : frame.commands) command.camera = static_cast<int32_t>(viewer);
    } else {
        // Draws that came in drawing order (one layer, one order) need no sort.
        const std::vector<uint64_t>* order = inSubmissionOrder_ ? nullptr : &sortedOrder();
        frame.commands.reserve(commands_.size());
        for (size_t c = 0; c < cameras.size(); ++c)
            for (size_t i = 0; i < commands_.size(); ++i) {
                const DrawCommand& command = commands_[order ? (*order)[i] : i];
                if (!sees(c, command)) continue;
                frame.commands.push_back(command);
                frame.commands.back().camera = static_cast<int32_t>(c);
            }
    }
    frame.cameras = std::move(cameras);
    // The frame now holds what its commands point at; the list lets go of the frame before.
    resources_.passTo(frame.resources);
    clear();
}

}  // namespace platform
