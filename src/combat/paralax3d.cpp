#include "combat/paralax3d.h"

#include "engine/core/engine.h"
#include "progress/events_name.h"

namespace boltsquad {
namespace {
Delegate<void()> Stage2Handler(Paralax3D* self) { return Delegate<void()>::Bind(self, &Paralax3D::OnStage2); }
}  // namespace

Paralax3D* Paralax3D::Instance(Engine& engine) { return InstanceOf<Paralax3D>(engine); }

void Paralax3D::OnCreate() { _registered = RegisterSingleInstance(*this); }

// It listens from its first enabling on, also while disabled, so that ground switched off at
// the start still scrolls once it is shown; the handler goes with the component.
void Paralax3D::OnEnable() {
    if (_listening || !_registered) return;
    _listening = true;
    ListenEvent<BattleStartEvent>(EngineOf(*this), Stage2Handler(this));
}

void Paralax3D::OnDestroyed() {
    if (_listening) StopListeningEvent<BattleStartEvent>(EngineOf(*this), Stage2Handler(this));
    _listening = false;
}

void Paralax3D::OnStage2() { _currentSpeed = _startSpeed; }

void Paralax3D::OnFrame() {
    if (_currentSpeed <= 0) return;
    const float d = _currentSpeed * Time::DeltaTime(EngineOf(*this));
    _segmentLenght += d;
    for (const auto& tile : _activeTiles)
        if (tile) tile->Translate({0, 0, d});

    // One tile a frame at most: a long frame leaves a backlog that later frames work off.
    if (_activeTiles.empty() || _segmentLenght < _segmentOffSet) return;
    const int count = static_cast<int>(_activeTiles.size());
    if (_lastReplacedIndex < 0 || _lastReplacedIndex >= count) _lastReplacedIndex = 0;
    if (SceneObject* passed = _activeTiles[_lastReplacedIndex].Get()) {
        glm::vec3 position = passed->Position();
        position.z += _segmentOffSet * static_cast<float>(count);
        passed->SetPosition(position);
    }
    _lastReplacedIndex = (_lastReplacedIndex + 1) % count;
    _segmentLenght -= _segmentOffSet;
}

}  // namespace boltsquad
