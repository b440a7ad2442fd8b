#pragma once
// A sprite whose material moves its main texture by an offset: the sprite's area shows its own
// picture shifted by the offset (in fractions of the sprite, wrapping round at its edges), drawn
// as textured triangles cut where the picture wraps.

#include "platform/render/DrawList.h"

namespace platform {

// The simple (untiled) draw as up to four textured quads; the offset's whole parts drop out.
MeshDraw ScrolledSprite(const SpriteDraw& draw, Vector2 offset);

}  // namespace platform
