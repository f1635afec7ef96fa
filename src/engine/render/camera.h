#pragma once
// Cameras and the screen they draw into.
//
// Conventions (the same as SceneObject's): a camera looks along its object's +z (Forward),
// +y is up and +x is right on the screen; view space is left-handed. Screen points are in
// pixels from the bottom left of the viewport; a screen point's z is the depth, the distance
// from the camera along its forward axis in world units.
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/material.h"

namespace boltsquad {

// A half line: Origin + Direction × t for t ≥ 0. Direction has unit length.
struct Ray {
    glm::vec3 Origin{0};
    glm::vec3 Direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

// The size of an engine's window in pixels. The window backend sets it; headless it stays at
// the default, a portrait phone screen.
struct Screen {
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
    static int Width(Engine& engine);
    static int Height(Engine& engine);
    static glm::vec2 Size(Engine& engine);
    // Sizes below 1 pixel are refused with a log line.
    static void SetSize(Engine& engine, int width, int height);
};

class Camera : public ComponentOf<Camera> {
public:
    Camera() = default;

    float FieldOfView = 60;  // vertical, degrees; kept within 1..179 when used
    float NearClip = 0.3f;
    float FarClip = 1000;
    // The first active, enabled camera (in order of enabling) with this flag is the main camera.
    bool IsMain = true;
    Colour BackgroundColour{0.19f, 0.30f, 0.47f, 1};

    // The viewport in pixels: the screen's size unless this camera was given one of its own.
    glm::vec2 Viewport() const;
    void SetViewport(glm::vec2 pixels);
    void ClearViewport() { _viewport.reset(); }
    float Aspect() const;

    // World to view space (camera at the origin looking along +z); the object's scale is ignored.
    glm::mat4 ViewMatrix() const;
    // View space to clip space; depth maps the near plane to -1 and the far plane to +1.
    glm::mat4 ProjectionMatrix() const;

    // The ray from the near plane through a screen point (z is ignored), in world space.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ScreenPointToRay(glm::vec3 screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    // x, y in pixels from the bottom left; z the depth along the view (negative behind the camera).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at depth `screen.z` under the screen point (x, y).
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // Like the screen forms, with x and y from 0 to 1 across the viewport.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;

    // The main camera of the engine, or null when there is none.
    static Camera* Main(Engine& engine);
    // Every active, enabled camera in the order they were enabled.
    static std::vector<Camera*> AllCameras(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<glm::vec2> _viewport;
};

// Keeps the screen size and the list of enabled cameras of one engine.
class CameraSystem : public EngineSystem {
public:
    glm::vec2 ScreenSize() const { return _screen; }
    void SetScreenSize(glm::vec2 size) { _screen = size; }
    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Handle<Camera>>& Cameras() const { return _cameras; }

private:
    glm::vec2 _screen{Screen::DefaultWidth, Screen::DefaultHeight};
    std::vector<Handle<Camera>> _cameras;
};

}  // namespace boltsquad
