#pragma once
// The balance simulator's players. A policy acts only through scripted input (clicks on named
// widgets, pointer drags, a held press on the ground), as a player's hands would, and reads the
// game only through its snapshot (TakeSnapshot), as a player's eyes would:
// - "merger": buys while it has money and a free cell, drags equal fighters (same weapon, same
//   level) onto each other, starts, and in battle holds a press on the ground under the nearest
//   enemy, so that the squad steers towards it;
// - "buyer": buys the same way, never merges, steers like the merger;
// - "idle": presses start with what it has and never steers;
// - "still": builds like the merger, never steers;
// - "tutorial": in a fresh game does only what the tutorial's hand shows (taps where it taps,
//   drags along its gestures, which ends with the start button), then steers like the merger;
//   once the tutorial is over it plays like the merger.
#include <cstdint>
#include <string>

#include "app/script_runner.h"
#include "content/game_snapshot.h"

namespace boltsquad {

class Engine;

struct Policy {
    bool Buys = true;
    bool Merges = true;
    bool Steers = true;
    bool FollowsTheHand = false;
};
// The policy of a name of PolicyNames().
Policy PolicyNamed(const std::string& name);

// What a battle stands at, as far as hits go: any hit that lands on either side changes it.
struct BattleReading {
    int Stage = 0;
    int Squad = 0;            // fighters left
    int Enemies = 0;          // enemies come and not dead
    double EnemyHealth = 0;   // theirs, summed
    double LeaderHealth = 0;  // of the running segment
    bool operator==(const BattleReading&) const = default;
};

BattleReading ReadBattle(const GameSnapshot& snapshot);

// Tells a battle that has stopped from a long one. A battle stalls when its reading has not
// changed for `StallWindow` game seconds: no side hits the other, so it can never end. A battle
// that goes on changing is played to its end, up to `HardCap` seconds as a last guard.
class StallWatch {
public:
    static constexpr double StallWindow = 60;
    static constexpr double HardCap = 900;

    // One look at the battle `seconds` after its start; true once it counts as stalled.
    bool Stalled(double seconds, const BattleReading& reading) {
        if (!_seen || !(reading == _last)) {
            _seen = true;
            _last = reading;
            _changedAt = seconds;
        }
        return seconds - _changedAt > StallWindow || seconds > HardCap;
    }
    // Seconds since the reading last changed, as of the last look.
    double Quiet(double seconds) const { return _seen ? seconds - _changedAt : 0; }

private:
    bool _seen = false;
    BattleReading _last;
    double _changedAt = 0;
};

// One game played through scripted input: commands are written as script text, parsed and played
// at once, so the policy acts only as a player's input would.
class SimulatedGame {
public:
    explicit SimulatedGame(Engine& engine);
    ~SimulatedGame();
    SimulatedGame(const SimulatedGame&) = delete;
    SimulatedGame& operator=(const SimulatedGame&) = delete;

    // Plays the script text to its end; a malformed text throws.
    void Play(const std::string& text);
    GameSnapshot Snapshot();
    double Seconds() const;

private:
    Engine& _engine;
    ScriptRunner _runner;
    std::int64_t _frames = 0;
};

// Buys while there is money and a free cell; with `merge`, drags equal fighters together and buys
// again with the room a merge makes.
void Build(SimulatedGame& game, bool merge);

enum class BattleEnd { Won, Lost, Stalled };

// How soon the squad meets (first hits) each enemy after it comes on the field.
struct Meetings {
    int Came = 0;
    int Unmet = 0;  // waited more than MeetSeconds
    double LongestWait = 0;
};

// Does what the tutorial's hand shows while it shows something in the building phase: a tap
// where it rests, a drag along its gesture. True once the battle has started (the hand's last
// tap is on the start button).
bool FollowTheHand(SimulatedGame& game);

// Plays the battle from the start button (pressed here unless `started`) to its end, steering
// with `steer`.
BattleEnd Battle(SimulatedGame& game, bool steer, bool started = false, Meetings* meetings = nullptr);

}  // namespace boltsquad
