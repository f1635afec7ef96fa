/*
 * Plays the game many times over without a player and reports how often each level is won.
 * PlayGames forks one worker process per game; the worker runs PlayGame, which alternates a
 * building phase (Build) with a fight (Battle), and sends its record back through a pipe as JSON.
 * The play goes in as script text, while decisions are read from snapshots and from the live
 * combat objects. Figures then groups the records by policy and level, and the table, the JSON and
 * the plot are three views of those groups. RunSimulate ties it together: it plays the games
 * first, prints the table, then writes the files asked for.
 */
#include "app/simulate.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "app/session_folder.h"
#include "combat/enemy_bot_base.h"
#include "combat/enemy_bots_group.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "content/content.h"
#include "content/game_snapshot.h"
#include "content/squad_content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "squad/bots_parent.h"

namespace boltsquad {
namespace {

// One frame length serves for stepping the engine and for turning frame counts into seconds, so
// the two cannot drift apart.
constexpr float Dt = ScriptRunner::FrameTime;
// How often the steering follows the nearest enemy.
constexpr int SteerFrames = 15;

// Two decimals, so a coordinate written into a script is rounded to a hundredth: 1.2 becomes
// "1.20".
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// One game played through scripted input: commands are written as script text, parsed and played
// at once, so the policy acts only as a player's input would.
class SimulatedGame {
public:
    // Holds the engine by reference and detaches from it on destruction, so the engine must
    // outlive this object; PlayGame declares the engine first for that reason.
    explicit SimulatedGame(Engine& engine) : _engine(engine) { _runner.Attach(engine); }
    ~SimulatedGame() { _runner.Detach(); }

    // Each call replaces the runner's script and plays it to its end before returning. Pointer
    // input takes effect in the next frame stepped, so texts that need a result end in a wait.
    // Text that does not parse throws, which PlayGame turns into the record's error.
    void Play(const std::string& text) {
        if (auto error = _runner.Parse(text)) throw std::runtime_error("simulated input: " + error->Text());
        while (_runner.Advance()) {
            _engine.Step(Dt);
            ++_frames;
        }
    }
    GameSnapshot Snapshot() { return TakeSnapshot(_engine); }
    // Derived from the frame count rather than summed, so rounding does not build up: 90 frames
    // give 1.5 s. This is game time, not wall time.
    double Seconds() const { return static_cast<double>(_frames) * Dt; }

private:
    Engine& _engine;
    ScriptRunner _runner;
    std::int64_t _frames = 0;
};

std::string World(glm::vec3 p) { return "world " + Num(p.x) + " " + Num(p.y) + " " + Num(p.z); }

// Mixes the snapshot (stage, squad size) with the live wave manager (enemies, healths), so `s`
// must have been taken with no frame stepped since. Dead and inactive enemies are left out of both
// the count and the health sum. Without a manager those figures keep their defaults.
BattleReading ReadBattle(const GameSnapshot& s) {
    BattleReading r;
    r.Stage = s.Battle ? s.Battle->Stage : 0;
    r.Squad = static_cast<int>(s.Squad.size());
    if (EnemyBotsManager* waves = EnemyBotsManager::Instance()) {
        for (const auto& group : waves->Groups())
            if (group)
                for (const auto& bot : group->EnemyBots())
                    if (bot && !bot->Died() && bot->Object().ActiveInHierarchy()) {
                        ++r.Enemies;
                        r.EnemyHealth += bot->Health();
                    }
        if (PlayerBot* leader = waves->PlayerBot()) r.LeaderHealth = leader->Health();
    }
    return r;
}

// A scene without battle data counts as building, so it reads as neither won nor lost.
BattlePhase PhaseOf(const GameSnapshot& s) { return s.Battle ? s.Battle->Phase : BattlePhase::Building; }

// Buys while there is money and a free cell; the merger then drags equal fighters together and
// buys again with the room a merge makes.
void Build(SimulatedGame& game, bool merge) {
    std::set<std::pair<int, int>> refused;  // pairs of cells whose drag merged nothing
    // Each round makes one purchase or one drag and then looks at the game afresh, because either
    // changes the money, the cells and the squad. The bound ends the phase even when purchases or
    // merges keep failing to change anything.
    for (int step = 0; step < 200; ++step) {
        GameSnapshot s = game.Snapshot();
        const int money = s.Money.value_or(0);
        if (money > 0 && static_cast<int>(s.Occupied.size()) < GridCellCount) {
            game.Play("click GetFightersButton\nwait 0.5s\n");
            continue;
        }
        // The policy that does not merge is done as soon as its money is gone or the grid is full.
        if (!merge) return;
        // Takes the first pair in list order with the same weapon and level whose drag has not
        // failed before. Both loops test `pair`, so the search stops at the first find.
        std::optional<std::pair<std::size_t, std::size_t>> pair;
        for (std::size_t a = 0; a < s.Squad.size() && !pair; ++a)
            for (std::size_t b = a + 1; b < s.Squad.size() && !pair; ++b) {
                const FighterSnapshot& x = s.Squad[a];
                const FighterSnapshot& y = s.Squad[b];
                if (x.Weapon != y.Weapon || x.Level != y.Level) continue;
                // Packs a cell into one number, distinct while k stays within 0 to 15: cell i 2, k
                // 3 gives 35. The pair is remembered by cells because list positions shift when
                // the squad changes.
                const int cx = x.Cell.i * 16 + x.Cell.k, cy = y.Cell.i * 16 + y.Cell.k;
                // Without this a drag that merges nothing would be picked again in each following
                // round until the 200 were used up.
                if (refused.count({cx, cy})) continue;
                pair = {a, b};
            }
        if (!pair) return;
        // The plain fighter is carried onto the other (the leader stays where it stands).
        const FighterSnapshot& stay =
            s.Squad[pair->second].Rank == BotRang::master ? s.Squad[pair->second] : s.Squad[pair->first];
        // Compares addresses, not values, to find which of the two was chosen to stay; the other
        // is carried. `stay` must therefore remain a reference into the snapshot.
        const FighterSnapshot& carried =
            &stay == &s.Squad[pair->first] ? s.Squad[pair->second] : s.Squad[pair->first];
        // Both ends of the drag are aimed 1.2 above the fighters' positions before being projected
        // to the screen.
        const glm::vec3 lift(0, 1.2f, 0);
        const std::string from = World(carried.Position + lift), to = World(stay.Position + lift);
        const std::size_t before = s.Squad.size();
        // The waits between the steps give the game frames in which to see the press, the drag and
        // the drop separately, and a few more to settle before the squad is counted.
        game.Play("press " + from + "\nwait 2\nmove " + to + "\nwait 10\nrelease " + to + "\nwait 10\n");
        // A merge turns two fighters into one, so a squad that has not shrunk means that the drag
        // failed. The cells come from the snapshot taken before the drag, in the same order as the
        // check above.
        if (game.Snapshot().Squad.size() >= before)
            refused.insert({s.Squad[pair->first].Cell.i * 16 + s.Squad[pair->first].Cell.k,
                            s.Squad[pair->second].Cell.i * 16 + s.Squad[pair->second].Cell.k});
    }
}

// The nearest enemy that has come and not died, as seen from the squad; none when none is there.
std::optional<glm::vec3> NearestEnemy() {
    // Reads the live objects, not a snapshot, so the answer holds for the moment of the call.
    EnemyBotsManager* waves = EnemyBotsManager::Instance();
    BotsParent* squad = BotsParent::Instance();
    if (!waves || !squad) return std::nullopt;
    const glm::vec3 from = squad->Object().Position();
    std::optional<glm::vec3> best;
    for (const auto& group : waves->Groups())
        if (group)
            for (const auto& bot : group->EnemyBots())
                if (bot && !bot->Died() && bot->Object().ActiveInHierarchy()) {
                    const glm::vec3 at = bot->Object().Position();
                    // The comparison is strict, so of two enemies equally far away the first in
                    // group order is kept.
                    if (!best || glm::distance(from, at) < glm::distance(from, *best)) best = at;
                }
    return best;
}

// How far the squad must move sideways for its fighter nearest to `x` across the lane to stand
// in line with it: a still enemy between two columns of fighters is missed by both.
float LineUpWith(const GameSnapshot& s, float x) {
    // Keeps the sign, so the result is a move and not just a distance. With fighters at x -1 and
    // 0.5 and an enemy at 1, the offsets are 2 and 0.5, and 0.5 is returned. An empty squad gives
    // 0.
    std::optional<float> best;
    for (const FighterSnapshot& f : s.Squad)
        if (!best || std::abs(x - f.Position.x) < std::abs(*best)) best = x - f.Position.x;
    return best.value_or(0);
}

// When no hit has landed for a while, the steering aims half a cell to one side of the enemy,
// then to the other, as a player does who sees the shots go nowhere: in line with an enemy's own
// guns, the squad's bullets and the enemy's shoot each other down and neither side is hit.
float Nudge(double quiet) {
    constexpr double Patience = 8;
    if (quiet < Patience) return 0;
    // Changes side every 8 quiet seconds: from 8 to 16 the quotient is 1, which is odd and gives
    // 0.5; from 16 to 24 it is 2 and gives -0.5; then it starts over.
    return static_cast<int>(quiet / Patience) % 2 ? 0.5f : -0.5f;
}

// Stalled is kept apart from Lost because PlayGame leaves a stalled battle by reloading, where no
// result window is waited for.
enum class BattleEnd { Won, Lost, Stalled };

// Plays the battle from the start button to its end. Steering holds a press on the ground ahead of
// the squad and moves it sideways by a share of the distance between the nearest enemy (nudged
// aside while no hit lands) and the fighter nearest to it across the lane, so a fighter closes on
// it whatever the exact mapping from pointer to squad.
BattleEnd Battle(SimulatedGame& game, bool steer) {
    // Taken before the click, so the times given to the watch count from the start of this battle
    // and not of the game.
    const double start = game.Seconds();
    game.Play("click StartButton\nwait 1\n");
    StallWatch watch;
    bool held = false;
    // The pointer's place across the lane, carried from one round to the next; each round corrects
    // it rather than setting it anew.
    float aim = 0;
    std::string at;
    for (;;) {
        const GameSnapshot s = game.Snapshot();
        const BattlePhase phase = PhaseOf(s);
        const bool over = phase == BattlePhase::Won || phase == BattlePhase::Lost;
        // A battle that is already decided is not tested for a stall, so a win or loss seen in
        // this round takes precedence. For a battle that reaches neither, the watch is the way out
        // of this loop.
        const bool stalled = !over && watch.Stalled(game.Seconds() - start, ReadBattle(s));
        if (over || stalled) {
            // Lets go at the last point used, so that the pointer is up again before the next
            // button is clicked.
            if (held) game.Play("release " + at + "\n");
            return stalled                     ? BattleEnd::Stalled
                   : phase == BattlePhase::Won ? BattleEnd::Won
                                               : BattleEnd::Lost;
        }
        // While no enemy is there the pointer stays where it was, still held down if it had been
        // pressed.
        if (steer)
            if (std::optional<glm::vec3> enemy = NearestEnemy()) {
                const float target = enemy->x + Nudge(watch.Quiet(game.Seconds() - start));
                // Moves by 0.4 of the offset that remains, measured afresh each round: with aim at
                // 1 and the fighter 0.5 short of the target, aim becomes 1.2. The smaller share
                // damps overshoot, and the clamp stops aim from running on when the squad cannot
                // follow.
                aim = std::clamp(aim + 0.4f * LineUpWith(s, target), -4.0f, 4.0f);
                at = World(glm::vec3(aim, 0, 1));
                // The first command of a battle must be the press; later ones move the same held
                // pointer.
                game.Play((held ? "move " : "press ") + at + "\n");
                held = true;
            }
        // Steps the game even when nothing was steered; without it the loop would look at the same
        // frame forever. Fifteen frames make four looks per game second.
        game.Play("wait " + std::to_string(SteerFrames) + "\n");
    }
}

// Fighter levels count from 0 here, so one is added for each: levels 0, 0 and 2 give 1 + 1 + 3 =
// 5. This way a larger squad of new fighters also raises the sum.
int LevelsSum(const GameSnapshot& s) {
    int sum = 0;
    for (const FighterSnapshot& f : s.Squad) sum += f.Level + 1;
    return sum;
}

// This is both what a worker sends to its parent and the form of each game in the JSON report. A
// key added or renamed here must be changed in FromJson too.
nlohmann::json ToJson(const GameRecord& g) {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& b : g.Battles)
        battles.push_back({{"level", b.Level},
                           {"try", b.Try},
                           {"won", b.Won},
                           {"stalled", b.Stalled},
                           {"seconds", b.Seconds},
                           {"squadSize", b.SquadSize},
                           {"levelsSum", b.LevelsSum},
                           {"moneyBefore", b.MoneyBefore},
                           {"moneyAfter", b.MoneyAfter}});
    nlohmann::json j{{"policy", g.Policy},
                     {"seed", g.Seed},
                     {"finished", g.Finished},
                     {"gameSeconds", g.GameSeconds},
                     {"battles", std::move(battles)}};
    // Left out when empty, so the presence of the key marks a failed game.
    if (!g.Error.empty()) j["error"] = g.Error;
    return j;
}

// Throws on a key that is absent or of the wrong type, which the parent treats as a worker without
// a result. The battle values are filled in by position, so their order here must match the order
// of the fields in BattleRecord.
GameRecord FromJson(const nlohmann::json& j) {
    GameRecord g;
    g.Policy = j.at("policy").get<std::string>();
    g.Seed = j.at("seed").get<std::uint64_t>();
    g.Finished = j.at("finished").get<bool>();
    g.GameSeconds = j.at("gameSeconds").get<double>();
    for (const auto& b : j.at("battles"))
        g.Battles.push_back({b.at("level").get<int>(), b.at("try").get<int>(), b.at("won").get<bool>(),
                             b.at("stalled").get<bool>(), b.at("seconds").get<double>(),
                             b.at("squadSize").get<int>(), b.at("levelsSum").get<int>(),
                             b.at("moneyBefore").get<int>(), b.at("moneyAfter").get<int>()});
    if (j.contains("error")) g.Error = j.at("error").get<std::string>();
    return g;
}

// The value below which `q` of the values lie (nearest rank); 0 for none.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With five values and q 0.9 the rank is ceil(4.5) = 5, the largest; with four and q 0.5 it is
    // 2, the second smallest, with no averaging of the middle two. The clamp below keeps q 0 from
    // giving index -1.
    std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Sums over all games of one policy at one level. The lists hold one entry per battle, so a game
// that tries a level often weighs more in the medians than one that wins at once.
struct LevelFigures {
    int Battles = 0, Wins = 0, Stalls = 0;
    int GamesReaching = 0, FirstTryWins = 0, GamesWinning = 0, MostTriesToWin = 0;
    std::vector<double> Seconds, SquadSize, LevelsSum, MoneyBefore, MoneyAfter;
    // Stalled battles are in the divisor but not among the wins, so they lower the rate as losses
    // do.
    double WinRate() const { return Battles ? static_cast<double>(Wins) / Battles : 0; }
};

// FinishedMinutes has entries for finished games alone, while GameSeconds also adds up the games
// that were cut short or failed.
struct PolicyFigures {
    std::string Policy;
    int Games = 0, Finished = 0, Failed = 0;
    std::vector<double> FinishedMinutes;
    double GameSeconds = 0;
    std::map<int, LevelFigures> Levels;
};

std::vector<PolicyFigures> Figures(const std::vector<GameRecord>& games) {
    std::vector<PolicyFigures> out;
    for (const GameRecord& g : games) {
        // A linear search in a vector keeps the policies in the order in which they first appear
        // in the records, which is then the order in the table, the JSON and the plot.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const PolicyFigures& p) { return p.Policy == g.Policy; });
        if (it == out.end()) {
            out.push_back({});
            out.back().Policy = g.Policy;
            // Adding an element may move the vector's storage, so the old iterator must not be
            // used any more.
            it = out.end() - 1;
        }
        PolicyFigures& p = *it;
        ++p.Games;
        p.GameSeconds += g.GameSeconds;
        if (!g.Error.empty()) ++p.Failed;
        if (g.Finished) {
            ++p.Finished;
            p.FinishedMinutes.push_back(g.GameSeconds / 60);
        }
        // Starts empty for each game, so a level fought five times by one game counts five battles
        // but one game reaching it.
        std::set<int> reached;
        for (const BattleRecord& b : g.Battles) {
            LevelFigures& l = p.Levels[b.Level];
            ++l.Battles;
            l.Wins += b.Won;
            l.Stalls += b.Stalled;
            l.Seconds.push_back(b.Seconds);
            l.SquadSize.push_back(b.SquadSize);
            l.LevelsSum.push_back(b.LevelsSum);
            l.MoneyBefore.push_back(b.MoneyBefore);
            l.MoneyAfter.push_back(b.MoneyAfter);
            if (reached.insert(b.Level).second) ++l.GamesReaching;
            if (b.Won) {
                ++l.GamesWinning;
                if (b.Try == 1) ++l.FirstTryWins;
                l.MostTriesToWin = std::max(l.MostTriesToWin, b.Try);
            }
        }
    }
    return out;
}

// Takes a share, not a percentage: 0.667 gives "67%".
std::string Percent(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", v * 100);
    return text;
}

}  // namespace

// Engine, random seed and data folder belong to the whole process, so two games must not run at
// once in one process; PlayGames gives each its own.
GameRecord PlayGame(const std::string& policy, std::uint64_t seed, int battleCap) {
    GameRecord record;
    record.Policy = policy;
    record.Seed = seed;
    // Must come before the engine: it points saving and the log at a fresh folder, so no earlier
    // save is picked up. Being declared first it also goes last, after the engine has been
    // destroyed.
    SessionFolder folder("boltsquad-simulate");
    // Seeded before the engine and the scene are made, so random draws during loading follow the
    // seed as well.
    Random::Seed(seed);
    Engine engine;
    RegisterContent();
    engine.LoadScene(GameSceneIndex);
    SimulatedGame game(engine);
    // "idle" neither buys nor steers, "merger" does everything, and any other name buys and steers
    // without merging.
    const bool buys = policy != "idle", merges = policy == "merger", steers = policy != "idle";
    // Counts battles per level for the whole game; it lives outside the engine, so a reload does
    // not reset it.
    std::map<int, int> tries;
    try {
        game.Play("wait 15\n");
        // The cap counts battles of every outcome, stalled ones included, so a policy that cannot
        // win still comes to an end.
        while (static_cast<int>(record.Battles.size()) < battleCap) {
            if (buys) Build(game, merges);
            GameSnapshot s = game.Snapshot();
            BattleRecord b;
            b.Level = s.Level.value_or(0);
            b.Try = ++tries[b.Level];
            b.SquadSize = static_cast<int>(s.Squad.size());
            b.LevelsSum = LevelsSum(s);
            b.MoneyBefore = s.Money.value_or(0);
            const double start = game.Seconds();
            const BattleEnd end = Battle(game, steers);
            b.Won = end == BattleEnd::Won;
            b.Stalled = end == BattleEnd::Stalled;
            // Read as soon as the battle ends, so the wait for the result window is not part of
            // its length.
            b.Seconds = game.Seconds() - start;
            if (b.Stalled) {
                // Nothing ends a battle that no one fights: the player leaves and comes back.
                b.MoneyAfter = game.Snapshot().Money.value_or(0);
                record.Battles.push_back(b);
                game.Play("reload\nwait 15\n");
                continue;
            }
            // The result window opens a little after the end; its reward is then paid.
            for (int n = 0; n < 40 && !game.Snapshot().Screen.value_or(ScreenSnapshot{}).Window; ++n)
                game.Play("wait 0.25s\n");
            // The loop above waits for at most 40 times 0.25 s, which is 10 game seconds, and goes
            // on even if no window has come. This further wait gives the reward time to reach the
            // money read next.
            game.Play("wait 0.5s\n");
            b.MoneyAfter = game.Snapshot().Money.value_or(0);
            record.Battles.push_back(b);
            // After the last level there is nothing to go on to, so the game ends here without a
            // click.
            if (b.Won && b.Level >= MaxGameLevel) {
                record.Finished = true;
                break;
            }
            game.Play(std::string("click ") + (b.Won ? "NextLevelButton" : "RestartButton") + "\nwait 15\n");
        }
    } catch (const std::exception& e) {
        // Battles already recorded are kept, so a failed game still adds them to the figures; the
        // one under way is lost.
        record.Error = e.what();
    }
    record.GameSeconds = game.Seconds();
    // Told while the session folder still exists, so whatever the game does on quitting has its
    // data folder.
    engine.NotifyQuit();
    return record;
}

std::vector<GameRecord> PlayGames(const SimulateOptions& o) {
    struct Job {
        std::string Policy;
        std::uint64_t Seed;
    };
    std::vector<Job> jobs;
    // The seed depends on the game's number and not on the policy, so each policy meets the same
    // series of seeds and can be compared game by game.
    for (const std::string& policy : o.Policies)
        for (int n = 0; n < o.Games; ++n) jobs.push_back({policy, GameSeed(o.Seed, n)});
    // Sized up front and filled by job index, so the order of the records does not depend on which
    // worker ends first.
    std::vector<GameRecord> results(jobs.size());
    const int parallel =
        std::max(1, o.Jobs > 0 ? o.Jobs : static_cast<int>(std::thread::hardware_concurrency()));
    struct Worker {
        std::size_t Index;
        int Fd;
        std::string Output;
    };
    std::map<pid_t, Worker> running;
    std::size_t next = 0;
    // Empties the stdio buffers before forking; otherwise a child would inherit pending text and
    // might print it a second time.
    std::fflush(nullptr);
    while (next < jobs.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && next < jobs.size()) {
            int fds[2];
            if (::pipe(fds) != 0) throw std::runtime_error("simulate: cannot make a pipe");
            const pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("simulate: cannot start a worker");
            if (pid == 0) {
                ::close(fds[0]);
                Log::SetEcho(false);
                std::string text;
                // Nothing may be thrown past this point in the child, or it would unwind into the
                // parent's code and carry on as a second parent. For the same reason it leaves
                // through _exit, without running the parent's cleanup.
                try {
                    text = ToJson(PlayGame(jobs[next].Policy, jobs[next].Seed, o.BattleCap)).dump();
                } catch (const std::exception& e) {
                    GameRecord failed;
                    failed.Policy = jobs[next].Policy;
                    failed.Seed = jobs[next].Seed;
                    failed.Error = e.what();
                    text = ToJson(failed).dump();
                }
                for (std::size_t at = 0; at < text.size();) {
                    // A pipe may take less than was offered, so the rest is sent in further
                    // rounds. If writing fails, the text stays cut short and the parent's parse
                    // reports it.
                    ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
                    if (n <= 0) break;
                    at += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            // The parent has closed its write end by now, before the next fork, so no later child
            // inherits it. The child is then the sole writer, and its exit shows up as the end of
            // the data.
            running[pid] = {next++, fds[0], {}};
        }
        // Read from every worker as it writes, so none waits on a full pipe; reap those that end.
        std::vector<pollfd> polls;
        // Runs parallel to `polls`: the same index names the same worker. Both are rebuilt each
        // round, so erasing from `running` below does not disturb them.
        std::vector<pid_t> pids;
        for (auto& [pid, w] : running) {
            polls.push_back({w.Fd, POLLIN, 0});
            pids.push_back(pid);
        }
        ::poll(polls.data(), polls.size(), -1);
        for (std::size_t n = 0; n < polls.size(); ++n) {
            // A hang-up also leads to a read, since data may still be in the pipe; only a read
            // that brings nothing ends the worker.
            if (!(polls[n].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[pids[n]];
            char buffer[65536];
            ssize_t got = ::read(w.Fd, buffer, sizeof buffer);
            // One read per round, up to 64 KiB, then on to the next worker; a longer record is
            // gathered over several rounds.
            if (got > 0) {
                w.Output.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            ::close(w.Fd);
            int status = 0;
            ::waitpid(pids[n], &status, 0);
            GameRecord& r = results[w.Index];
            try {
                // An empty or cut text throws before `r` is assigned, so the record is still blank
                // and gets its policy and seed from the job.
                r = FromJson(nlohmann::json::parse(w.Output));
            } catch (const std::exception&) {
                r.Policy = jobs[w.Index].Policy;
                r.Seed = jobs[w.Index].Seed;
                // This is the raw value from waitpid, not the exit code: on Linux an exit code of
                // 1 shows as 256.
                r.Error = "the worker ended with status " + std::to_string(status) + " and no result";
            }
            running.erase(pids[n]);
        }
    }
    return results;
}

// `jobs` divides the speed below and must be at least 1; RunSimulate settles it before calling.
std::string SimulationTable(const std::vector<GameRecord>& games, double wallSeconds, int jobs) {
    std::ostringstream s;
    double gameSeconds = 0;
    for (const PolicyFigures& p : Figures(games)) {
        gameSeconds += p.GameSeconds;
        s << "policy " << p.Policy << ": " << p.Games << " games\n";
        s << "  level  battles  win rate  stalled  1st try  most tries  median s  p90 s  squad  levels  "
             "money before  money after\n";
        for (const auto& [level, l] : p.Levels) {
            char line[256];
            std::snprintf(
                line, sizeof line,
                "  %5d  %7d  %8s  %7d  %7s  %10d  %8.1f  %5.1f  %5.1f  %6.1f  %12.0f  %11.0f\n", level,
                l.Battles, Percent(l.WinRate()).c_str(), l.Stalls,
                Percent(l.GamesReaching ? static_cast<double>(l.FirstTryWins) / l.GamesReaching : 0).c_str(),
                l.MostTriesToWin, Quantile(l.Seconds, 0.5), Quantile(l.Seconds, 0.9),
                Quantile(l.SquadSize, 0.5), Quantile(l.LevelsSum, 0.5), Quantile(l.MoneyBefore, 0.5),
                Quantile(l.MoneyAfter, 0.5));
            s << line;
        }
        s << "  finished " << p.Finished << "/" << p.Games << " games";
        if (!p.FinishedMinutes.empty())
            s << ", median " << Num(Quantile(p.FinishedMinutes, 0.5)) << " game minutes";
        if (p.Failed) s << ", " << p.Failed << " failed";
        s << "\n";
    }
    // The limits named in this text are fixed words; they must be changed by hand along with the
    // stall rule, and the note on levels along with LevelsSum.
    s << "columns: 1st try = games that won the level in their first battle of it, of those that reached it; "
         "most tries = the most battles a game needed to win it; stalled = battles in which no side hit the "
         "other for 60 game seconds, or still on after 900 (counted as lost; the game is left and started "
         "again); squad, levels (a new fighter counts 1) and money are medians\n";
    // Game time of all workers together against wall time: 36000 game seconds in 60 s are 600x,
    // and on 8 jobs 75x a job.
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    s << "speed: " << Num(gameSeconds / 60) << " game minutes in " << Num(wallSeconds) << " s on " << jobs
      << " job(s): " << static_cast<long long>(speed) << "x real time ("
      << static_cast<long long>(speed / jobs) << "x a job)\n";
    return s.str();
}

std::string SimulationJson(const std::vector<GameRecord>& games, double wallSeconds, int jobs) {
    // The ordered form writes keys in the order they are added, where the plain one sorts them by
    // name.
    nlohmann::ordered_json out;
    double gameSeconds = 0;
    nlohmann::ordered_json policies = nlohmann::ordered_json::array();
    for (const PolicyFigures& p : Figures(games)) {
        gameSeconds += p.GameSeconds;
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const auto& [level, l] : p.Levels)
            levels.push_back({{"level", level},
                              {"battles", l.Battles},
                              {"winRate", l.WinRate()},
                              {"stalled", l.Stalls},
                              {"firstTryWinRate",
                               l.GamesReaching ? static_cast<double>(l.FirstTryWins) / l.GamesReaching : 0},
                              {"gamesReaching", l.GamesReaching},
                              {"gamesWinning", l.GamesWinning},
                              {"mostTriesToWin", l.MostTriesToWin},
                              {"medianSeconds", Quantile(l.Seconds, 0.5)},
                              {"p90Seconds", Quantile(l.Seconds, 0.9)},
                              {"medianSquadSize", Quantile(l.SquadSize, 0.5)},
                              {"medianLevelsSum", Quantile(l.LevelsSum, 0.5)},
                              {"medianMoneyBefore", Quantile(l.MoneyBefore, 0.5)},
                              {"medianMoneyAfter", Quantile(l.MoneyAfter, 0.5)}});
        policies.push_back({{"policy", p.Policy},
                            {"games", p.Games},
                            {"finished", p.Finished},
                            {"failed", p.Failed},
                            {"medianFinishedMinutes", Quantile(p.FinishedMinutes, 0.5)},
                            {"levels", std::move(levels)}});
    }
    out["policies"] = std::move(policies);
    out["wallSeconds"] = wallSeconds;
    out["gameSeconds"] = gameSeconds;
    out["jobs"] = jobs;
    out["speed"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // ToJson gives the plain form, so it goes through text to become the ordered one; the keys
    // inside each game thus stay in alphabetical order.
    for (const GameRecord& g : games) list.push_back(nlohmann::ordered_json::parse(ToJson(g).dump()));
    out["games"] = std::move(list);
    return out.dump(2) + "\n";
}

std::string SimulationPlot(const std::vector<GameRecord>& games) {
    const std::vector<PolicyFigures> figures = Figures(games);
    const char* colours[] = {"#2f7bd9", "#e0862b", "#4caf50", "#b04fc9", "#d94a4a"};
    const int width = 680, height = 400, left = 70, right = 190, top = 50, bottom = 60;
    // Leaves 680 - 70 - 190 = 420 by 290 for the bars; the wide right margin holds the legend.
    const int plotW = width - left - right, plotH = height - top - bottom;
    const int levels = MaxGameLevel;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s << "<text x=\"" << width / 2
      << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">Win rate per level "
      << "(battles won of battles played)</text>\n";
    for (int pct = 0; pct <= 100; pct += 25) {
        // SVG counts y downwards, so a higher percentage needs a smaller y: 100% lies at 50, 0% at
        // 340.
        const int y = top + plotH - plotH * pct / 100;
        s << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + plotW << "\" y2=\"" << y
          << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
          << pct << "%</text>\n";
    }
    const int groupW = plotW / levels;
    // Ten pixels stay free on both sides of a group. With groups of 140 and three policies a bar
    // is (140 - 20) / 3 = 40 wide; the least width of 4 keeps bars visible when there are many.
    const int barW = std::max(4, (groupW - 20) / std::max<int>(1, static_cast<int>(figures.size())));
    for (int level = 1; level <= levels; ++level) {
        const int x0 = left + (level - 1) * groupW + 10;
        s << "<text x=\"" << x0 + (groupW - 20) / 2 << "\" y=\"" << top + plotH + 20
          << "\" text-anchor=\"middle\">level " << level << "</text>\n";
        for (std::size_t p = 0; p < figures.size(); ++p) {
            auto it = figures[p].Levels.find(level);
            const int x = x0 + static_cast<int>(p) * barW;
            // Says "none" where a policy fought no battle at the level, which a bar of height 0
            // would make look like a win rate of 0%.
            if (it == figures[p].Levels.end()) {
                s << "<text x=\"" << x + barW / 2 << "\" y=\"" << top + plotH - 4
                  << "\" text-anchor=\"middle\" font-size=\"10\">none</text>\n";
                continue;
            }
            const double rate = it->second.WinRate();
            // A rate of 0.5 gives a bar 145 high, and its top is found by subtracting that from
            // the base line.
            const int h = static_cast<int>(std::lround(rate * plotH));
            s << "<rect x=\"" << x << "\" y=\"" << top + plotH - h << "\" width=\"" << barW - 2
              << "\" height=\"" << h << "\" fill=\"" << colours[p % 5] << "\"/>\n<text x=\"" << x + barW / 2
              << "\" y=\"" << top + plotH - h - 4 << "\" text-anchor=\"middle\" font-size=\"11\">"
              << Percent(rate) << "</text>\n";
        }
    }
    s << "<line x1=\"" << left << "\" y1=\"" << top + plotH << "\" x2=\"" << left + plotW << "\" y2=\""
      << top + plotH << "\" stroke=\"black\"/>\n";
    for (std::size_t p = 0; p < figures.size(); ++p) {
        // Legend rows are 22 apart, and the colours repeat after five policies just as the bars'
        // do.
        const int y = top + 10 + static_cast<int>(p) * 22;
        s << "<rect x=\"" << left + plotW + 20 << "\" y=\"" << y - 10
          << "\" width=\"14\" height=\"14\" fill=\"" << colours[p % 5] << "\"/>\n<text x=\""
          << left + plotW + 40 << "\" y=\"" << y + 2 << "\">" << figures[p].Policy << " (" << figures[p].Games
          << " games)</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 15
      << "\" text-anchor=\"middle\" font-size=\"12\">each policy's bar: its battles at that level</text>\n";
    s << "</svg>\n";
    return s.str();
}

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    SimulateOptions o = options;
    // Settled here as well as in PlayGames, because the reports need the number of jobs really
    // used; hardware_concurrency may answer 0.
    if (o.Jobs <= 0) o.Jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const auto start = std::chrono::steady_clock::now();
    std::vector<GameRecord> games;
    try {
        games = PlayGames(o);
    } catch (const std::exception& e) {
        err << "simulate: " << e.what() << "\n";
        // Reached when the workers cannot be started or read at all; a single failed game does not
        // come here but is carried in its record.
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << SimulationTable(games, wall, o.Jobs);
    int status = 0;
    for (const GameRecord& g : games)
        if (!g.Error.empty()) {
            err << "simulate: the " << g.Policy << " game of seed " << g.Seed << " failed: " << g.Error
                << "\n";
            // A failed game changes the exit status, yet the remaining failures are still listed
            // and the files still written.
            status = 1;
        }
    auto write = [&](const std::string& path, const std::string& text) {
        // An empty path means that this output was not asked for, which is no error.
        if (path.empty()) return;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) {
            err << "simulate: cannot write " << path << "\n";
            status = 1;
        }
    };
    write(o.Json, SimulationJson(games, wall, o.Jobs));
    write(o.Plot, SimulationPlot(games));
    return status;
}

}  // namespace boltsquad
