#include "app/simulate_policy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>

#include "app/simulate.h"
#include "content/squad_content.h"
#include "engine/core/engine.h"
#include "squad/bots_parent.h"

namespace boltsquad {
namespace {

constexpr float Dt = ScriptRunner::FrameTime;
// How often the steering follows the nearest enemy.
constexpr int SteerFrames = 15;

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string World(glm::vec3 p) { return "world " + Num(p.x) + " " + Num(p.y) + " " + Num(p.z); }

BattlePhase PhaseOf(const GameSnapshot& s) { return s.Battle ? s.Battle->Phase : BattlePhase::Building; }

// The nearest enemy on the field, as seen from the squad; none when none is there.
std::optional<glm::vec3> NearestEnemy(const GameSnapshot& s) {
    if (!s.Battle || !s.SquadPosition) return std::nullopt;
    const glm::vec3 from = *s.SquadPosition;
    std::optional<glm::vec3> best;
    for (const EnemySnapshot& enemy : s.Battle->Field)
        if (!best || glm::distance(from, enemy.Position) < glm::distance(from, *best)) best = enemy.Position;
    return best;
}

// How far the squad must move sideways for its fighter nearest to `x` across the lane to stand
// in line with it: a still enemy between two columns of fighters is missed by both.
float LineUpWith(const GameSnapshot& s, float x) {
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
    return static_cast<int>(quiet / Patience) % 2 ? 0.5f : -0.5f;
}

}  // namespace

Policy PolicyNamed(const std::string& name) {
    const bool builds = name == "merger" || name == "still" || name == "tutorial";
    return {.Buys = name != "idle",
            .Merges = builds,
            .Steers = name != "idle" && name != "still",
            .FollowsTheHand = name == "tutorial"};
}

BattleReading ReadBattle(const GameSnapshot& s) {
    BattleReading r;
    r.Stage = s.Battle ? s.Battle->Stage : 0;
    r.Squad = static_cast<int>(s.Squad.size());
    if (s.Battle) {
        for (const EnemySnapshot& enemy : s.Battle->Field) {
            ++r.Enemies;
            r.EnemyHealth += enemy.Health;
        }
        if (s.Battle->LeaderHealth) r.LeaderHealth = *s.Battle->LeaderHealth;
    }
    return r;
}

SimulatedGame::SimulatedGame(Engine& engine) : _engine(engine) { _runner.Attach(engine); }

SimulatedGame::~SimulatedGame() { _runner.Detach(); }

void SimulatedGame::Play(const std::string& text) {
    if (auto error = _runner.Parse(text)) throw std::runtime_error("simulated input: " + error->Text());
    while (_runner.Advance()) {
        _engine.Step(Dt);
        ++_frames;
    }
}

GameSnapshot SimulatedGame::Snapshot() { return TakeSnapshot(_engine); }

double SimulatedGame::Seconds() const { return static_cast<double>(_frames) * Dt; }

void Build(SimulatedGame& game, bool merge) {
    std::set<std::pair<int, int>> refused;  // pairs of cells whose drag merged nothing
    for (int step = 0; step < 200; ++step) {
        GameSnapshot s = game.Snapshot();
        const int money = s.Money.value_or(0);
        if (money > 0 && static_cast<int>(s.Occupied.size()) < GridCellCount) {
            game.Play("click GetFightersButton\nwait 0.5s\n");
            continue;
        }
        if (!merge) return;
        std::optional<std::pair<std::size_t, std::size_t>> pair;
        for (std::size_t a = 0; a < s.Squad.size() && !pair; ++a)
            for (std::size_t b = a + 1; b < s.Squad.size() && !pair; ++b) {
                const FighterSnapshot& x = s.Squad[a];
                const FighterSnapshot& y = s.Squad[b];
                if (x.Weapon != y.Weapon || x.Level != y.Level) continue;
                const int cx = x.Cell.i * 16 + x.Cell.k, cy = y.Cell.i * 16 + y.Cell.k;
                if (refused.count({cx, cy})) continue;
                pair = {a, b};
            }
        if (!pair) return;
        // The plain fighter is carried onto the other (the leader stays where it stands).
        const FighterSnapshot& stay =
            s.Squad[pair->second].Rank == BotRang::master ? s.Squad[pair->second] : s.Squad[pair->first];
        const FighterSnapshot& carried =
            &stay == &s.Squad[pair->first] ? s.Squad[pair->second] : s.Squad[pair->first];
        const glm::vec3 lift(0, 1.2f, 0);
        const std::string from = World(carried.Position + lift), to = World(stay.Position + lift);
        const std::size_t before = s.Squad.size();
        game.Play("press " + from + "\nwait 2\nmove " + to + "\nwait 10\nrelease " + to + "\nwait 10\n");
        if (game.Snapshot().Squad.size() >= before)
            refused.insert({s.Squad[pair->first].Cell.i * 16 + s.Squad[pair->first].Cell.k,
                            s.Squad[pair->second].Cell.i * 16 + s.Squad[pair->second].Cell.k});
    }
}

bool FollowTheHand(SimulatedGame& game) {
    auto screen = [](glm::vec2 p) { return Num(p.x) + " " + Num(p.y); };
    for (int step = 0; step < 40; ++step) {
        const GameSnapshot s = game.Snapshot();
        if (PhaseOf(s) != BattlePhase::Building) return true;
        if (!s.Tutorial || !s.Tutorial->Enabled || !s.Tutorial->Hand) return false;
        const TutorialSnapshot& hand = *s.Tutorial;
        if (hand.GestureFrom && hand.GestureTo) {
            const std::string from = screen(*hand.GestureFrom), to = screen(*hand.GestureTo);
            game.Play("press " + from + "\nwait 2\nmove " + to + "\nwait 10\nrelease " + to + "\nwait 10\n");
        } else {
            const std::string at = screen(*hand.Hand);
            // A button takes a click again 0.4 s after its last.
            game.Play("press " + at + "\nrelease " + at + "\nwait 0.5s\n");
        }
    }
    return PhaseOf(game.Snapshot()) != BattlePhase::Building;
}

// Plays the battle from the start button to its end. Steering holds a press on the ground ahead of
// the squad and moves it sideways by a share of the distance between the nearest enemy (nudged
// aside while no hit lands) and the fighter nearest to it across the lane, so a fighter closes on
// it whatever the exact mapping from pointer to squad.
BattleEnd Battle(SimulatedGame& game, bool steer, bool started, Meetings* meetings) {
    const double start = game.Seconds();
    game.Play(started ? "wait 1\n" : "click StartButton\nwait 1\n");
    StallWatch watch;
    bool held = false;
    float aim = 0;
    std::string at;
    // Each enemy's arrival and health then, until its first hit.
    struct Waiting {
        double Since;
        float Health;
    };
    std::map<int, Waiting> waiting;
    std::set<int> seen;
    auto wait = [&](double since, double now) {
        if (!meetings) return;
        meetings->LongestWait = std::max(meetings->LongestWait, now - since);
        if (now - since > MeetSeconds) ++meetings->Unmet;
    };
    for (;;) {
        const GameSnapshot s = game.Snapshot();
        const BattlePhase phase = PhaseOf(s);
        const double now = game.Seconds() - start;
        if (s.Battle) {
            std::set<int> onField;
            for (const EnemySnapshot& enemy : s.Battle->Field) {
                onField.insert(enemy.Id);
                if (seen.insert(enemy.Id).second) {
                    waiting[enemy.Id] = {now, enemy.Health};
                    if (meetings) ++meetings->Came;
                } else if (auto it = waiting.find(enemy.Id);
                           it != waiting.end() && enemy.Health < it->second.Health) {
                    wait(it->second.Since, now);
                    waiting.erase(it);
                }
            }
            // Gone from the field between two looks: it fell, so it was hit.
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (onField.count(it->first)) {
                    ++it;
                    continue;
                }
                wait(it->second.Since, now);
                it = waiting.erase(it);
            }
        }
        const bool over = phase == BattlePhase::Won || phase == BattlePhase::Lost;
        const bool stalled = !over && watch.Stalled(now, ReadBattle(s));
        if (over || stalled) {
            // Those never hit waited the whole battle (the win's last ones fell to a hit).
            if (phase != BattlePhase::Won)
                for (const auto& [id, w] : waiting) wait(w.Since, now);
            if (held) game.Play("release " + at + "\n");
            return stalled                     ? BattleEnd::Stalled
                   : phase == BattlePhase::Won ? BattleEnd::Won
                                               : BattleEnd::Lost;
        }
        if (steer)
            if (std::optional<glm::vec3> enemy = NearestEnemy(s)) {
                const float target = enemy->x + Nudge(watch.Quiet(game.Seconds() - start));
                aim =
                    std::clamp(aim + 0.4f * LineUpWith(s, target), -BotsParent::MaxSide, BotsParent::MaxSide);
                at = World(glm::vec3(aim, 0, 1));
                game.Play((held ? "move " : "press ") + at + "\n");
                held = true;
            }
        game.Play("wait " + std::to_string(SteerFrames) + "\n");
    }
}

}  // namespace boltsquad
