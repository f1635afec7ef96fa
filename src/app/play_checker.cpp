/*
 * Plays scripted input against a game of its own and stops a session at the first rule it breaks.
 * A script comes from a file or from RandomSession; CheckSession parses it, then lets the
 * ScriptRunner and the engine take turns, one frame at a time, while a SessionCheck reads the
 * game's state after each step. A reload adds a second point of contact: the record's text is kept
 * there and compared once a record is loaded again. When a random session fails, RunPlayCheck
 * writes it out whole, then has ShrinkLines replay shorter versions through CheckSession with the
 * same seed.
 */
#include "app/play_checker.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "app/script_runner.h"
#include "app/session_folder.h"
#include "content/game_readings.h"
#include "content/game_session.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace boltsquad {
namespace {

// The record in a form to compare and to show: money, level and each fighter in record order.
std::string RecordText(const MainModel& m) {
    // The saved, held and loaded records are compared only as this text, so a field has to be
    // printed here to take part in the "reload" rule.
    std::ostringstream s;
    s << "money " << m.MoneyCount << ", level " << m.Level << ", fighters [";
    bool first = true;
    for (const auto& entry : m.BotModels) {
        const BotModel* b = entry.Value.get();
        s << (first ? "" : "; ") << FighterIdText(entry.Key);
        first = false;
        // An entry without a model still prints its key, so losing the model over a reload changes
        // the text.
        if (!b) {
            s << " none";
            continue;
        }
        s << " " << EnumName(b->BotRang) << " " << EnumName(b->WeaponID) << " L" << b->Level << " "
          << PlaceText(b->Place);
    }
    s << "]";
    return s.str();
}

// One line, for a script's comment and the terminal.
std::string OneLine(std::string text) {
    // A violation's detail ends up behind a single '#' in the script file; a line break inside it
    // would leave the rest to be read as a command.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Carries one session's state from frame to frame: the first violation, the drag in progress and
// the record text awaited after a reload. It holds the engine by reference, so the game must
// outlive it.
class SessionCheck {
public:
    explicit SessionCheck(Engine& engine) : _engine(engine) {}

    std::optional<CheckViolation> Violation;
    // Raised at the start of AfterFrame, so a failure found there carries the number of the frame
    // just played, 1 for the first, and one found between two calls carries the last finished
    // frame.
    std::int64_t Frames = 0;
    std::size_t MostObjects = 0;

    void Fail(std::string rule, std::string detail) {
        // The first violation stays and later ones are dropped. When one frame breaks several
        // rules, the order of the checks in AfterFrame therefore decides which is reported.
        if (!Violation) Violation = CheckViolation{std::move(rule), OneLine(std::move(detail)), Frames};
    }

    // At `reload`, once the game has saved for the background.
    void Saved() {
        // Dropped before the early return, so that text from an earlier reload is never held
        // against a later record.
        _expected.reset();
        const MainModel* loaded = LoadedRecord(_engine);
        if (!loaded) return;  // nothing of the player's to keep yet
        const std::string record = RecordText(*loaded);
        try {
            // Without a file the game starts from a new record, which must then be the record.
            const std::string file = RecordText(SavedRecord(_engine));
            if (file != record)
                Fail("reload", "the save file holds " + file + " but the record is " + record);
        } catch (const std::exception& e) {
            // A file that cannot be read counts as a broken rule and gets a script like the
            // others, instead of ending the whole run with an exception.
            Fail("reload", std::string("the save file cannot be read back: ") + e.what());
        }
        // Taken from the live record and not from the file, so the next load is measured against
        // what the game held.
        _expected = record;
    }

    void AfterFrame() {
        ++Frames;
        MostObjects = std::max(MostObjects, _engine.Scene().Count());
        if (_engine.Scene().Count() > MaxLiveObjects)
            Fail("objects", std::to_string(_engine.Scene().Count()) + " live objects, more than " +
                                std::to_string(MaxLiveObjects));
        // While no record is loaded the remaining rules have nothing to look at, and a pending
        // _expected waits for a later frame.
        const MainModel* loaded = LoadedRecord(_engine);
        if (!loaded) return;
        const MainModel& record = *loaded;
        // Compared once, in the first frame that finds a record loaded after Saved, and then
        // cleared, because play may change the record from there on.
        if (_expected) {
            const std::string now = RecordText(record);
            if (now != *_expected) Fail("reload", "saved " + *_expected + " but loaded " + now);
            _expected.reset();
        }
        // A record without fighters has no leader to ask for; with fighters, a count of 0 or 2
        // fails before the order is looked at.
        if (!record.BotModels.Empty()) {
            int leaders = 0;
            for (const auto& entry : record.BotModels)
                if (entry.Value && entry.Value->IsLeader()) ++leaders;
            if (leaders != 1)
                Fail("leader",
                     "the record holds " + std::to_string(leaders) + " leaders: " + RecordText(record));
            else if (!record.BotModels.begin()->Value->IsLeader())
                Fail("leader", "the leader is not the first fighter of the record: " + RecordText(record));
        }
        CheckRelease(record);
        if (record.MoneyCount < 0)
            Fail("money", "the record's money is " + std::to_string(record.MoneyCount));
        // The counter and its label are both optional: without a counter only the record's own
        // money is checked, and without a label only the counter's number.
        if (const std::optional<MoneyReading> counter = ReadMoneyCounter(_engine)) {
            if (counter->Money != record.MoneyCount)
                Fail("money", "the counter holds " + std::to_string(counter->Money) + " but the record " +
                                  std::to_string(record.MoneyCount));
            if (counter->Label && *counter->Label != std::to_string(record.MoneyCount))
                Fail("shown money", "the label shows \"" + *counter->Label + "\" but the record holds " +
                                        std::to_string(record.MoneyCount));
        }
    }

private:
    // "preview": while a fighter is held the preview is noted, with the record as the drag
    // found it; in the frame after the release the record must show what the preview said.
    void CheckRelease(const MainModel& record) {
        const std::optional<DragReading> drag = ReadDrag(_engine);
        if (drag) {
            // A drag counts as new when none was noted, when another fighter is held or when the
            // record is another object. Only then is the squad copied, so after a hold of 12
            // frames _before is from the first of them and _drag from the last.
            if (!_drag || _drag->FighterId != drag->FighterId || _dragRecord != &record) {
                _before.clear();
                // Copies and not pointers, because a merge takes a fighter out of the record and
                // the comparison still needs its level and place.
                for (const auto& entry : record.BotModels)
                    if (entry.Value) _before.push_back(*entry.Value);
            }
            _drag = drag;
            _dragRecord = &record;
            return;
        }
        if (!_drag) return;
        // Empties _drag before any of the returns below, so each release is judged once, in the
        // first frame without a drag.
        const DragReading last = *std::exchange(_drag, std::nullopt);
        // A drag cut short by a new record (a reload, the next level) has no outcome to compare,
        // and a release away from where the fighter was last held (the pointer jumped in the
        // release's frame) was never previewed.
        if (_dragRecord != &record || Input::PointerPosition(_engine) != last.Pointer) return;
        const BotModel* held = nullptr;
        const BotModel* heldBefore = nullptr;
        const BotModel* onCell = nullptr;
        const BotModel* onCellBefore = nullptr;
        // The held fighter is matched by ID first, so one that has moved onto the marked cell
        // counts as held and not as onCell. After a merge one of the two pointers is expected to
        // be null.
        for (const auto& entry : record.BotModels) {
            if (!entry.Value) continue;
            if (entry.Value->ID == last.FighterId) held = entry.Value.get();
            else if (last.Cell && entry.Value->Place == *last.Cell) onCell = entry.Value.get();
        }
        for (const BotModel& b : _before) {
            if (b.ID == last.FighterId) heldBefore = &b;
            else if (last.Cell && b.Place == *last.Cell) onCellBefore = &b;
        }
        // Without the fighter's state from before the drag there is no starting place to compare
        // with.
        if (!heldBefore) return;
        const std::string what = "the preview showed \"" + last.Preview + "\"" +
                                 (last.Cell ? " on " + PlaceText(*last.Cell) : std::string()) +
                                 ", the release left " + RecordText(record);
        if (last.Preview == "merge") {
            // One of the two goes; the one that stays (either, by the merge's rule) stands on the
            // marked cell a level up.
            const BotModel* stays = held && !onCell ? held : !held ? onCell : nullptr;
            // If both fighters are left, or neither, stays is null and the rule fails. Two
            // fighters of level 2 in a squad of 5 must leave one of level 3 on the marked cell and
            // 4 in the record.
            if (!stays || !onCellBefore || !last.Cell || stays->Place != *last.Cell ||
                stays->Level != onCellBefore->Level + 1 || record.BotModels.Count() + 1 != _before.size())
                Fail("preview", what);
        } else if (last.Preview == "cell") {
            if (!held || !last.Cell || held->Place != *last.Cell) Fail("preview", what);
        } else if (!held || held->Place != heldBefore->Place || record.BotModels.Count() != _before.size()) {
            // Reached for any preview other than "merge" and "cell": the fighter has to be in the
            // record, on its starting place, with the number of fighters unchanged.
            Fail("preview", what);
        }
    }

    Engine& _engine;
    // The reading from the latest frame in which a fighter was held; empty between drags.
    std::optional<DragReading> _drag;
    // Only its address is compared with the current record's; it is never read through.
    const MainModel* _dragRecord = nullptr;
    std::vector<BotModel> _before;
    std::optional<std::string> _expected;  // the record as saved at the last reload, until loaded again
};

// Writes a number with a set count of decimals, 2.5 with two as "2.50"; snprintf cuts a text that
// outgrows the buffer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string RandomSession(std::uint64_t seed, int commands) {
    // The multiplier is odd, so in 64-bit wrapping arithmetic two different seeds never give the
    // generator the same start.
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 1);
    // Both ends are included. The standard leaves the distributions' algorithm to the library, so
    // a seed is sure to give the same script only with the same standard library. Adding or
    // reordering a draw also changes everything drawn after it.
    auto pick = [&](int min, int max) { return std::uniform_int_distribution<int>(min, max)(random); };
    auto real = [&](double min, double max) {
        return std::uniform_real_distribution<double>(min, max)(random);
    };
    auto cell = [&] { return "cell " + std::to_string(pick(0, 4)) + " 0 " + std::to_string(pick(0, 2)); };
    // A cell's fighter is picked up by its top; a point off the grid is on the ground beside it.
    auto fighterTop = [&] {
        // World x is the column less 2, so columns 0 to 4 lie at -2 to 2, while the row is used as
        // z unchanged.
        return "world " + std::to_string(pick(0, 4) - 2) + " 1.2 " + std::to_string(pick(0, 2));
    };
    // With z at -1.5 or less the point stays clear of rows 0 to 2, whatever x is.
    auto offGrid = [&] { return "world " + Fixed(real(-8, 8), 2) + " 0 " + Fixed(real(-6, -1.5), 2); };
    auto screen = [&] { return Fixed(real(0, 540), 1) + " " + Fixed(real(0, 960), 1); };
    auto dragTarget = [&] {
        switch (pick(0, 3)) {
            case 0: return cell();
            case 1: return fighterTop();
            case 2: return offGrid();
            default: return screen();
        }
    };
    std::ostringstream s;
    s << "wait " << pick(1, 20) << "\n";
    for (int n = 0; n < commands; ++n) {
        // The limits below are running totals out of 100: under 18 is a purchase (18 in 100),
        // under 36 a drag (another 18), and 71 or 72 a reload (2 in 100). Widening one branch
        // narrows the next unless the later limits move too.
        const int kind = pick(0, 99);
        if (kind < 18) {
            s << "click GetFightersButton\nwait " << (pick(0, 3) == 0 ? "1" : "0.5s") << "\n";
        } else if (kind < 36) {
            // A drag: pick up on a cell or a fighter, wander, let go somewhere.
            // Half the drags let go where the fighter was last held, as a finger lifts, so
            // that the release does what the preview shows there.
            std::string held = pick(0, 1) ? cell() : fighterTop();
            s << "press " << held << "\nwait " << pick(1, 12) << "\n";
            for (int moves = pick(0, 3); moves > 0; --moves) {
                // Remembers the latest target for the release; with no moves it is still the place
                // of the press.
                held = dragTarget();
                s << "move " << held << "\nwait " << pick(1, 10) << "\n";
            }
            s << "release " << (pick(0, 1) ? held : dragTarget()) << "\nwait " << pick(1, 20) << "\n";
        } else if (kind < 42) {
            const std::string at = pick(0, 1) ? screen() : fighterTop();
            s << "press " << at << "\n"
              << (pick(0, 1) ? "wait 1\n" : "") << "release " << at << "\nwait " << pick(1, 6) << "\n";
        } else if (kind < 46) {
            // Drawn once and used for both presses, so the second lands on the same point as the
            // first.
            const std::string at = pick(0, 1) ? cell() : fighterTop();
            s << "press " << at << "\nwait 1\nrelease " << at << "\nwait " << pick(1, 3) << "\npress " << at
              << "\nwait 1\nrelease " << at << "\nwait " << pick(1, 10) << "\n";
        } else if (kind < 52) {
            s << "click StartButton\nwait " << pick(1, 60) << "\n";
        } else if (kind < 66) {
            const std::string at = "world " + Fixed(real(-3, 3), 2) + " 0 " + Fixed(real(-1, 4), 2);
            s << "press " << at << "\nwait " << Fixed(real(0.1, 2), 2) << "s\nrelease " << at << "\n";
        } else if (kind < 71) {
            s << "click " << (pick(0, 1) ? "NextLevelButton" : "RestartButton") << "\nwait " << pick(1, 30)
              << "\n";
        } else if (kind < 73) {
            s << "reload\nwait " << pick(1, 30) << "\n";
        } else if (kind < 78) {
            // Two separate draws with no move between them, so the pointer jumps in the release
            // itself.
            s << "press " << screen() << "\nwait " << pick(1, 4) << "\nrelease " << screen() << "\n";
        } else if (kind < 90) {
            s << "wait " << pick(1, 90) << "\n";
        } else {
            s << "wait " << Fixed(real(1, 25), 1) << "s\n";
        }
    }
    // Rules are checked only after frames, so the last command needs some frames in which its
    // effect can show.
    s << "wait 30\n";
    return s.str();
}

SessionOutcome CheckSession(std::string_view script, std::uint64_t seed,
                            const std::function<void(Engine&)>& afterFrame) {
    SessionOutcome outcome;
    ScriptRunner runner;
    // Parsed before the folder and the game are made, so a malformed script costs neither and
    // reports frame 0.
    if (auto error = runner.Parse(script)) {
        outcome.Violation = CheckViolation{"script", error->Text(), 0};
        return outcome;
    }
    // Declared before the session and so destroyed after it: the game is gone before its data
    // folder's object is.
    SessionFolder folder("boltsquad-check");
    GameSession session({.Seed = seed, .Folder = folder.Path()});
    Engine& engine = session.GameEngine();
    SessionCheck check(engine);
    // The squad's findings arrive by callback and are joined into one detail, as Fail keeps only
    // its first call.
    OnSquadViolation(engine, [&check](const std::vector<std::string>& violations) {
        std::string text;
        for (const auto& v : violations) text += (text.empty() ? "" : "; ") + v;
        check.Fail("squad", text);
    });
    runner.Attach(engine);
    runner.OnReload = [&check] { check.Saved(); };
    session.Start();
    // The violation is tested before Advance, so the script goes no further once a rule is broken.
    while (!check.Violation && runner.Advance()) {
        engine.Step(ScriptRunner::FrameTime);
        check.AfterFrame();
        if (afterFrame) afterFrame(engine);
    }
    runner.Detach();
    outcome.Violation = check.Violation;
    outcome.Frames = check.Frames;
    outcome.MostObjects = check.MostObjects;
    return outcome;
}

std::vector<std::string> ShrinkLines(std::vector<std::string> lines,
                                     const std::function<bool(const std::vector<std::string>&)>& fails,
                                     int trials) {
    // Starts with half the lines, rounded down, but at least 1: a chunk of 0 would never move the
    // position on.
    std::size_t chunk = std::max<std::size_t>(1, lines.size() / 2);
    while (trials > 0 && !lines.empty()) {
        bool removed = false;
        for (std::size_t at = 0; at < lines.size() && trials > 0;) {
            // A copy without the lines from at up to at + chunk; min clips the last chunk when
            // fewer lines remain.
            std::vector<std::string> fewer(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
            fewer.insert(fewer.end(),
                         lines.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, lines.size())),
                         lines.end());
            --trials;
            // After a removal the position stays, since the following lines have moved up to it;
            // only a chunk that is needed is stepped over.
            if (fails(fewer)) {
                lines = std::move(fewer);
                removed = true;
            } else {
                at += chunk;
            }
        }
        // The size is halved only after a pass that removed nothing, and a pass of single lines
        // without a removal ends the search. With 8 lines of which only the sixth matters, the
        // sizes go 4, 2, 1 and that line is left after 9 calls.
        if (chunk == 1 && !removed) break;
        if (!removed) chunk = std::max<std::size_t>(1, chunk / 2);
    }
    return lines;
}

namespace {

// Empty lines and comments are left out, so no trials are spent on removing them.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a further line break find answers npos, which min turns into the end of the
        // text, so a last line without a break is kept.
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line[0] != '#') lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// The seed goes into the header because the script alone does not fix a session: the game's random
// source is seeded with it as well.
std::string ScriptFile(const std::string& body, std::uint64_t seed, const CheckViolation& v) {
    return "# A random-play session that breaks the rule \"" + v.Rule + "\" after frame " +
           std::to_string(v.Frame) + ":\n#   " + v.Detail + "\n# Replay: boltsquad check --first-seed " +
           std::to_string(seed) + " --replay THIS_FILE\n#   (or: boltsquad --headless --seed " +
           std::to_string(seed) + " --data-dir AN_EMPTY_FOLDER --script THIS_FILE)\n" + body;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, the file fails to open and the
    // result is false.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int RunPlayCheck(const PlayCheckOptions& o, std::ostream& out, std::ostream& err) {
    Log::SetEcho(false);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto report = [&](int sessions, std::int64_t frames, std::size_t objects, int violations) {
        // Frames become minutes through the frame time: at 1/60 s a frame, 3600 frames print as
        // 1.0.
        out << "check: " << sessions << " session(s) from seed " << o.FirstSeed << ", " << frames
            << " frames (" << Fixed(static_cast<double>(frames) * ScriptRunner::FrameTime / 60.0, 1)
            << " game minutes), at most " << objects << " live objects, " << violations << " violation(s), "
            << Fixed(elapsed(), 1) << " s\n";
    };
    if (!o.Replay.empty()) {
        std::string problem;
        std::optional<std::string> text = ReadScriptFile(o.Replay, problem);
        if (!text) {
            err << "check: " << problem << "\n";
            return 2;
        }
        SessionOutcome outcome = CheckSession(*text, o.FirstSeed);
        // The rule "script" means the file could not be parsed, so it answers 2 like an unreadable
        // file and not 1 like a broken game rule.
        if (outcome.Violation && outcome.Violation->Rule == "script") {
            err << "check: " << o.Replay << ": " << outcome.Violation->Detail << "\n";
            return 2;
        }
        report(1, outcome.Frames, outcome.MostObjects, outcome.Violation ? 1 : 0);
        if (!outcome.Violation) return 0;
        err << "check: seed " << o.FirstSeed << ": rule \"" << outcome.Violation->Rule
            << "\" broken after frame " << outcome.Violation->Frame << ": " << outcome.Violation->Detail
            << "\n";
        return 1;
    }
    std::int64_t frames = 0;
    std::size_t objects = 0;
    int sessions = 0;
    for (std::uint64_t seed = o.FirstSeed;; ++seed) {
        // A given session count takes the place of the time limit, and 0 plays none. Time is
        // looked at only between sessions, so the last one started is played to its end.
        if (o.Sessions ? sessions >= *o.Sessions : elapsed() >= o.Seconds) break;
        const std::string script = RandomSession(seed, o.Commands);
        SessionOutcome outcome = CheckSession(script, seed);
        ++sessions;
        frames += outcome.Frames;
        objects = std::max(objects, outcome.MostObjects);
        if (!outcome.Violation) continue;
        const CheckViolation violation = *outcome.Violation;
        report(sessions, frames, objects, 1);
        err << "check: seed " << seed << ": rule \"" << violation.Rule << "\" broken after frame "
            << violation.Frame << ": " << violation.Detail << "\n";
        const std::filesystem::path dir = o.OutDir.empty() ? "." : o.OutDir;
        const std::filesystem::path whole = dir / ("check-" + std::to_string(seed) + ".txt");
        const std::filesystem::path shrunkPath = dir / ("check-" + std::to_string(seed) + "-shrunk.txt");
        // Written before the shrinking, which may replay hundreds of sessions, so the whole script
        // is on disk even if that is interrupted. A failed write is reported and the work goes on.
        if (!WriteText(whole, ScriptFile(script, seed, violation)))
            err << "check: cannot write " << whole.string() << "\n";
        std::vector<std::string> shrunk = ShrinkLines(
            Lines(script),
            [&](const std::vector<std::string>& lines) {
                SessionOutcome again = CheckSession(Joined(lines), seed);
                // Only the same rule counts; otherwise removing lines could drift to a different
                // failure than the one reported.
                return again.Violation && again.Violation->Rule == violation.Rule;
            },
            400);
        // Played once more because the shortened session breaks the rule at its own frame and with
        // its own detail, which its header should give. The first violation stands in if this run
        // finds none.
        SessionOutcome last = CheckSession(Joined(shrunk), seed);
        const CheckViolation& shown = last.Violation ? *last.Violation : violation;
        if (!WriteText(shrunkPath, ScriptFile(Joined(shrunk), seed, shown)))
            err << "check: cannot write " << shrunkPath.string() << "\n";
        err << "check: the session is in " << whole.string() << ", shrunk to " << shrunk.size()
            << " lines in " << shrunkPath.string() << "\n";
        return 1;
    }
    report(sessions, frames, objects, 0);
    return 0;
}

}  // namespace boltsquad
