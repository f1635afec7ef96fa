#pragma once
// One stage's enemies: the root of a group template, holding every enemy bot of the stage
// (each on a holder object of its own, which its death removes). The wave manager copies the
// template and starts it.
#include <vector>

#include "combat/enemy_bot_base.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class EnemyBotsGroup : public ComponentOf<EnemyBotsGroup> {
public:
    EnemyBotsGroup() = default;

    // Seconds after which the late bots of the second scenario appear.
    static constexpr float LateArrival = 3;

    // Every enemy bot under the group, in hierarchy order; a bot removed by death reads null.
    const std::vector<Handle<EnemyBotBase>>& EnemyBots() const { return _enemyBots; }
    int BotsCount() const { return _botsCount; }

    // Every bot at once.
    void StartScenario1();
    // All but the last two at once, and each of the last two 3 s later; with two bots or fewer,
    // all of them 3 s later.
    void StartScenario2();

    // ---- Authoring: rebuilds the list from the bots under the group (its own object included).
    void CollectBots();

private:
    std::vector<Handle<EnemyBotBase>> _enemyBots;
    int _botsCount = 0;
};

}  // namespace boltsquad
