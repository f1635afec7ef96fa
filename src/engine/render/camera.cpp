/*
 * Converts points between world, viewport and screen space, and keeps an engine's list of enabled
 * cameras. Enabling a camera on a live object adds it to the CameraSystem, which also holds the
 * screen size and which Main and AllCameras walk. The point conversions, the ray and the
 * projection matrix share TanHalfFov, so they agree on the field of view. The object's position
 * and rotation are read on each call, not cached.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"

namespace boltsquad {

// ---- Screen

int Screen::Width(Engine& engine) { return static_cast<int>(Size(engine).x); }
int Screen::Height(Engine& engine) { return static_cast<int>(Size(engine).y); }
glm::vec2 Screen::Size(Engine& engine) { return engine.System<CameraSystem>().ScreenSize(); }

void Screen::SetSize(Engine& engine, int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("screen size " + std::to_string(width) + " x " + std::to_string(height) + " refused");
        return;
    }
    engine.System<CameraSystem>().SetScreenSize(glm::vec2(width, height));
}

// ---- CameraSystem

void CameraSystem::Add(Camera& camera) {
    // Dropping the camera's old entry first prevents duplicates and moves a camera that is added
    // again to the end, which can change what Main picks. Dead handles go in the same pass.
    std::erase_if(_cameras, [&](const Handle<Camera>& h) { return !h || h.Get() == &camera; });
    _cameras.emplace_back(&camera);
}

void CameraSystem::Remove(Camera& camera) {
    std::erase_if(_cameras, [&](const Handle<Camera>& h) { return !h || h.Get() == &camera; });
}

// ---- Camera

namespace {
float TanHalfFov(float fieldOfView) {
    // A NaN or infinite angle becomes 60; the clamp keeps the tangent positive and finite. At 60
    // degrees the result is tan(30°), about 0.577.
    float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}
}  // namespace

glm::vec2 Camera::Viewport() const {
    if (_viewport) return *_viewport;
    Engine* engine = IsAttached() ? Object().Store().Owner() : nullptr;
    return engine ? Screen::Size(*engine) : glm::vec2(Screen::DefaultWidth, Screen::DefaultHeight);
}

void Camera::SetViewport(glm::vec2 pixels) {
    // Written as a negated test so that NaN is refused too.
    if (!(pixels.x >= 1 && pixels.y >= 1)) {
        Log::Warning("camera viewport below one pixel refused");
        return;
    }
    _viewport = pixels;
}

float Camera::Aspect() const {
    glm::vec2 v = Viewport();
    return v.x / v.y;
}

glm::mat4 Camera::ViewMatrix() const {
    // The conjugate inverts a unit rotation. The translation applies first, bringing the camera to
    // the origin before the world is turned.
    return glm::mat4_cast(glm::conjugate(Object().Rotation())) *
           glm::translate(glm::mat4(1), -Object().Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    float nearClip = std::max(NearClip, 1e-4f);
    // Keeps the far plane beyond the near one, since equal planes would divide by zero in the
    // depth terms.
    float farClip = std::max(FarClip, nearClip * 1.001f);
    return glm::perspectiveLH_NO(2 * std::atan(TanHalfFov(FieldOfView)), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec3 view = glm::conjugate(Object().Rotation()) * (world - Object().Position());
    float t = TanHalfFov(FieldOfView);
    // A point on the camera's plane has no projection; keep the numbers finite.
    float depth = std::abs(view.z) < 1e-7f ? (view.z < 0 ? -1e-7f : 1e-7f) : view.z;
    // With t = 0.577, a point 5.77 up at depth 10 gives y = 1, the top edge. Behind the camera the
    // negative depth flips both signs.
    glm::vec2 ndc(view.x / (depth * t * Aspect()), view.y / (depth * t));
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    float t = TanHalfFov(FieldOfView);
    glm::vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
    float depth = viewport.z;
    glm::vec3 view(ndc.x * depth * t * Aspect(), ndc.y * depth * t, depth);
    return Object().Position() + Object().Rotation() * view;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size = Viewport();
    return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    glm::vec2 size = Viewport();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    glm::vec2 size = Viewport();
    float t = TanHalfFov(FieldOfView);
    glm::vec2 ndc(screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1);
    glm::vec3 view(ndc.x * t * Aspect(), ndc.y * t, 1);
    Ray ray;
    // view.z is 1, so scaling by the near distance lands on the near plane itself, not at that
    // distance along the slanted ray.
    ray.Origin = Object().Position() + Object().Rotation() * (view * std::max(NearClip, 0.0f));
    ray.Direction = glm::normalize(Object().Rotation() * view);
    return ray;
}

Camera* Camera::Main(Engine& engine) {
    for (auto& h : engine.System<CameraSystem>().Cameras())
        if (Camera* c = h.Get(); c && c->IsMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Engine& engine) {
    std::vector<Camera*> out;
    for (auto& h : engine.System<CameraSystem>().Cameras())
        if (Camera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<CameraSystem>().Add(*this);
}

void Camera::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* system = engine->FindSystem<CameraSystem>()) system->Remove(*this);
}

}  // namespace boltsquad
