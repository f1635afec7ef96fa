#include "combat/points_area.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_focus.h"
#include "progress/events_name.h"

namespace boltsquad {
namespace {
void Nothing(glm::vec3) {}
}  // namespace

PointHandlers::PointHandlers() { _handlers.push_back(Handler::Function(&Nothing)); }

void PointHandlers::RemoveListener(const Handler& handler) {
    // Only the first match goes, so a handler added twice stays registered once; an unknown one
    // changes nothing.
    auto it =
        std::find_if(_handlers.begin(), _handlers.end(), [&](const Handler& h) { return h.SameAs(handler); });
    if (it != _handlers.end()) _handlers.erase(it);
}

// Handlers run in the order they were added. One removed during the call still gets this point,
// and one added waits for the next.
void PointHandlers::Invoke(glm::vec3 point) const {
    const std::vector<Handler> snapshot = _handlers;  // a handler may add or remove handlers
    for (const Handler& handler : snapshot) handler(point);
}

void PointsArea::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &PointsArea::Activate));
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

void PointsArea::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &PointsArea::Activate));
    if (FocusSystem* focus = EngineOf(*this).FindSystem<FocusSystem>())
        focus->TakeDirections(*this, false, false);
}

glm::vec2 PointsArea::LeanPoint(float lean) const {
    const glm::vec2 screen = Screen::Size(EngineOf(*this));
    return {screen.x * (0.5f + LeanReach * std::clamp(lean, -1.0f, 1.0f)), screen.y * LeanHeight};
}

void PointsArea::OnFrame() {
    Engine& engine = EngineOf(*this);
    // In battle, left and right steer: the keyboard's and the controller's focus leaves them alone
    // (while the game runs; a paused game's panel is theirs).
    if (FocusSystem* focus = engine.FindSystem<FocusSystem>())
        focus->TakeDirections(*this, _isActive && Time::TimeScale(engine) > 0, false);
    if (!_isActive) return;
    Camera* camera = _camera ? _camera.Get() : Camera::Main(engine);
    if (!camera) return;
    // A press that began on an interface widget belongs to the interface. Without a press, a lean
    // of the stick, the arrows or the d-pad steers as a finger held that far off the middle would.
    glm::vec2 point;
    const float lean = Input::GetAxis(engine, "Horizontal");
    if (Input::PrimaryHeldInScene(engine)) point = Input::PointerPosition(engine);
    else if (std::abs(lean) >= LeanDeadZone && !Input::PrimaryHeld(engine)) point = LeanPoint(lean);
    else return;
    const Ray ray = camera->ScreenPointToRay(point);
    RaycastHit hit;
    if (!Physics::Raycast(engine, ray.Origin, ray.Direction, hit, Reach(ray.Origin),
                          LayerMask({GroundLayer})))
        return;
    if (hit.Distance > MaxDistance && hit.Object != &Object()) return;
    _onClick.Invoke(hit.Point);
    BroadcastEvent<SteerEvent>(engine, hit.Point);
}

}  // namespace boltsquad
