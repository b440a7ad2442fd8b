/*
 * Lays image children over the trailing glyphs of a label. OnEnable collects the children, and
 * each mesh build hides the matching quads and moves the images onto them.
 */
#include "ui/decorations/ImageMixText.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void ImageMixText::OnEnable() {
    Text::OnEnable();
    // Rebuilt at every enable; children added later are not seen until the next one.
    spriteList.clear();
    platform::GameObject* own = gameObject();
    for (size_t i = 0; i < own->childCount(); ++i) {
        platform::GameObject* child = own->GetChild(i);
        if (child->GetComponent<platform::Image>())
            if (auto* rect = child->GetComponent<platform::RectTransform>()) spriteList.emplace_back(rect);
    }
}

void ImageMixText::PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) {
    Text::PopulateMesh(mesh, rect);
    auto& quads = mesh.quads();
    const size_t n = std::min(spriteList.size(), quads.size());
    // Ten quads and two images pair quads 8 and 9 with images 0 and 1. With more images than
    // quads, the first images are left out.
    const size_t first = quads.size() - n;
    for (size_t k = 0; k < n; ++k) {
        platform::UIQuad& quad = quads[first + k];
        const platform::UIVertex corner = quad.corners[3];  // bottom-left
        // Four equal corners leave a quad without area, so nothing shows while the quad count
        // stays the same.
        for (int c = 0; c < 3; ++c) quad.corners[c] = corner;
        platform::RectTransform* image = spriteList[spriteList.size() - n + k].Get();
        if (!image) continue;
        const platform::Vector2 size = image->size();
        image->SetAnchoredPosition({corner.position.x + size.x / 2.0f, corner.position.y + size.y / 2.0f});
    }
}
