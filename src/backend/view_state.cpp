/*
 * Gathers one frame's camera matrices, axes and background into a plain value. Both branches set
 * the rotation the axes are taken from, in a left-handed space with +Z forward.
 */
#include "backend/view_state.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"

namespace boltsquad {

ViewState ViewState::From(const Camera* camera, glm::vec2 viewport) {
    ViewState v;
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    v.Viewport = glm::max(viewport, glm::vec2(1));
    glm::quat rotation;
    if (camera) {
        v.View = camera->ViewMatrix();
        v.Projection = camera->ProjectionMatrix();
        v.Eye = camera->Object().Position();
        rotation = camera->Object().Rotation();
        v.Background = camera->BackgroundColour;
    } else {
        v.Eye = {0, 10, -9};
        rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0, 1) - v.Eye), glm::vec3(0, 1, 0));
        // The inverse of the camera's placement: move the eye to the origin, then undo its
        // rotation.
        v.View = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1), -v.Eye);
        v.Projection = glm::perspectiveLH_NO(glm::radians(55.0f), v.Viewport.x / v.Viewport.y, 0.3f, 500.0f);
    }
    v.Right = rotation * glm::vec3(1, 0, 0);
    v.Up = rotation * glm::vec3(0, 1, 0);
    v.Forward = rotation * glm::vec3(0, 0, 1);
    v.ViewProjection = v.Projection * v.View;
    return v;
}

}  // namespace boltsquad
