/*
 * Advances a value by one step of a critically damped spring, using a closed formula rather than
 * many small increments. The vec3 overload holds the maths and the float one runs it along the x
 * axis. Nothing is kept here between calls except the caller's velocity, so each moving value
 * needs a velocity of its own.
 */
#include "engine/core/smooth_damp.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace boltsquad {

namespace {
constexpr float MinSmoothTime = 0.0001f;

// The spring's decay over one step: a close fit of exp(-omega dt) that stays stable for long steps.
float Decay(float omega, float dt) {
    const float x = omega * dt;
    return 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt,
                     float maxSpeed) {
    // A zero, negative or NaN step changes neither the position nor the velocity.
    if (!(dt > 0)) return current;
    smoothTime = std::max(MinSmoothTime, smoothTime);
    const float omega = 2 / smoothTime;
    const float decay = Decay(omega, dt);
    const glm::vec3 goal = target;

    glm::vec3 change = current - target;
    // The speed cap works by shortening the pull: with maxSpeed 10 and smoothTime 0.5, a goal 20
    // away is replaced by a point 5 away.
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    if (std::isfinite(maxChange) && length > maxChange && length > 0) change *= maxChange / length;
    target = current - change;

    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;

    // Never past the goal.
    if (glm::dot(goal - current, output - goal) > 0) {
        output = goal;
        velocity = (output - goal) / dt;
    }
    return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    glm::vec3 v(velocity, 0, 0);
    const float out =
        SmoothDamp(glm::vec3(current, 0, 0), glm::vec3(target, 0, 0), v, smoothTime, dt, maxSpeed).x;
    velocity = v.x;
    return out;
}

}  // namespace boltsquad
