#pragma once
// A label whose last characters are placeholders for its image children: each of the last n
// glyphs is hidden and the n-th image (in child order) sits with its bottom-left corner on it.

#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace platform {
class RectTransform;
}

class ImageMixText : public platform::Text {
public:
    std::vector<platform::ObjectRef<platform::RectTransform>> spriteList;

protected:
    void OnEnable() override;
    void PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) override;
    // The images are placed while the mesh is built, and they may be moved or resized at any
    // time: a label with images builds its mesh for every draw.
    bool PollMeshChange() override { return !spriteList.empty(); }
};
