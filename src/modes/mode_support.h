#pragma once
// What the side scenes' components need of their own engine, in one place: its input, time,
// main camera, sounds and random numbers. Each reaches the engine of the object it is given, so
// several games can run side by side.
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace boltsquad {

// The engine that runs the component's object.
Engine& EngineOf(const Component& component);
InputSystem& InputOf(const Component& component);
// The scaled frame time of the component's engine.
float FrameTimeOf(const Component& component);
// The first active, enabled main camera of the component's engine, or null.
Camera* MainCameraOf(const Component& component);
// Plays a sound effect by name; false when it did not start (unknown, muted or at its cap).
bool PlaySound(const Component& component, const std::string& name);
// A uniform random integer in [min, max) from the game's seedable source.
int RandomRange(const Component& component, int min, int max);

// A number for a scene's dump: rounded to `decimals` places, never "-0".
double DumpRounded(double value, int decimals = 3);
// A point for a scene's dump: [x, y, z], each rounded to 3 places.
nlohmann::ordered_json DumpPosition(glm::vec3 point);

}  // namespace boltsquad

namespace boltsquad {

// The registered single instance of T in the component's engine, or null.
template <class T>
T* InstanceIn(const Component& component) {
    return static_cast<T*>(EngineOf(component).FindInstance(typeid(T)));
}
// Registers `self` as its engine's single instance of T; when another exists already, destroys
// self's object and answers false.
template <class T>
bool RegisterOnce(T& self) {
    if (EngineOf(self).RegisterInstance(typeid(T), self)) return true;
    Destroy(self.Object());
    return false;
}

}  // namespace boltsquad
