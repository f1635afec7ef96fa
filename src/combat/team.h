#pragma once
// Sides. Two sides are the same side when their indices are equal; Team objects themselves
// are never compared, so every bot, bullet and beam gun can own its own copy.
#include <cstdint>

#include "engine/core/material.h"

namespace boltsquad {

// MyTeam is the player's side and EnemyTeam the enemies'; the others are sides like any other.
enum class TeamIndex : std::int32_t {
    Neutral = 0,
    EnemyTeam = 1,
    MyTeam = 2,
    Team1 = 3,
    Team2 = 4,
    Team3 = 5,
    Team4 = 6,
};

class Team {
public:
    Team() = default;
    explicit Team(boltsquad::TeamIndex index, Colour colour = DefaultColour)
        : _teamIndex(index), _teamColor(colour) {}

    // Stored as raw 0..255 numbers; nothing in the game reads the colour.
    static constexpr Colour DefaultColour{145, 145, 145, 200};

    boltsquad::TeamIndex TeamIndex() const { return _teamIndex; }
    Colour TeamColor() const { return _teamColor; }

private:
    boltsquad::TeamIndex _teamIndex = boltsquad::TeamIndex::Neutral;
    Colour _teamColor = DefaultColour;
};

}  // namespace boltsquad
