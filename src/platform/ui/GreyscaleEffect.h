#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

// Draws the graphic on its object in grey (locked, spent or out-of-reach items) while enabled:
// its texture through a grey copy and its vertex colours by their luminance, alpha kept.
class GreyscaleEffect : public MeshModifier {
public:
    void ModifyMesh(UIMesh& mesh) override;

    // Greys (or restores) every graphic of the object and its children, adding the effect to
    // the graphics that have none.
    static void SetGreyscale(GameObject& root, bool grey);
};

}  // namespace platform
