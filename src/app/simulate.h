#pragma once
// The balance simulator: whole games played headless from a fresh save by a policy
// (simulate_policy.h) that acts only through the game's own input, each until level 3 is won or a
// cap of battles is reached. Each game is a GameSession of its own, so a game's record depends
// only on its policy and seed: the games of a run play side by side on threads in one process,
// and the records are the same for any number of jobs. `Isolate` plays each game in a worker
// process instead, so that a game that crashes costs only its own record.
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
    // The enemies that came on the field, those of them that waited more than MeetSeconds from
    // their arrival for the squad's first hit (or never had one), and the longest such wait.
    int EnemiesCame = 0;
    int EnemiesUnmet = 0;
    double LongestUnmet = 0;
};

// An enemy is met when the squad's fire first hits it; the battle's pace asks for it within this
// many seconds of its arrival.
inline constexpr double MeetSeconds = 20;

struct GameRecord {
    std::string Policy;
    std::uint64_t Seed = 0;
    bool Finished = false;  // level 3 won
    double GameSeconds = 0;
    std::vector<BattleRecord> Battles;
    std::string Error;  // a worker that failed says why; its game counts as unfinished
};

inline const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"merger", "buyer", "idle", "still", "tutorial"};
    return names;
}

struct SimulateOptions {
    int Games = 10;
    std::vector<std::string> Policies{"merger"};
    std::uint64_t Seed = 1;
    int Jobs = 0;  // 0: every core
    int BattleCap = 30;
    bool Isolate = false;  // each game in a worker process of its own
    std::string Json;
    std::string Plot;
};

// Plays one game in a fresh data folder of its own, on the calling thread.
GameRecord PlayGame(const std::string& policy, std::uint64_t seed, int battleCap);

// The game's seed for game `index` of a run with seed `seed`: the same for every policy.
inline std::uint64_t GameSeed(std::uint64_t seed, int index) {
    return seed * 1000003u + static_cast<unsigned>(index);
}

// Plays every (policy, game), at most `jobs` at once; the records in policy, then game order.
std::vector<GameRecord> PlayGames(const SimulateOptions& options);

// The command line's form: plays, prints the table on `out`, writes the files; 0, or 1 when a
// file cannot be written or a game failed.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace boltsquad
