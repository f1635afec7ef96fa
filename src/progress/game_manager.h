#pragma once
// Holds the game speed setting.
#include "engine/core/component.h"

namespace boltsquad {

class GameManager : public ComponentOf<GameManager> {
public:
    static GameManager* Instance(Engine& engine);
    float GameSpeed() const { return _gameSpeed; }

    void OnCreate() override;

private:
    float _gameSpeed = 1;
};

}  // namespace boltsquad
