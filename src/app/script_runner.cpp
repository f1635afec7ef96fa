/*
 * Turns a small text language of waits, pointer, key, controller, resize, dump and reload commands
 * into play inside a running game, and prints the game's state as JSON. Parsing checks the script
 * first and packs it into compact entries whose larger operands sit in side tables. Playback then
 * unpacks one entry at a time: a step reports whether another frame should run, and the loop steps
 * the engine in between. While attached to an engine, observers gather events and log lines, which
 * the next dump takes and empties. The order is parse, attach, start the game, run, detach. The
 * functions at the end wrap that order for a text, an open session or a script file.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/quit_signals.h"
#include "app/session_recorder.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/text_escape.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {
namespace {

// std::bit_cast, which the browser build's standard library lacks.
template <class To, class From>
To BitsAs(const From& from) {
    // Copying bytes keeps the exact bit pattern, where reading through a cast pointer would break
    // the aliasing rules. Equal sizes are required, as a smaller source would be read past its
    // end.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Splits on runs of blanks, so leading, trailing and repeated ones yield no empty words. The
// carriage return counts as a blank, so a script with Windows line ends parses the same: "pad
// up\r" gives "pad" and "up".
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        at = line.find_first_not_of(" \t\r\v\f", at);
        if (at == std::string_view::npos) return words;
        // The last word has no blank after it, so the search returns npos; taking the smaller
        // value turns that into the end of the line.
        std::size_t end = std::min(line.find_first_of(" \t\r\v\f", at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
}

// Accepts a text only if the whole of it is one finite number: "1.5" passes, while "1.5x", "inf"
// and "1e999" give nothing.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value left
    // here would reject a good number.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Base ten only, with the whole text consumed, so "3.0" fails at the dot instead of being cut to
// 3.
std::optional<int> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // The width of long differs between platforms. Where it has 64 bits strtol takes values an int
    // cannot hold, so the range is checked before the cast; where it has 32, errno reports the
    // overflow.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Parses the words from `from` as a target (a widget's name, which may hold spaces, into `widget`);
// an error text, or empty.
std::string ParseTarget(const std::vector<std::string>& w, std::size_t from, ScriptTarget& target,
                        std::string& widget) {
    // The count is unsigned, so `from` must not exceed the number of words. Parse passes 1 with at
    // least the command's own word present, which makes 0 the smallest result.
    const std::size_t n = w.size() - from;
    if (n >= 1 && w[from] == "widget") {
        if (n < 2) return "'widget' takes the name of a widget";
        // Joins the words with single spaces, so however the script spaces them "widget Buy
        // Fighter" looks for "Buy Fighter". The text is appended, so `widget` must come in empty.
        for (std::size_t at = from + 1; at < w.size(); ++at) widget += (at > from + 1 ? " " : "") + w[at];
        target.What = ScriptTarget::Kind::Widget;
        return {};
    }
    if (n >= 1 && (w[from] == "world" || w[from] == "cell")) {
        const bool cell = w[from] == "cell";
        if (n != 4) return "'" + w[from] + "' takes three numbers";
        for (int a = 0; a < 3; ++a) {
            const std::string& text = w[from + 1 + a];
            // Cell indices must be whole numbers, so "cell 1.5 0 2" is refused here, while the
            // same words after "world" are accepted. Both end up as floats in the one Value field,
            // and What tells how to read them.
            if (cell) {
                auto v = ParseInteger(text);
                if (!v) return "'" + text + "' is not a whole number";
                target.Value[a] = static_cast<float>(*v);
            } else {
                auto v = ParseNumber(text);
                if (!v) return "'" + text + "' is not a number";
                target.Value[a] = static_cast<float>(*v);
            }
        }
        target.What = cell ? ScriptTarget::Kind::Cell : ScriptTarget::Kind::World;
        return {};
    }
    // With no keyword left to match, only two plain numbers remain possible; the message lists the
    // whole choice because the wanted form is unknown.
    if (n != 2) return "a target is 'X Y', 'world X Y Z', 'cell I J K' or 'widget NAME'";
    for (int a = 0; a < 2; ++a) {
        auto v = ParseNumber(w[from + a]);
        if (!v) return "'" + w[from + a] + "' is not a number";
        target.Value[a] = static_cast<float>(*v);
    }
    target.What = ScriptTarget::Kind::Screen;
    return {};
}

// Parses `pad connect [NAME]`, `pad disconnect`, `pad down|up|button BUTTON` and `pad stick X Y`;
// an error text, or empty.
std::string ParsePad(const std::vector<std::string>& w, ScriptCommand& c) {
    // A bare "pad" has no second word; the empty string matches no branch and falls through to the
    // message that lists the choices.
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "connect") {
        c.What = ScriptCommand::Kind::PadConnect;
        for (std::size_t n = 2; n < w.size(); ++n) c.Name += (n > 2 ? " " : "") + w[n];
        if (c.Name.empty()) c.Name = "scripted controller";
        return {};
    }
    if (what == "disconnect") {
        if (w.size() != 2) return "'disconnect' takes nothing";
        c.What = ScriptCommand::Kind::PadDisconnect;
        return {};
    }
    if (what == "down" || what == "up" || what == "button") {
        if (w.size() != 3) return "'" + what + "' takes the name of a button";
        const std::optional<PadButton> button = PadButtonFromName(w[2]);
        if (!button) return "unknown button '" + w[2] + "'";
        c.What = what == "down" ? ScriptCommand::Kind::PadDown
                 : what == "up" ? ScriptCommand::Kind::PadUp
                                : ScriptCommand::Kind::PadButton;
        // Stores the name the button itself maps to, not the script's spelling, so that Parse and
        // Play can look it up again and use the result without a check.
        c.Name = std::string(PadButtonName(*button));
        return {};
    }
    if (what == "stick") {
        if (w.size() != 4) return "'stick' takes two numbers from -1 to 1";
        for (int a = 0; a < 2; ++a) {
            auto v = ParseNumber(w[2 + static_cast<std::size_t>(a)]);
            // Both ends are allowed. A failed parse is tested first, since the comparisons read
            // the value.
            if (!v || *v < -1 || *v > 1)
                return "'" + w[2 + static_cast<std::size_t>(a)] + "' is not a number from -1 to 1";
            c.Target.Value[a] = static_cast<float>(*v);
        }
        c.What = ScriptCommand::Kind::PadStick;
        return {};
    }
    return "takes 'connect', 'disconnect', 'down', 'up', 'button' or 'stick'";
}

// Rounds to three decimals so that tiny float differences do not show in a dump: 1.23456 becomes
// 1.235. The arithmetic is done in double, as a float quotient would print with stray digits.
nlohmann::json Rounded(glm::vec3 v) {
    auto r = [](float x) {
        double d = std::round(static_cast<double>(x) * 1000.0) / 1000.0;
        // A small negative such as -0.0004 rounds to negative zero, which compares equal to 0 and
        // is swapped for the plain one.
        return d == 0 ? 0.0 : d;  // no "-0.0"
    };
    return nlohmann::json::array({r(v.x), r(v.y), r(v.z)});
}

nlohmann::json Rounded(glm::vec2 v) {
    // Goes through the three-part version and drops the third number, so both follow the same
    // rounding.
    const nlohmann::json xyz = Rounded(glm::vec3(v, 0));
    return nlohmann::json::array({xyz[0], xyz[1]});
}

}  // namespace

ScriptRunner::ScriptRunner() = default;

ScriptRunner::~ScriptRunner() { Detach(); }

// A second call with the same name replaces the earlier entry. Parse needs the name and its word
// count, so commands must be added before the script is parsed; the handler is looked up again at
// play time.
void ScriptRunner::AddCommand(const std::string& name, int args, CustomHandler handler) {
    _custom[name] = Custom{args, std::move(handler)};
}

// Gives each distinct name one index into _names, so a script that clicks the same widget a
// thousand times stores its name once.
std::uint32_t ScriptRunner::Intern(const std::string& name) {
    // The size before the push is the index a new name will get. If the name is already known the
    // offered index is ignored and the stored one is returned.
    auto [at, added] = _nameIndex.try_emplace(name, static_cast<std::uint32_t>(_names.size()));
    if (added) _names.push_back(name);
    return at->second;
}

// The reverse of the packing at the end of Parse's loop: What decides whether Arg is a plain
// number, the bits of a float, a button or an index into one of the tables. A new kind of command
// needs a matching case in both places.
ScriptCommand ScriptRunner::Unpack(const Packed& p) const {
    ScriptCommand c;
    c.What = p.What;
    c.Line = static_cast<int>(p.Line);
    switch (p.What) {
        case ScriptCommand::Kind::WaitFrames: c.Frames = static_cast<int>(p.Arg); break;
        case ScriptCommand::Kind::WaitSeconds: c.Seconds = BitsAs<float>(p.Arg); break;
        case ScriptCommand::Kind::Press:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Release:
        case ScriptCommand::Kind::PadStick:
        case ScriptCommand::Kind::Resize: {
            const PackedTarget& target = _targets[p.Arg];
            c.Target = {target.What, target.Value};
            // The name index means something only for a widget target; for other targets Parse
            // stores 0, which may point at an unrelated name or at none.
            if (target.What == ScriptTarget::Kind::Widget) c.Name = _names[target.Name];
            break;
        }
        case ScriptCommand::Kind::PadDown:
        case ScriptCommand::Kind::PadUp:
        case ScriptCommand::Kind::PadButton:
            c.Name = std::string(PadButtonName(static_cast<PadButton>(p.Arg)));
            break;
        case ScriptCommand::Kind::PadConnect: c.Name = _names[p.Arg]; break;
        case ScriptCommand::Kind::PadDisconnect: break;
        case ScriptCommand::Kind::KeyDown:
        case ScriptCommand::Kind::KeyUp:
        case ScriptCommand::Kind::Click: c.Name = _names[p.Arg]; break;
        case ScriptCommand::Kind::Custom:
            c.Name = _names[_customCalls[p.Arg].Name];
            c.Args = _customCalls[p.Arg].Args;
            break;
        case ScriptCommand::Kind::Dump:
        case ScriptCommand::Kind::Reload: break;
    }
    return c;
}

// Builds a full copy from the packed entries on each call. Frame waits that Parse merged come back
// as one command with the line number of the first.
std::vector<ScriptCommand> ScriptRunner::Commands() const {
    std::vector<ScriptCommand> commands;
    commands.reserve(_packed.size());
    for (const Packed& p : _packed) commands.push_back(Unpack(p));
    return commands;
}

// Replaces any earlier script. Success returns nothing and sets playback to the start; the first
// bad line stops the parse, empties the tables and returns its number with a message, so a script
// with an error is not played in part.
std::optional<ScriptError> ScriptRunner::Parse(std::string_view text) {
    _packed.clear();
    _targets.clear();
    _names.clear();
    _nameIndex.clear();
    _customCalls.clear();
    _lastDump = 0;
    // One command for each line with a word before any comment: reserving for those keeps the
    // list from regrowing, so a script costs a few times its size however it is written.
    std::size_t lines = 0;
    // Finds lines and comments the same way as the main loop below. "wait 5", a comment line, a
    // blank line and "dump" count as 2. When the text has no final newline, `end` is its size and
    // the step past it ends the loop.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r\v\f") != std::string_view::npos) ++lines;
        at = end + 1;
    }
    _packed.reserve(lines);
    int lineNumber = 0;
    std::size_t start = 0;
    // The comparison includes the end so that an empty text, or one that ends in a newline, gets
    // one last empty line. The breaks on `end == text.size()` then finish the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand c;
        c.Line = lineNumber;
        // Also empties what earlier good lines had stored. The message quotes words from the
        // script, so it passes through EscapeText before it reaches the caller.
        auto fail = [&](const std::string& message) {
            _packed = {};
            _targets = {};
            _names = {};
            _nameIndex = {};
            _customCalls = {};
            _lastDump = 0;
            return ScriptError{lineNumber, EscapeText(message)};
        };
        const std::string& name = w[0];
        // Looked up before the built-in names, so a host command wins over one with the same name.
        // The word count must match exactly.
        if (auto custom = _custom.find(name); custom != _custom.end()) {
            // The host's own commands, which may stand in for a built-in one (the window's resize).
            if (static_cast<int>(w.size()) - 1 != custom->second.Args)
                return fail("'" + name + "' takes " + std::to_string(custom->second.Args) + " word(s)");
            c.What = ScriptCommand::Kind::Custom;
            c.Name = name;
            c.Args.assign(w.begin() + 1, w.end());
        } else if (name == "wait") {
            if (w.size() != 2) return fail("'wait' takes one count of frames (N) or seconds (Xs)");
            const std::string& arg = w[1];
            // The size test keeps a lone "s" out of this branch, where it would leave an empty
            // number; it is refused as a frame count instead. "0.5s" is parsed as 0.5, and "30"
            // counts frames.
            if (arg.size() > 1 && arg.back() == 's') {
                auto v = ParseNumber(arg.substr(0, arg.size() - 1));
                if (!v || *v < 0) return fail("'" + arg + "' is not a number of seconds of 0 or more");
                if (*v > MaxWaitSeconds) return fail("'" + arg + "' is longer than a day (86400s)");
                c.What = ScriptCommand::Kind::WaitSeconds;
                c.Seconds = static_cast<float>(*v);
            } else {
                auto v = ParseInteger(arg);
                if (!v || *v < 0) return fail("'" + arg + "' is not a number of frames of 0 or more");
                if (*v > MaxWaitFrames)
                    return fail("'" + arg + "' is longer than a day (" + std::to_string(MaxWaitFrames) +
                                " frames)");
                c.What = ScriptCommand::Kind::WaitFrames;
                c.Frames = *v;
            }
        } else if (name == "press" || name == "move" || name == "release") {
            c.What = name == "press"  ? ScriptCommand::Kind::Press
                     : name == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Release;
            if (std::string error = ParseTarget(w, 1, c.Target, c.Name); !error.empty())
                return fail("'" + name + "': " + error);
        } else if (name == "key") {
            if (w.size() != 3 || (w[1] != "down" && w[1] != "up"))
                return fail("'key' takes 'down' or 'up' and a key name");
            // Checked now so that a misspelt key fails the parse with its line number before any
            // frame is played.
            if (!InputSystem::IsKnownKey(w[2])) return fail("unknown key '" + w[2] + "'");
            c.What = w[1] == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
            c.Name = w[2];
        } else if (name == "click") {
            if (w.size() < 2) return fail("'click' takes the name of a widget");
            c.What = ScriptCommand::Kind::Click;
            for (std::size_t n = 1; n < w.size(); ++n) c.Name += (n > 1 ? " " : "") + w[n];
        } else if (name == "dump") {
            if (w.size() != 1) return fail("'dump' takes nothing");
            c.What = ScriptCommand::Kind::Dump;
        } else if (name == "reload") {
            if (w.size() != 1) return fail("'reload' takes nothing");
            c.What = ScriptCommand::Kind::Reload;
        } else if (name == "pad") {
            if (std::string error = ParsePad(w, c); !error.empty()) return fail("'pad': " + error);
        } else if (name == "resize") {
            // With the wrong number of words both values stay empty, which lets one test and one
            // message cover a wrong count, a bad number and a size out of range.
            auto width = w.size() == 3 ? ParseInteger(w[1]) : std::nullopt;
            auto height = w.size() == 3 ? ParseInteger(w[2]) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
                return fail("'resize' takes a width and a height in pixels, 1 to 16384");
            c.What = ScriptCommand::Kind::Resize;
            // Width and height travel in the target's Value, so a resize shares the target table
            // with the pointer commands. A float holds whole numbers up to 16384 exactly, so
            // nothing is lost on the way back.
            c.Target.Value = {*width, *height, 0};
        } else {
            return fail("unknown command '" + name + "'");
        }
        // Arg starts at 0 and stays so for the kinds that carry no operand, such as a dump or a
        // controller's disconnect.
        Packed packed{c.What, static_cast<std::uint32_t>(c.Line), 0};
        bool merged = false;
        switch (c.What) {
            case ScriptCommand::Kind::WaitFrames:
                // Frame waits in a row play as one: the same frames, one entry.
                if (!_packed.empty() && _packed.back().What == ScriptCommand::Kind::WaitFrames &&
                    _packed.back().Arg + static_cast<std::uint32_t>(c.Frames) <= MaxWaitFrames) {
                    // "wait 2" followed by "wait 3" becomes one entry of 5 that keeps the first
                    // line's number. A sum above MaxWaitFrames starts a new entry instead, so a
                    // single entry stays within the limit that one line has.
                    _packed.back().Arg += static_cast<std::uint32_t>(c.Frames);
                    merged = true;
                    break;
                }
                packed.Arg = static_cast<std::uint32_t>(c.Frames);
                break;
            // Keeps the float's bits in the 32-bit field rather than converting the value, so a
            // wait of 0.5 seconds does not turn into 0.
            case ScriptCommand::Kind::WaitSeconds: packed.Arg = BitsAs<std::uint32_t>(c.Seconds); break;
            case ScriptCommand::Kind::Press:
            case ScriptCommand::Kind::Move:
            case ScriptCommand::Kind::Release:
            case ScriptCommand::Kind::PadStick:
            case ScriptCommand::Kind::Resize:
                // The table's size before the push is the index of the entry about to be added.
                packed.Arg = static_cast<std::uint32_t>(_targets.size());
                _targets.push_back({c.Target.What, c.Target.Value,
                                    c.Target.What == ScriptTarget::Kind::Widget ? Intern(c.Name) : 0});
                break;
            case ScriptCommand::Kind::PadDown:
            case ScriptCommand::Kind::PadUp:
            case ScriptCommand::Kind::PadButton:
                packed.Arg = static_cast<std::uint32_t>(*PadButtonFromName(c.Name));
                break;
            case ScriptCommand::Kind::PadConnect: packed.Arg = Intern(c.Name); break;
            case ScriptCommand::Kind::PadDisconnect: break;
            case ScriptCommand::Kind::KeyDown:
            case ScriptCommand::Kind::KeyUp:
            case ScriptCommand::Kind::Click: packed.Arg = Intern(c.Name); break;
            case ScriptCommand::Kind::Custom:
                packed.Arg = static_cast<std::uint32_t>(_customCalls.size());
                _customCalls.push_back({Intern(c.Name), std::move(c.Args)});
                break;
            case ScriptCommand::Kind::Dump:
            case ScriptCommand::Kind::Reload: break;
        }
        if (!merged) _packed.push_back(packed);
        // Holds the position just past the latest dump, the value _next has once that dump has
        // been fetched. Keep compares the two to tell whether a dump is still to come.
        if (c.What == ScriptCommand::Kind::Dump) _lastDump = _packed.size();
        if (end == text.size()) break;
    }
    _nameIndex = {};  // needed while parsing only
    // Clears what an earlier script's playback may have left, so a wait cut short there does not
    // delay this one.
    _next = 0;
    _framesLeft = 0;
    _secondsLeft.reset();
    return std::nullopt;
}

// Leaves any earlier engine first, so a runner observes one at a time. Both observers capture this
// runner, which must therefore stay alive and in place until Detach; the destructor calls it too.
// Sounds noted before this point are cleared and do not show in the first dump.
void ScriptRunner::Attach(Engine& engine) {
    Detach();
    _engine = &engine;
    Audio::ClearStarted(engine);
    engine.Events().SetObserver([this](const std::string& key) { Keep(_events, key); });
    _logObserver = engine.LogObservers().AddObserver([this](const LogLine& line) { Keep(_log, line.Text); });
}

// What the next dump shows: nothing once no dump is left to play, and at most MaxLinesPerDump
// lines, the rest counted.
void ScriptRunner::Keep(Lines& lines, const std::string& text) {
    // _next already counts the command being played. For "wait 1", "dump", "wait 9" _lastDump is
    // 2, so lines are kept during the first wait and refused from the moment the dump is fetched.
    // A long tail after the last dump costs no memory.
    if (_next >= _lastDump) return;
    if (lines.Kept.size() < MaxLinesPerDump) lines.Kept.push_back(text);
    else ++lines.Dropped;
}

// Swapping leaves the list empty, so a line shows in one dump only. The note about dropped lines
// comes on top of the limit: a full list with 3 dropped ends in "... and 3 more".
std::vector<std::string> ScriptRunner::Take(Lines& lines) {
    std::vector<std::string> out;
    out.swap(lines.Kept);
    if (lines.Dropped > 0) out.push_back("... and " + std::to_string(lines.Dropped) + " more");
    lines.Dropped = 0;
    return out;
}

// Calling it again does nothing, as the engine pointer is cleared. The first call uses that
// pointer, so it has to come while the engine still exists.
void ScriptRunner::Detach() {
    if (!_engine) return;
    _engine->Events().SetObserver(nullptr);
    _engine->LogObservers().RemoveObserver(_logObserver);
    _engine = nullptr;
    _logObserver = -1;
}

// Plays commands until the script needs a frame. True asks the caller to step the engine once and
// call again; false means the script is over or no engine is attached. Commands with no wait
// between them are played before the same frame.
bool ScriptRunner::Advance() {
    if (!_engine) return false;
    // What the commands log belongs to the game they play.
    LogRoute::Scope logScope(_engine->LogObservers());
    for (;;) {
        if (_framesLeft > 0) {
            // "wait 2" sets the count to 2, and the next two passes each take one and return true,
            // so exactly two frames run before the following command. "wait 0" sets 0 and falls
            // straight through.
            --_framesLeft;
            return true;
        }
        if (_secondsLeft) {
            // A little slack so that frames of 1/60 s end an exact wait on its last frame.
            if (Time::UnscaledNow(*_engine) + 1e-4 < *_secondsLeft) return true;
            _secondsLeft.reset();
        }
        if (_next >= _packed.size()) return false;
        // The position moves on before the command is played, which is what Keep's comparison
        // relies on.
        const ScriptCommand c = Unpack(_packed[_next++]);
        if (c.What == ScriptCommand::Kind::WaitFrames) {
            _framesLeft = c.Frames;
        } else if (c.What == ScriptCommand::Kind::WaitSeconds) {
            // The wait becomes a fixed end time, counted from when its turn comes, so it does not
            // depend on the length of a frame.
            _secondsLeft = Time::UnscaledNow(*_engine) + c.Seconds;
        } else {
            Play(c);
            // Called after the command has taken effect, and for played commands only: waits take
            // the branches above and are not reported.
            if (OnPlayed) OnPlayed(c);
        }
    }
}

// Attaches only if the runner is not yet on this engine, and then detaches at the end; an
// attachment made by the caller is left in place. The stop check comes before Advance, so once a
// stop is asked for no further command is played and no frame is stepped.
void ScriptRunner::Run(Engine& engine) {
    const bool attach = _engine != &engine;
    if (attach) Attach(engine);
    while (!(StopRequested && StopRequested()) && Advance()) engine.Step(FrameTime);
    if (attach) Detach();
}

// Playback goes on after a problem: it is logged as a warning and added to the list that the
// caller can read at the end.
void ScriptRunner::Problem(const ScriptCommand& command, const std::string& what) {
    std::string text = "script line " + std::to_string(command.Line) + ": " + what;
    Log::Warning(text);
    _problems.push_back(std::move(text));
}

// Takes the first match in the scene's order. An object with the right name that is inactive, not
// live or has no UiRect is passed over and the search continues. With no match it records a
// problem and returns nothing.
std::optional<glm::vec2> ScriptRunner::WidgetCentre(const ScriptCommand& c, const std::string& name) {
    for (const auto& object : _engine->Scene().Objects())
        if (object->Name() == name && object->ActiveInHierarchy() && object->IsLive())
            if (const auto* rect = object->GetComponent<UiRect>()) return rect->ScreenRect().Center();
    Problem(c, "no active widget named '" + name + "'");
    return std::nullopt;
}

// Brings the four kinds of target down to one screen position. A plain position is used as it is
// and a widget gives its centre; a cell is first turned into a world position, and then shares the
// camera projection with a world target.
std::optional<glm::vec2> ScriptRunner::ScreenPoint(const ScriptCommand& c) {
    if (c.Target.What == ScriptTarget::Kind::Screen) return glm::vec2(c.Target.Value);
    if (c.Target.What == ScriptTarget::Kind::Widget) return WidgetCentre(c, c.Name);
    glm::vec3 world = c.Target.Value;
    if (c.Target.What == ScriptTarget::Kind::Cell) {
        // The indices were parsed as whole numbers and stored as floats, so the cast brings back
        // the integers, as with "cell 2 0 3".
        PlaceID place(static_cast<int>(world.x), static_cast<int>(world.y), static_cast<int>(world.z));
        const std::optional<glm::vec3> cell = CellPosition(*_engine, place);
        if (!cell) {
            Problem(c, "no grid cell (" + std::to_string(place.i) + ", " + std::to_string(place.j) + ", " +
                           std::to_string(place.k) + ")");
            return std::nullopt;
        }
        world = *cell;
    }
    Camera* camera = Camera::Main(*_engine);
    if (!camera) {
        Problem(c, "no main camera to project through");
        return std::nullopt;
    }
    return glm::vec2(camera->WorldToScreenPoint(world));
}

std::string ScriptRunner::TakeDump() {
    std::string line =
        DumpGameState(TakeSnapshot(*_engine), Take(_events), Take(_log), Audio::Started(*_engine));
    // Cleared after the line is built, so the next dump names only the sounds started since this
    // one.
    Audio::ClearStarted(*_engine);
    return line;
}

// Carries out one command at once. If its target cannot be found, the problem is already recorded
// and the command has no other effect.
void ScriptRunner::Play(const ScriptCommand& c) {
    InputSystem& input = Input::System(*_engine);
    switch (c.What) {
        case ScriptCommand::Kind::Press:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Release: {
            auto point = ScreenPoint(c);
            if (!point) return;
            // The position is set before the button changes, so a press or release lands on the
            // target and not where the pointer was before. A move stops here.
            input.SetPointer(*point);
            if (c.What == ScriptCommand::Kind::Press) input.PressPrimary();
            if (c.What == ScriptCommand::Kind::Release) input.ReleasePrimary();
            return;
        }
        case ScriptCommand::Kind::KeyDown: input.KeyDown(c.Name); return;
        case ScriptCommand::Kind::KeyUp: input.KeyUp(c.Name); return;
        case ScriptCommand::Kind::PadConnect: input.PadConnect(c.Name); return;
        case ScriptCommand::Kind::PadDisconnect: input.PadDisconnect(); return;
        case ScriptCommand::Kind::PadDown:
        case ScriptCommand::Kind::PadUp:
        case ScriptCommand::Kind::PadButton: {
            const PadButton button = *PadButtonFromName(c.Name);
            // The two tests overlap on purpose: "down" passes only the first, "up" only the
            // second, and "button" both, which makes a tap.
            if (c.What != ScriptCommand::Kind::PadUp) input.PadButtonDown(button);
            // A button's release in the frame of its press waits a frame: a tap is held for one.
            if (c.What != ScriptCommand::Kind::PadDown) input.PadButtonUp(button);
            return;
        }
        case ScriptCommand::Kind::PadStick: input.SetPadStick({c.Target.Value.x, c.Target.Value.y}); return;
        case ScriptCommand::Kind::Resize:
            Screen::SetSize(*_engine, static_cast<int>(c.Target.Value.x), static_cast<int>(c.Target.Value.y));
            return;
        case ScriptCommand::Kind::Click: {
            const std::optional<glm::vec2> centre = WidgetCentre(c, c.Name);
            if (!centre) return;
            // The input keeps a press held for at least one frame, so the release lands a frame later.
            input.SetPointer(*centre);
            input.PressPrimary();
            input.ReleasePrimary();
            return;
        }
        case ScriptCommand::Kind::Dump: {
            std::string line = TakeDump();
            // A sink has the line; a long run keeps none of them.
            if (DumpSink) DumpSink(line);
            else _dumps.push_back(std::move(line));
            return;
        }
        case ScriptCommand::Kind::Reload: {
            // Between frames, so the load happens at once; the next frame is the new scene's first.
            Engine& engine = *_engine;
            // The hook runs between the two pause notices and before the load, so whatever it
            // changes is in place when the scene is built.
            engine.NotifyPause(true);
            if (OnReload) OnReload();
            engine.NotifyPause(false);
            LoadGameScene(engine);
            return;
        }
        case ScriptCommand::Kind::Custom: {
            // Looked up by name at play time, so a handler replaced after parsing is the one that
            // runs. An empty handler makes the command do nothing. A handler reports failure by
            // returning a text, which is recorded with the script's line.
            auto it = _custom.find(c.Name);
            if (it == _custom.end() || !it->second.Handler) return;
            if (std::string error = it->second.Handler(c.Args); !error.empty()) Problem(c, error);
            return;
        }
        case ScriptCommand::Kind::WaitFrames:
        case ScriptCommand::Kind::WaitSeconds: return;
    }
}

// Builds one JSON object. The ordered type keeps keys in the order they are added here, so dumps
// can be compared as text and moving a block changes the output. An optional part that the
// snapshot lacks is left out, while a missing value inside a present part is mostly written as
// null.
std::string DumpGameState(const GameSnapshot& s, const std::vector<std::string>& events,
                          const std::vector<std::string>& log, const std::vector<std::string>& sounds) {
    nlohmann::ordered_json out;
    out["scene"] = s.Scene ? nlohmann::ordered_json(*s.Scene) : nullptr;
    // Money and level are written even when the snapshot has none, and then read 0, so a reader
    // cannot tell absent from zero here.
    out["money"] = s.Money.value_or(0);
    out["level"] = s.Level.value_or(0);
    nlohmann::ordered_json squad = nlohmann::ordered_json::array();
    for (const FighterSnapshot& f : s.Squad) {
        nlohmann::ordered_json entry;
        entry["rank"] = EnumName(f.Rank);
        entry["weapon"] = EnumName(f.Weapon);
        entry["level"] = f.Level;
        entry["cell"] = {f.Cell.i, f.Cell.j, f.Cell.k};
        entry["position"] = Rounded(f.Position);
        entry["ownLook"] = f.OwnLook;
        squad.push_back(std::move(entry));
    }
    out["squad"] = std::move(squad);
    nlohmann::ordered_json occupied = nlohmann::ordered_json::array();
    // Three numbers in braces become a nested array, so the result is a list of [i, j, k] triples.
    for (PlaceID p : s.Occupied) occupied.push_back({p.i, p.j, p.k});
    out["occupied"] = std::move(occupied);
    out["events"] = events;
    out["log"] = log;
    if (s.Battle) {
        nlohmann::ordered_json battle;
        battle["phase"] = BattlePhaseName(s.Battle->Phase);
        battle["stage"] = s.Battle->Stage;
        battle["maxStages"] = s.Battle->MaxStages;
        battle["enemies"] = s.Battle->Enemies;
        battle["coins"] = s.Battle->Coins;
        out["battle"] = std::move(battle);
    }
    if (s.Camera) out["camera"] = Rounded(*s.Camera);
    if (s.SquadTarget) out["squadTarget"] = Rounded(*s.SquadTarget);
    if (s.Screen) {
        auto text = [](const std::optional<std::string>& value) {
            return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
        };
        nlohmann::ordered_json screen;
        screen["layout"] = s.Screen->BattleLayout ? "battle" : "building";
        screen["window"] = text(s.Screen->Window);
        screen["stageLabel"] = text(s.Screen->StageLabel);
        screen["levelLabel"] = text(s.Screen->LevelLabel);
        screen["reward"] = text(s.Screen->Reward);
        screen["fighters"] = text(s.Screen->Fighters);
        screen["buyHint"] = text(s.Screen->BuyHint);
        screen["paused"] = s.Screen->Paused;
        screen["banner"] = text(s.Screen->Banner);
        screen["buyPrice"] = s.Screen->BuyPrice ? nlohmann::ordered_json(*s.Screen->BuyPrice) : nullptr;
        screen["windowTitle"] = text(s.Screen->WindowTitle);
        screen["windowNote"] = text(s.Screen->WindowNote);
        screen["windowButton"] = text(s.Screen->WindowButton);
        // Kept to three decimals like the positions, so 0.66666 is written as 0.667.
        screen["leaderBar"] =
            s.Screen->LeaderBar
                ? nlohmann::ordered_json(std::round(static_cast<double>(*s.Screen->LeaderBar) * 1000) / 1000)
                : nullptr;
        screen["lowHealth"] = s.Screen->LowHealth;
        screen["lossFlash"] = s.Screen->LossFlash;
        out["screen"] = std::move(screen);
    }
    if (s.Tutorial) {
        nlohmann::ordered_json tutorial;
        tutorial["enabled"] = s.Tutorial->Enabled;
        tutorial["step"] = s.Tutorial->Step ? nlohmann::ordered_json(*s.Tutorial->Step) : nullptr;
        tutorial["hand"] = s.Tutorial->Hand ? Rounded(*s.Tutorial->Hand) : nullptr;
        // A gesture needs both ends; with only one of them known it is written as null.
        if (s.Tutorial->GestureFrom && s.Tutorial->GestureTo)
            tutorial["gesture"] = {{"from", Rounded(*s.Tutorial->GestureFrom)},
                                   {"to", Rounded(*s.Tutorial->GestureTo)}};
        else tutorial["gesture"] = nullptr;
        out["tutorial"] = std::move(tutorial);
    }
    if (s.Settings)
        out["settings"] = {
            {"sound", s.Settings->Sound}, {"music", s.Settings->Music}, {"vibration", s.Settings->Vibration}};
    out["sounds"] = sounds;
    // The key has three states: an object during a drag, null when the snapshot has drag data but
    // nothing is being dragged, and no key at all without that data.
    if (s.Drag && s.Drag->Dragging) {
        nlohmann::ordered_json cell = nullptr;
        if (s.Drag->Cell) cell = {s.Drag->Cell->i, s.Drag->Cell->j, s.Drag->Cell->k};
        nlohmann::ordered_json drag;
        drag["preview"] = s.Drag->Preview;
        drag["cell"] = std::move(cell);
        // Puts the single number through the vector rounding and takes the first part back, so it
        // gets the same three decimals and the same treatment of negative zero.
        drag["lift"] = Rounded(glm::vec3(s.Drag->Lift, 0, 0))[0];
        out["drag"] = std::move(drag);
    } else if (s.Drag) {
        out["drag"] = nullptr;
    }
    if (s.Battle) {
        // This top-level list has a position and health for each entry of the field. It stands
        // apart from the "enemies" value inside "battle", which is written from its own field of
        // the snapshot.
        nlohmann::ordered_json field = nlohmann::ordered_json::array();
        for (const EnemySnapshot& enemy : s.Battle->Field) {
            nlohmann::ordered_json entry;
            entry["position"] = Rounded(enemy.Position);
            entry["health"] = Rounded(glm::vec3(enemy.Health, 0, 0))[0];
            field.push_back(std::move(entry));
        }
        out["enemies"] = std::move(field);
    }
    if (s.Focus) {
        nlohmann::ordered_json focus;
        focus["shown"] = s.Focus->Shown;
        focus["widget"] = s.Focus->Widget ? nlohmann::ordered_json(*s.Focus->Widget) : nullptr;
        focus["cell"] = nullptr;
        if (s.Focus->Cell) focus["cell"] = {s.Focus->Cell->i, s.Focus->Cell->j, s.Focus->Cell->k};
        focus["carrying"] = s.Focus->Carrying;
        focus["controller"] = s.Focus->Controller ? nlohmann::ordered_json(*s.Focus->Controller) : nullptr;
        out["focus"] = std::move(focus);
    }
    // The running scene's own sections ("curves", "puzzle", ...), as the scene registers them.
    for (const auto& [key, section] : s.Sections) out[key] = section;
    // Text from files reaches the dump escaped (the log's lines); anything else that is not UTF-8
    // is replaced rather than thrown about.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ScriptResult PlayScript(std::string_view text, const GameOptions& game) {
    GameSession session(game);
    return PlayScript(text, session);
}

// A script that does not parse gives status 2 and leaves the session untouched. Problems met while
// playing are only listed and do not change the status here. No sink is set, so the dumps collect
// in the runner and are copied out afterwards.
ScriptResult PlayScript(std::string_view text, GameSession& game) {
    ScriptResult result;
    ScriptRunner runner;
    if (auto error = runner.Parse(text)) {
        result.Status = 2;
        result.Error = error;
        return result;
    }
    PlayInGame(runner, game);
    result.Dumps = runner.Dumps();
    result.Problems = runner.Problems();
    return result;
}

// Plays a parsed script in a session from its start to the script's end.
void PlayInGame(ScriptRunner& runner, GameSession& game, bool quitAtEnd, const std::string& scene) {
    Engine& engine = game.GameEngine();
    // Attached before the game starts, so that the events, log lines and sounds of the scene's
    // opening can reach the first dump. Run then finds the runner on this engine and does not
    // attach again.
    runner.Attach(engine);
    game.Start(scene);
    runner.Run(engine);
    if (quitAtEnd) engine.NotifyQuit();
    // A caller's runner may outlive the session, as in PlayInFreshGame, so it must let go of the
    // engine here; its destructor would otherwise reach for one that is gone.
    runner.Detach();
}

void PlayInFreshGame(ScriptRunner& runner, const GameOptions& game, bool quitAtEnd,
                     const std::string& scene) {
    GameSession session(game);
    PlayInGame(runner, session, quitAtEnd, scene);
}

// Turns a failed read, which throws, into an empty result with a message in `error`.
// MaxScriptBytes is passed as the size limit, and `error` is left alone on success.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
    try {
        return ReadWholeFile(path, MaxScriptBytes, Links::Follow);
    } catch (const std::exception& e) {
        error = "cannot read the script " + path + ": " + e.what();
        return std::nullopt;
    }
}

// Returns 2 if the script cannot be read or parsed, in both cases before a game is built, and 0
// once it has been played, even if some commands met problems.
int RunScriptFile(const std::string& path, const GameOptions& game, std::ostream& out, std::ostream& err,
                  const std::string& scene, SessionRecorder* recorder) {
    std::string problem;
    std::optional<std::string> text = ReadScriptFile(path, problem);
    if (!text) {
        err << "boltsquad: " << problem << "\n";
        return 2;
    }
    ScriptRunner runner;
    if (auto error = runner.Parse(*text)) {
        err << "boltsquad: " << path << ": " << error->Text() << "\n";
        return 2;
    }
    // Parsing copied the words it needs, so the text can be dropped now rather than held through a
    // long run.
    text.reset();
    // std::endl flushes after each dump, so a program reading the output gets the line as soon as
    // it is made. The sink holds `out` by reference and keeps the runner from storing the dumps.
    runner.DumpSink = [&out](const std::string& line) { out << line << std::endl; };
    runner.StopRequested = QuitSignalled;
    GameSession session(game);
    if (recorder) {
        // Attached before the game starts, like the runner, and told of each command after it was
        // played. Finish below runs while the session is still alive.
        recorder->Attach(session.GameEngine());
        runner.OnPlayed = [recorder](const ScriptCommand& command) { recorder->Played(command); };
    }
    PlayInGame(runner, session, /*quitAtEnd=*/true, scene);
    if (recorder) recorder->Finish();
    return 0;
}

}  // namespace boltsquad
