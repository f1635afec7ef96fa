#pragma once
// The balance simulator: whole games played headless from a fresh save by a policy that acts only
// through the game's own input (clicks on named widgets and pointer drags, as scripted play
// writes them), each until level 3 is won or a cap of battles is reached.
//
// Policies:
// - "merger": buys while it has money and a free cell, drags equal fighters (same weapon, same
//   level) onto each other, starts, and in battle holds a press on the ground under the nearest
//   enemy, so that the squad steers towards it;
// - "buyer": buys the same way, never merges, steers like the merger;
// - "idle": presses start with what it has and never steers.
//
// The game keeps process-wide state (the current engine, the random source, the data folder and
// some class-wide flags), so every game runs in a worker process of its own, started fresh from
// the parent: a game's result depends only on its policy and seed, whatever the number of jobs.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace boltsquad {

struct BattleRecord {
    int Level = 0;
    int Try = 0;  // 1 for the first battle of this level in the game
    bool Won = false;
    bool Stalled = false;  // stopped with no side hitting the other (StallWatch): counted as lost
    double Seconds = 0;    // game seconds from the start button to the battle's end
    int SquadSize = 0;     // fighters at the start
    int LevelsSum = 0;     // their levels summed, a new fighter counting 1
    int MoneyBefore = 0;
    int MoneyAfter = 0;  // once the result window shows (the reward paid)
};

struct GameRecord {
    std::string Policy;
    std::uint64_t Seed = 0;
    bool Finished = false;  // level 3 won
    double GameSeconds = 0;
    std::vector<BattleRecord> Battles;
    std::string Error;  // a worker that failed says why; its game counts as unfinished
};

inline const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"merger", "buyer", "idle"};
    return names;
}

// What a battle stands at, as far as hits go: any hit that lands on either side changes it.
struct BattleReading {
    int Stage = 0;
    int Squad = 0;            // fighters left
    int Enemies = 0;          // enemies come and not dead
    double EnemyHealth = 0;   // theirs, summed
    double LeaderHealth = 0;  // of the running segment
    bool operator==(const BattleReading&) const = default;
};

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

struct SimulateOptions {
    int Games = 10;
    std::vector<std::string> Policies{"merger"};
    std::uint64_t Seed = 1;
    int Jobs = 0;  // 0: every core
    int BattleCap = 30;
    std::string Json;
    std::string Plot;
};

// Plays one game in this process (the data folder and the random source are set for it here).
GameRecord PlayGame(const std::string& policy, std::uint64_t seed, int battleCap);

// The game's seed for game `index` of a run with seed `seed`: the same for every policy.
inline std::uint64_t GameSeed(std::uint64_t seed, int index) {
    return seed * 1000003u + static_cast<unsigned>(index);
}

// Plays every (policy, game) in worker processes, at most `jobs` at once; in policy, then game order.
std::vector<GameRecord> PlayGames(const SimulateOptions& options);

// The printed table, the JSON and the SVG chart of a run's records.
std::string SimulationTable(const std::vector<GameRecord>& games, double wallSeconds, int jobs);
std::string SimulationJson(const std::vector<GameRecord>& games, double wallSeconds, int jobs);
std::string SimulationPlot(const std::vector<GameRecord>& games);

// The command line's form: plays, prints the table on `out`, writes the files; 0, or 1 when a
// file cannot be written or a worker failed.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace boltsquad
