/*
 * Gathers the bots under the group into handles and activates them from that list, so CollectBots
 * has to fill it first.
 */
#include "combat/enemy_bots_group.h"

#include "core/component_extensions.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void EnemyBotsGroup::CollectBots() {
    _enemyBots.clear();
    for (EnemyBotBase* bot : Object().GetComponentsInChildren<EnemyBotBase>(true))
        _enemyBots.emplace_back(bot);
    _botsCount = static_cast<int>(_enemyBots.size());
}

void EnemyBotsGroup::StartScenario1() {
    for (const auto& bot : _enemyBots)
        if (bot) bot->Activate();
}

void EnemyBotsGroup::StartScenario2() {
    const std::size_t count = _enemyBots.size();
    // The size is unsigned, so two or fewer must be caught before subtracting. Five bots give 3:
    // indices 0 to 2 start now, 3 and 4 later through handles that are tested again on arrival.
    const std::size_t atOnce = count > 2 ? count - 2 : 0;
    for (std::size_t n = 0; n < count; ++n) {
        Handle<EnemyBotBase> bot = _enemyBots[n];
        if (n < atOnce) {
            if (bot) bot->Activate();
            continue;
        }
        StartRoutine(ComponentExtensions::DoAfterSeconds(
            *this,
            [bot] {
                if (bot) bot->Activate();
            },
            LateArrival));
    }
}

}  // namespace boltsquad
