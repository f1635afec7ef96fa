/*
 * Plays many headless games by policy and seed and reports how they went. RunSimulate calls
 * PlayGames, which lists one job per policy and game and spreads the jobs over threads or worker
 * processes. Each job runs PlayGame, a loop of building, battling and noting a BattleRecord.
 * Results are stored by job index, so their order does not depend on which game ends first. A game
 * that throws becomes a record with its Error set, and the other games go on.
 */
#include "app/simulate.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/session_folder.h"
#include "app/simulate_policy.h"
#include "app/simulate_report.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

int LevelsSum(const GameSnapshot& s) {
    int sum = 0;
    // Each level counts one more than its stored value, so a fighter of level 0 still adds to the
    // sum: levels 0, 0 and 2 give 5.
    for (const FighterSnapshot& f : s.Squad) sum += f.Level + 1;
    return sum;
}

struct Job {
    std::string Policy;
    std::uint64_t Seed;
};

GameRecord PlayJob(const Job& job, int battleCap) {
    try {
        // An exception leaving a thread's function would end the whole program, so it is turned
        // into a record that still says which game failed.
        return PlayGame(job.Policy, job.Seed, battleCap);
    } catch (const std::exception& e) {
        GameRecord failed;
        failed.Policy = job.Policy;
        failed.Seed = job.Seed;
        failed.Error = e.what();
        return failed;
    }
}

// Every game on one of `parallel` threads, each thread playing one game after another.
void PlayOnThreads(const std::vector<Job>& jobs, int parallel, int battleCap,
                   std::vector<GameRecord>& results) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, and results already has its full
        // size, so threads write to separate elements without a lock.
        for (std::size_t n; (n = next++) < jobs.size();) results[n] = PlayJob(jobs[n], battleCap);
    };
    std::vector<std::thread> threads;
    const int count = std::min<int>(parallel, static_cast<int>(jobs.size()));
    // Starts at 1 because the calling thread works too: 3 jobs with parallel 8 make 2 new threads.
    // With no jobs none is made and work() returns at once.
    for (int t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    for (auto& thread : threads) thread.join();
}

// Every game in a worker process of its own, at most `parallel` at once, each sending its record
// back as JSON over a pipe: a crash costs only that game's record.
void PlayIsolated(const std::vector<Job>& jobs, int parallel, int battleCap,
                  std::vector<GameRecord>& results) {
    struct Worker {
        std::size_t Index;
        int Fd;
        std::string Output;
    };
    // Keyed by process id. The parent alone uses this map, on one thread.
    std::map<pid_t, Worker> running;
    std::size_t next = 0;
    // Done before the first fork, so workers do not inherit copies of text still waiting in stdio
    // buffers.
    std::fflush(nullptr);
    while (next < jobs.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && next < jobs.size()) {
            int fds[2];
            if (::pipe(fds) != 0) throw std::runtime_error("simulate: cannot make a pipe");
            const pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("simulate: cannot start a worker");
            if (pid == 0) {
                ::close(fds[0]);
                // Changes the worker's own copy of the log's state; the parent's echo stays as it
                // was.
                Log::SetEcho(false);
                const std::string text = ToJson(PlayJob(jobs[next], battleCap)).dump();
                for (std::size_t at = 0; at < text.size();) {
                    // A write may take only part of the text, so it goes on from where the last
                    // one stopped. If it fails, the parent gets cut-off JSON and records an error
                    // for this game.
                    ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
                    if (n <= 0) break;
                    at += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            // The worker read jobs[next] from its own copy of memory, so next moves on only here,
            // in the parent. The write end is closed by now, so later workers do not inherit it
            // and the read end reports its end as soon as this worker is gone.
            running[pid] = {next++, fds[0], {}};
        }
        // Read from every worker as it writes, so none waits on a full pipe; reap those that end.
        std::vector<pollfd> polls;
        // Kept in step with polls: polls[n] belongs to pids[n], even after entries have been
        // erased from running.
        std::vector<pid_t> pids;
        for (auto& [pid, w] : running) {
            polls.push_back({w.Fd, POLLIN, 0});
            pids.push_back(pid);
        }
        ::poll(polls.data(), polls.size(), -1);
        for (std::size_t n = 0; n < polls.size(); ++n) {
            // A worker that dies without writing shows up only as a hang-up, so that is let
            // through to the read below, which then returns 0.
            if (!(polls[n].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[pids[n]];
            char buffer[65536];
            ssize_t got = ::read(w.Fd, buffer, sizeof buffer);
            // Takes at most 65536 bytes a turn; a longer record is put together over several
            // rounds.
            if (got > 0) {
                w.Output.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            ::close(w.Fd);
            // Reaped only after its output has ended: waiting earlier could hang on a worker that
            // is itself waiting for room in the pipe.
            int status = 0;
            ::waitpid(pids[n], &status, 0);
            GameRecord& r = results[w.Index];
            try {
                // Whether the output parses decides success, not the exit status.
                r = FromJson(nlohmann::json::parse(w.Output));
            } catch (const std::exception&) {
                r.Policy = jobs[w.Index].Policy;
                r.Seed = jobs[w.Index].Seed;
                // This is the raw status of waitpid: a worker killed by signal 9 shows 9, one that
                // exited with code 1 shows 256.
                r.Error = "the worker ended with status " + std::to_string(status) + " and no result";
            }
            // Frees a place for the next job; w must not be used after this.
            running.erase(pids[n]);
        }
    }
}

}  // namespace

GameRecord PlayGame(const std::string& policy, std::uint64_t seed, int battleCap) {
    GameRecord record;
    record.Policy = policy;
    record.Seed = seed;
    // Declared before the session, so it is destroyed after it and the folder outlasts the game
    // that saves into it.
    SessionFolder folder("boltsquad-simulate");
    GameSession session({.Seed = seed, .Folder = folder.Path()});
    Engine& engine = session.GameEngine();
    session.Start();
    SimulatedGame game(engine);
    const Policy play = PolicyNamed(policy);
    // Tries so far by level: a level lost once and played again is recorded with Try 2. Stalled
    // battles count as well.
    std::map<int, int> tries;
    try {
        game.Play("wait 15\n");
        // Stalled battles also fill Battles, so a policy that never fights still reaches the cap.
        while (static_cast<int>(record.Battles.size()) < battleCap) {
            GameSnapshot s = game.Snapshot();
            // The tutorial's hand leads a fresh game up to its start button.
            const bool guided = play.FollowsTheHand && s.Tutorial && s.Tutorial->Enabled;
            BattleRecord b;
            b.Level = s.Level.value_or(0);
            b.Try = ++tries[b.Level];
            bool started = false;
            if (guided) started = FollowTheHand(game);
            else if (play.Buys) Build(game, play.Merges);
            // Taken again because building changes the squad and the money: MoneyBefore is what is
            // left after the purchases.
            s = game.Snapshot();
            b.SquadSize = static_cast<int>(s.Squad.size());
            b.LevelsSum = LevelsSum(s);
            b.MoneyBefore = s.Money.value_or(0);
            const double start = game.Seconds();
            Meetings meetings;
            const BattleEnd end = Battle(game, play.Steers, started, &meetings);
            b.EnemiesCame = meetings.Came;
            b.EnemiesUnmet = meetings.Unmet;
            b.LongestUnmet = meetings.LongestWait;
            b.Won = end == BattleEnd::Won;
            b.Stalled = end == BattleEnd::Stalled;
            b.Seconds = game.Seconds() - start;
            if (b.Stalled) {
                // Nothing ends a battle that no one fights: the player leaves and comes back.
                b.MoneyAfter = game.Snapshot().Money.value_or(0);
                record.Battles.push_back(b);
                // A stalled battle has no result window to wait for or click, so the turn ends
                // here and the next one tries again as a new battle.
                game.Play("reload\nwait 15\n");
                continue;
            }
            // The result window opens a little after the end; its reward is then paid.
            for (int n = 0; n < 40 && !game.Snapshot().Screen.value_or(ScreenSnapshot{}).Window; ++n)
                game.Play("wait 0.25s\n");
            // By now the window is open or 40 waits of 0.25 s, 10 s of play, have passed; the game
            // goes on either way.
            game.Play("wait 0.5s\n");
            b.MoneyAfter = game.Snapshot().Money.value_or(0);
            record.Battles.push_back(b);
            // Winning the last level ends the game before any click, while losing it leads to a
            // restart like any other loss.
            if (b.Won && b.Level >= MaxGameLevel) {
                record.Finished = true;
                break;
            }
            game.Play(std::string("click ") + (b.Won ? "NextLevelButton" : "RestartButton") + "\nwait 15\n");
        }
    } catch (const std::exception& e) {
        // The battles recorded so far stay in the record beside the error.
        record.Error = e.what();
    }
    record.GameSeconds = game.Seconds();
    engine.NotifyQuit();
    return record;
}

std::vector<GameRecord> PlayGames(const SimulateOptions& o) {
    std::vector<Job> jobs;
    // The seed depends on n and not on the policy, so all policies face the same set of games. Two
    // policies with 3 games each make 6 jobs, and index 4 is the second policy's game 1.
    for (const std::string& policy : o.Policies)
        for (int n = 0; n < o.Games; ++n) jobs.push_back({policy, GameSeed(o.Seed, n)});
    std::vector<GameRecord> results(jobs.size());
    // hardware_concurrency may answer 0 when it cannot tell; the floor of 1 keeps the worker loop
    // from waiting with nothing running.
    const int parallel =
        std::max(1, o.Jobs > 0 ? o.Jobs : static_cast<int>(std::thread::hardware_concurrency()));
    if (o.Isolate) PlayIsolated(jobs, parallel, o.BattleCap, results);
    else PlayOnThreads(jobs, parallel, o.BattleCap, results);
    return results;
}

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    SimulateOptions o = options;
    // Settled here as well, so the reports name the number of jobs really used and not 0.
    if (o.Jobs <= 0) o.Jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const auto start = std::chrono::steady_clock::now();
    std::vector<GameRecord> games;
    try {
        games = PlayGames(o);
    } catch (const std::exception& e) {
        err << "simulate: " << e.what() << "\n";
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << SimulationTable(games, wall, o.Jobs);
    int status = 0;
    // A failed game makes the status 1, but the table is already out and the files are still
    // written.
    for (const GameRecord& g : games)
        if (!g.Error.empty()) {
            err << "simulate: the " << g.Policy << " game of seed " << g.Seed << " failed: " << g.Error
                << "\n";
            status = 1;
        }
    // An empty path means the file was not asked for. A failure on one file does not keep the
    // other from being written.
    auto write = [&](const std::string& path, const std::string& text) {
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
