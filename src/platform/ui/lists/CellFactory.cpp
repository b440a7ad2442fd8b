/*
 * Builds a factory that looks its template up through an ObjectRef on each call, so the factory
 * can outlive the template and then returns null.
 */
#include "platform/ui/lists/CellFactory.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace platform {

CellFactory CopiesOf(GameObject* cellTemplate) {
    return [source = ObjectRef<GameObject>(cellTemplate)](GameObject& parent) -> GameObject* {
        const GameObject* original = source.Get();
        if (!original) {
            return nullptr;
        }
        GameObject* copy = parent.engine().scenes().Copy(*original, &parent);
        if (copy) {
            // A template is often kept inactive, so the copy is switched on explicitly.
            copy->SetActive(true);
        }
        return copy;
    };
}

}  // namespace platform
