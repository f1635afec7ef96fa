#pragma once
// The random-play checker: random sessions played against the game through scripted input (the
// same commands as `--script`), with what must always hold checked after every frame:
// - "squad": the squad's own check (every fighter on the cell its record names, a cell occupied
//   exactly when a fighter stands on it, the leader listed first, the record holding the squad);
// - "leader": once the record is loaded and holds fighters, exactly one of them is the leader,
//   and it is the first;
// - "money": the money is never negative and the money counter's equals the record's;
// - "shown money": the money label shows the record's money;
// - "objects": the scene's live objects stay below a bound (no leak over a long session);
// - "preview": a fighter's release does what the drop preview showed last while it was held (a
//   merge with the fighter on the marked cell, a move onto the marked free cell, or, with no
//   marker or a refusal, the fighter back on its cell and the squad as it was);
// - "reload": at a `reload` command the save file holds the record as it stood, and the record
//   loaded afresh equals it (squad, money and level).
// A failing session is written as a script file, shrunk to a short script that still fails the
// same rule, and reported with its seed, the rule and the files' paths.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boltsquad {

class Engine;

struct CheckViolation {
    std::string Rule;
    std::string Detail;
    // The frame after which it was found, counted from the session's start.
    std::int64_t Frame = 0;
};

struct SessionOutcome {
    std::optional<CheckViolation> Violation;
    std::int64_t Frames = 0;
    // The most live objects seen after a frame.
    std::size_t MostObjects = 0;
};

// More live objects than this after a frame is a leak: a level's scene with its squad, enemies,
// bullets and coins stays well below it.
inline constexpr std::size_t MaxLiveObjects = 6000;

// A random session of `commands` commands made from `seed` alone (purchases, drags between random
// cells, onto fighters and off the grid, quick taps, double presses, start, steering, the result
// windows' buttons, reloads and waits), as script text.
std::string RandomSession(std::uint64_t seed, int commands);

// Plays `script` in a fresh game (a GameSession of its own, in a fresh data folder, its random
// source seeded with `seed`), so a session plays the same alone as among others; stops at the
// first violation. A malformed script is reported as the violation "script". `afterFrame`, when
// given, sees the game after each frame.
SessionOutcome CheckSession(std::string_view script, std::uint64_t seed,
                            const std::function<void(Engine&)>& afterFrame = {});

// The lines kept by removing chunks, then single lines, while `fails` still answers true for what
// is left; at most `trials` calls of `fails`.
std::vector<std::string> ShrinkLines(std::vector<std::string> lines,
                                     const std::function<bool(const std::vector<std::string>&)>& fails,
                                     int trials);

struct PlayCheckOptions {
    std::uint64_t FirstSeed = 1;
    // Sessions to play (seeds FirstSeed, FirstSeed + 1, ...); none: until Seconds have passed.
    std::optional<int> Sessions;
    double Seconds = 60;
    int Commands = 200;
    // Where a failing session's scripts are written.
    std::string OutDir = ".";
    // A script to check instead of random sessions (with the seed FirstSeed).
    std::string Replay;
};

// The command line's form: plays sessions, prints a summary (sessions, frames, game time,
// violations) on `out`, and answers 0, or 1 after a violation (reported on `err`), 2 for a
// replay file that cannot be read.
int RunPlayCheck(const PlayCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace boltsquad
