#include "modes/mode_support.h"

#include <cmath>

#include "engine/core/audio.h"
#include "engine/core/random.h"

namespace boltsquad {

Engine& EngineOf(const Component& component) { return *component.Object().Store().Owner(); }

InputSystem& InputOf(const Component& component) { return EngineOf(component).System<InputSystem>(); }

float FrameTimeOf(const Component& component) { return EngineOf(component).Time().DeltaTime; }

Camera* MainCameraOf(const Component& component) {
    for (auto& h : EngineOf(component).System<CameraSystem>().Cameras())
        if (Camera* c = h.Get(); c && c->IsMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// The audio service and the random source still answer for the current engine; these are the
// only places the side scenes reach them.
bool PlaySound(const Component& /*component*/, const std::string& name) { return Audio::PlayEffect(name); }

int RandomRange(const Component& /*component*/, int min, int max) { return Random::Range(min, max); }

double DumpRounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r;
}

nlohmann::ordered_json DumpPosition(glm::vec3 point) {
    return nlohmann::ordered_json::array({DumpRounded(point.x), DumpRounded(point.y), DumpRounded(point.z)});
}

}  // namespace boltsquad
