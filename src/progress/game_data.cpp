#include "progress/game_data.h"

#include "engine/core/engine.h"
#include "progress/events_name.h"

namespace boltsquad {

GameData* GameData::Instance(Engine& engine) { return InstanceOf<GameData>(engine); }

void GameData::OnCreate() {
    _registered = RegisterSingleInstance(*this);
    if (_registered) Object().SurviveSceneLoads();
}

void GameData::OnEnable() {
    // Listens from the first enable for as long as it exists: a disable does not stop it, but
    // its end does, so the bus never holds a handler of a component that is gone.
    if (!_registered || _listening) return;
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &GameData::OnStage2));
    _listening = true;
}

void GameData::OnDestroyed() {
    if (_listening)
        StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                             Delegate<void()>::Bind(this, &GameData::OnStage2));
    _listening = false;
}

void GameData::OnStage2() { Stage2Started = true; }

}  // namespace boltsquad
