#pragma once
// Reading and writing the properties a clip's curves drive, shared by the clip's sampling and the
// animator's rest pose.
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Transform;

namespace detail {

// The object `path` names below `from` ('/' between child names; empty: `from` itself), or nullptr.
Transform* FollowAnimationPath(Transform* from, std::string_view path);

void WriteAnimated(Transform& target, AnimatedProperty property, float value);

// The current values of a property: one for a position or scale axis, x then y for Scale, and
// one alpha per coloured component (graphics, then text meshes, then sprite renderers) for Alpha.
std::vector<float> ReadAnimated(const Transform& target, AnimatedProperty property);
// Puts back what ReadAnimated read; coloured components added since keep their alpha.
void RestoreAnimated(Transform& target, AnimatedProperty property, const std::vector<float>& values);

}  // namespace detail
}  // namespace engine
