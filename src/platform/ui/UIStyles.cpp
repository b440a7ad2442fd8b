/*
 * Keeps a table of named functions that rewrite a mesh in place, and runs the one a caller names.
 * The grey style swaps a quad's texture for a cached grey copy and greys its corner colours, alpha
 * kept. Table and cache belong to one thread, since each thread gets its own instance.
 */
#include "platform/ui/UIStyles.h"

namespace platform {

namespace {

float luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace

UIStyles& UIStyles::Instance() {
    static thread_local UIStyles styles;
    return styles;
}

UIStyles::UIStyles() {
    Register("UI/Default", [](UIMesh&) {});
    Register("UI/Gray", [this](UIMesh& mesh) {
        for (UIQuad& quad : mesh.quads()) {
            if (quad.texture) {
                quad.texture = Grayed(quad.texture);
            }
            for (UIVertex& v : quad.corners) {
                const float y = luminance(v.color.r, v.color.g, v.color.b);
                v.color = {y, y, y, v.color.a};
            }
        }
    });
}

void UIStyles::Register(const std::string& name, Style style) {
    styles_[name] = std::move(style);
}

void UIStyles::Apply(const std::string& name, UIMesh& mesh) const {
    if (name.empty()) {
        return;
    }
    const auto found = styles_.find(name);
    if (found != styles_.end()) {
        found->second(mesh);
    }
}

std::shared_ptr<const Texture> UIStyles::Grayed(const std::shared_ptr<const Texture>& texture) {
    // Entries whose original is gone are dropped first, which lets go of their grey copies.
    std::erase_if(grayed_, [](const auto& entry) { return entry.second.source.expired(); });
    auto& copy = grayed_[texture->id()];
    // A matching id is not enough: the entry must also stem from this very texture object, or the
    // copy is rebuilt.
    if (!copy.gray || copy.source.lock() != texture) {
        auto gray = std::make_shared<Texture>(texture->name() + "#gray", texture->width(), texture->height());
        const auto& from = texture->bytes();
        auto& to = gray->bytes();
        for (size_t i = 0; i + 3 < from.size(); i += 4) {
            // Adding 0.5 rounds to the nearest value: pure red (255, 0, 0) gives 76.245, stored as
            // 76.
            const auto y = static_cast<uint8_t>(luminance(from[i], from[i + 1], from[i + 2]) + 0.5f);
            to[i] = to[i + 1] = to[i + 2] = y;
            to[i + 3] = from[i + 3];
        }
        copy = {texture, std::move(gray)};
    }
    return copy.gray;
}

}  // namespace platform
