#pragma once
// What the renderer needs of the camera for one frame.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace boltsquad {

class Camera;

struct ViewState {
    glm::mat4 View{1};
    glm::mat4 Projection{1};
    glm::mat4 ViewProjection{1};
    glm::vec3 Eye{0};
    glm::vec3 Right{1, 0, 0};
    glm::vec3 Up{0, 1, 0};
    glm::vec3 Forward{0, 0, 1};
    glm::vec2 Viewport{1};
    glm::vec4 Background{0, 0, 0, 1};

    // World point to clip space.
    glm::vec4 ToClip(glm::vec3 world) const { return ViewProjection * glm::vec4(world, 1); }

    // The main camera's view, or a default view of the origin from above and behind when the
    // scene has no camera, so that a scene is never drawn blank for want of one.
    static ViewState From(const Camera* camera, glm::vec2 viewport);
};

}  // namespace boltsquad
