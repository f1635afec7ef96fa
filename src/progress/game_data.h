#pragma once
// Whether a battle has been started since the application began. Survives scene loads.
#include "engine/core/component.h"

namespace boltsquad {

class GameData : public ComponentOf<GameData> {
public:
    static GameData* Instance(Engine& engine);

    // True from the first "stage2" on; nothing sets it back.
    bool Stage2Started = false;

    void OnStage2();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroyed() override;

private:
    bool _registered = false;
    bool _listening = false;
};

}  // namespace boltsquad
