#include "combat/points_area.h"

#include <algorithm>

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

void PointsArea::OnFrame() {
    if (!_isActive) return;
    Camera* camera = _camera ? _camera.Get() : Camera::Main(EngineOf(*this));
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition(EngineOf(*this)));
    RaycastHit hit;
    if (!Physics::Raycast(EngineOf(*this), ray.Origin, ray.Direction, hit, MaxDistance,
                          LayerMask({GroundLayer})))
        return;
    // A press that began on an interface widget belongs to the interface.
    if (!Input::PrimaryHeldInScene(EngineOf(*this))) return;
    _onClick.Invoke(hit.Point);
    BroadcastEvent<SteerEvent>(EngineOf(*this), hit.Point);
}

}  // namespace boltsquad
