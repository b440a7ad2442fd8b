/*
 * Hit-tests the bare rectangle, independent of colour and mesh.
 */
#include "ui/decorations/EmptySpriteImage.h"

#include "platform/ui/RectTransform.h"

bool EmptySpriteImage::Raycast(platform::Vector2 world) const { return rectTransform().ContainsWorldPoint(world); }
