#pragma once
// The coin shower: the visible reward for a cleared stage. Each coin hops to a landing spot of
// its own (no spot twice in one shower), spins, flies to the squad's leader 2 s after it
// appeared and pays 10 money. The first payment after a quiet spell of 10 s also raises
// "firstScoreDonate", on which the leader plays its coin effect.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class Coin;

class CoinsManager : public ComponentOf<CoinsManager> {
public:
    CoinsManager() = default;

    static constexpr int CoinValue = 10;
    static constexpr float CoinInterval = 0.1f;
    static constexpr float HopHeight = 2;
    static constexpr float HopDuration = 1;
    static constexpr float LatchDuration = 10;

    static CoinsManager* Instance(Engine& engine);

    // A shower of `coinsCount` coins starting at `spawnStartPosition`. A shower still running goes
    // on with the new start position and the new free spots.
    void SpawnCoins(glm::vec3 spawnStartPosition, int coinsCount);
    // One coin reached the leader: 10 money, whatever `count` says.
    void DonateToScore(int count = 1);

    // The steps of a shower.
    Coin* CreateCoin();
    // A free landing spot of the running shower, taken out of the free list; null when none is left.
    SceneObject* GetPoint();

    bool FirstScoreDonate() const { return _firstScoreDonate; }
    const std::vector<Handle<SceneObject>>& Points() const { return _points; }
    int FreePoints() const { return static_cast<int>(_currentPoints.size()); }
    // Coins of the showers that are still in the scene.
    int CoinsInScene() const;

    void OnCreate() override;

    // ---- Authoring (the scene and tests)
    void SetCoinTemplate(const SceneObject* coin) { _coinTemplate = const_cast<SceneObject*>(coin); }
    void AddPoint(SceneObject& point) { _points.emplace_back(&point); }

private:
    Routine Spawn(int count);

    Handle<SceneObject> _coinTemplate;
    std::vector<Handle<SceneObject>> _points;
    std::vector<Handle<SceneObject>> _currentPoints;
    glm::vec3 _spawnStartPosition{0};
    bool _firstScoreDonate = false;
};

}  // namespace boltsquad
