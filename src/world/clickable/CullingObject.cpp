/*
 * Turns visible into OnCulling(false) and invisible into OnCulling(true); a target that is gone is
 * skipped.
 */
#include "world/clickable/CullingObject.h"

ICullingObject* CullingObject::target() const {
    return dynamic_cast<ICullingObject*>(cullingTarget.Get());
}

void CullingObject::OnBecameVisible() {
    if (ICullingObject* t = target()) t->OnCulling(false);
}

void CullingObject::OnBecameInvisible() {
    if (ICullingObject* t = target()) t->OnCulling(true);
}
