#pragma once
// The tint and redraw of a world object's skeletal drawing: the tint is the colour of the mesh
// renderer that draws the skeleton; a disabled skeleton keeps its last pose on screen until it is
// redrawn once.

#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/Geometry.h"

namespace world {

platform::Color GetSkeletonColor(const platform::SkeletonAnimation* mesh);
void SetSkeletonColor(platform::SkeletonAnimation* mesh, platform::Color color);
// Applies the current animation state to the pose and redraws, without advancing time.
void RedrawSkeleton(platform::SkeletonAnimation* mesh);
// Whether the skeleton's data holds the animation.
bool HasSkeletonAnimation(platform::SkeletonAnimation* mesh, const std::string& name);

}  // namespace world
