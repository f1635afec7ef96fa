#pragma once
// The enemy kinds that fight exactly as EnemyBot1 does; only their templates differ (look,
// size, guns, health). They keep names of their own so that a group and a test can tell them
// apart.
#include "combat/enemy_bot1.h"

namespace boltsquad {

class Shade : public ComponentOf<Shade, EnemyBot1> {
public:
    Shade() = default;
};

class SpiderBot : public ComponentOf<SpiderBot, EnemyBot1> {
public:
    SpiderBot() = default;
};

class SpookBot : public ComponentOf<SpookBot, EnemyBot1> {
public:
    SpookBot() = default;
};

}  // namespace boltsquad
