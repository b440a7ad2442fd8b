/*
 * Switches grey drawing for a whole object tree and, through the mesh hook, hands each affected
 * graphic's mesh to the calling thread's texture cache. SetGreyscale walks the tree with its own
 * stack, not recursion.
 */
#include "platform/ui/GreyscaleEffect.h"

#include "platform/core/GameObject.h"
#include "platform/ui/GreyTextures.h"

#include <vector>

namespace platform {

void GreyscaleEffect::ModifyMesh(UIMesh& mesh) {
    GreyTextures::Instance().Apply(mesh);
}

void GreyscaleEffect::SetGreyscale(GameObject& root, bool grey) {
    std::vector<GameObject*> open{&root};
    while (!open.empty()) {
        GameObject* object = open.back();
        open.pop_back();
        if (object->GetComponent<Graphic>()) {
            auto* effect = object->GetComponent<GreyscaleEffect>();
            if (!effect && grey) {
                effect = object->AddComponent<GreyscaleEffect>();
            }
            // Restoring disables an existing effect and never adds one.
            if (effect) {
                effect->SetEnabled(grey);
            }
        }
        // Children are visited even when their parent has no graphic.
        for (size_t i = 0; i < object->childCount(); ++i) {
            open.push_back(object->GetChild(i));
        }
    }
}

}  // namespace platform
