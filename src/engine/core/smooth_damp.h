#pragma once
// Critically damped smoothing towards a goal: each call moves `current` one time step of `dt`
// closer to `target` as a spring that never overshoots would, and carries the motion over to
// the next call in `velocity`. `smoothTime` is roughly the time to reach the goal (kept above a
// tiny positive floor); `maxSpeed` caps the speed (infinite by default). A step that would pass
// the goal stops on it, with the velocity that lands there.
#include <limits>

#include <glm/vec3.hpp>

namespace boltsquad {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt,
                     float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace boltsquad
