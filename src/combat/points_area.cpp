#include "combat/points_area.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "progress/events_name.h"

namespace boltsquad {
namespace {
void Nothing(glm::vec3) {}
}  // namespace

PointHandlers::PointHandlers() { _handlers.push_back(Handler::Function(&Nothing)); }

void PointHandlers::RemoveListener(const Handler& handler) {
    auto it =
        std::find_if(_handlers.begin(), _handlers.end(), [&](const Handler& h) { return h.SameAs(handler); });
    if (it != _handlers.end()) _handlers.erase(it);
}

void PointHandlers::Invoke(glm::vec3 point) const {
    const std::vector<Handler> snapshot = _handlers;  // a handler may add or remove handlers
    for (const Handler& handler : snapshot) handler(point);
}

void PointsArea::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &PointsArea::Activate));
}

void PointsArea::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &PointsArea::Activate));
}

void PointsArea::Activate() {
    _isActive = true;
    for (Collider* ground : Object().GetComponents<Collider>()) ground->SetEnabled(true);
}

float PointsArea::Reach(glm::vec3 from) const {
    float reach = MaxDistance;
    for (const Collider* ground : Object().GetComponents<Collider>()) {
        const Bounds b = ground->Bounds();
        for (int n = 0; n < 8; ++n) {
            const glm::vec3 corner{(n & 1) ? b.Max.x : b.Min.x, (n & 2) ? b.Max.y : b.Min.y,
                                   (n & 4) ? b.Max.z : b.Min.z};
            reach = std::max(reach, glm::distance(from, corner));
        }
    }
    return reach;
}

void PointsArea::OnFrame() {
    if (!_isActive) return;
    Camera* camera = _camera ? _camera.Get() : Camera::Main(EngineOf(*this));
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition(EngineOf(*this)));
    RaycastHit hit;
    if (!Physics::Raycast(EngineOf(*this), ray.Origin, ray.Direction, hit, Reach(ray.Origin),
                          LayerMask({GroundLayer})))
        return;
    if (hit.Distance > MaxDistance && hit.Object != &Object()) return;
    // A press that began on an interface widget belongs to the interface.
    if (!Input::PrimaryHeldInScene(EngineOf(*this))) return;
    _onClick.Invoke(hit.Point);
    BroadcastEvent<SteerEvent>(EngineOf(*this), hit.Point);
}

}  // namespace boltsquad
