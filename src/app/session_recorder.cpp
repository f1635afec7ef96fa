/*
 * Turns the input an engine hears into the lines of a script that can be replayed. Attach hangs
 * two callbacks on the engine, one on input writes and one on the start of a frame. Heard and
 * FrameBegins turn what they bring into text, and Played adds a script's own dumps and reloads.
 * Script lines go through Line, which puts the needed wait in front, and on to Write, which gives
 * up for good after its first failure. Opening the file, Attach and Finish must come in that
 * order, and Finish needs the engine still alive.
 */
#include "app/session_recorder.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/script_runner.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/gamepad.h"
#include "engine/render/camera.h"

namespace boltsquad {
namespace {

// Heard at the start of every frame, before any input takes effect.
class FrameBeginHook : public EngineSystem {
public:
    int Order() const override { return -3000; }
    void OnFrameBegin() override {
        // Run is empty until Attach sets it and again after Finish, while the hook itself stays in
        // the engine.
        if (Run) Run();
    }
    std::function<void()> Run;
};

// Every digit a float has, so the parser reads back the very same number.
std::string Number(float value) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001. The longest results, such as -1.17549435e-38, fit well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Point(glm::vec2 p) { return Number(p.x) + " " + Number(p.y); }

// A controller's name as one line of a script: no comment sign, no control bytes.
std::string ScriptWords(const std::string& name) {
    std::string out;
    // The bytes are read as unsigned, so those of a UTF-8 name, 0x80 and up, are not taken for
    // control codes and pass unchanged. A tab, a line break or a # becomes one space, so the name
    // cannot end its line early or turn the rest into a comment.
    for (unsigned char c : name) out += (c < 0x20 || c == 0x7F || c == '#') ? ' ' : static_cast<char>(c);
    return out;
}

// The files a game starts from, in its data folder.
constexpr const char* StartFiles[] = {"MainModel.save", "MainModel.save.bak", "prefs.json"};

}  // namespace

SessionRecorder::~SessionRecorder() {
    // A recording already finished has no engine left, so its closing dump is not written twice.
    if (_engine) Finish();
}

bool SessionRecorder::Open(const std::filesystem::path& file, std::string& error) {
    _path = file;
    try {
        _file = SafeFile::Open(file, FileAccess::Create, Links::Follow);
    } catch (const std::exception& e) {
        error = "cannot write the recording " + file.string() + ": " + e.what();
        return false;
    }
    return true;
}

void SessionRecorder::Write(const std::string& text) {
    // After a failed write nothing more is tried, so the file has no gap in its middle and the
    // warning is logged once.
    if (_failed || !_file.IsOpen()) return;
    try {
        _file.WriteAll(text);
    } catch (const std::exception& e) {
        // The game plays on; the recording stops where the disk did.
        _failed = true;
        Log::Warning("the recording " + _path.string() + " stops here: " + e.what());
    }
}

void SessionRecorder::CopyStartData() {
    const std::filesystem::path folder = DataFolder::Path(*_engine);
    // The suffix is added to the whole name: run.txt gets the folder run.txt.data.
    const std::filesystem::path copy = _path.string() + ".data";
    for (const char* name : StartFiles) {
        std::string bytes;
        try {
            bytes = ReadFileSafely(folder / name, 64u << 20);
        } catch (const std::exception&) {
            continue;  // not there: the game starts without it too
        }
        try {
            // Made only once a file has been read, so a fresh game leaves no empty folder, and
            // _startData stays empty, which is how the opening lines tell the two cases apart.
            std::filesystem::create_directories(copy);
            WriteFileAtomically(copy / name, bytes);
            _startData = copy;
        } catch (const std::exception& e) {
            Log::Warning("cannot copy " + std::string(name) + " beside the recording: " + e.what());
        }
    }
}

void SessionRecorder::Attach(Engine& engine) {
    _engine = &engine;
    // The first wait is counted from here, so frames that pass before the first input are kept
    // too.
    _lineFrame = Time::FrameCount(engine);
    // Must run before the game starts and can save over these files; it needs _path, set when the
    // recording was opened.
    CopyStartData();
    // Both callbacks hold this, so the recorder must stay in place until Finish takes them off.
    Input::System(engine).SetWriteObserver([this](const InputSystem::Write& w) { Heard(w); });
    engine.System<FrameBeginHook>().Run = [this] { FrameBegins(); };
}

void SessionRecorder::Open() {
    // Runs once, at the first line or the first frame start, whichever comes first, and reads the
    // seed and the screen as they are then.
    _opened = true;
    Engine& engine = *_engine;
    const std::uint64_t seed = Random::CurrentSeed(engine);
    _screen = {Screen::Width(engine), Screen::Height(engine)};
    const std::string file = _path.filename().string() + (_scene.empty() ? "" : " --scene " + _scene);
    std::string head =
        "# Boltsquad " BOLTSQUAD_VERSION ": a recorded session, every input the game received\n";
    head += "# seed " + std::to_string(seed) + "\n";
    head += "# window " + std::to_string(_screen.x) + "x" + std::to_string(_screen.y) +
            " (points are its pixels from the bottom left)\n";
    if (!_scene.empty()) head += "# scene " + _scene + "\n";
    if (_startData.empty()) {
        head += "# started from a fresh game; replay it in an empty data folder:\n";
        head += "#   boltsquad --seed " + std::to_string(seed) + " --data-dir \"$(mktemp -d)\" --script " +
                file + " --headless\n";
    } else {
        head += "# started from the save copied into " + _startData.filename().string() +
                "; replay it from a copy of that folder:\n";
        head += "#   cp -r " + _startData.filename().string() + " /tmp/replay && boltsquad --seed " +
                std::to_string(seed) + " --data-dir /tmp/replay --script " + file + " --headless\n";
    }
    // Goes through Write and not Line, so no wait comes before the opening lines and _lineFrame
    // still holds the frame of Attach.
    Write(head);
    if (_screen != glm::ivec2(Screen::DefaultWidth, Screen::DefaultHeight))
        Write("resize " + std::to_string(_screen.x) + " " + std::to_string(_screen.y) + "\n");
}

void SessionRecorder::Line(const std::string& line) {
    if (!_engine) return;
    if (!_opened) Open();
    const std::int64_t frame = Time::FrameCount(*_engine);
    std::string text;
    // With the last line at frame 10 and this one at frame 14, "wait 4" comes first. Two lines of
    // the same frame get no wait between them, so they replay in the same frame.
    if (frame > _lineFrame) text += "wait " + std::to_string(frame - _lineFrame) + "\n";
    _lineFrame = frame;
    text += line + "\n";
    Write(text);
    // Cleared by any line; Played sets it again after writing a dump.
    _lastWasDump = false;
}

void SessionRecorder::FlushMove() {
    if (!_move) return;
    const glm::vec2 p = *_move;
    // Taken out before it is written, so one move gives one line. Callers flush before writing
    // another kind of line, which keeps the move ahead of what followed it.
    _move.reset();
    Line("move " + Point(p));
}

void SessionRecorder::FrameBegins() {
    // A move that no press or release picked up is written here at the latest.
    FlushMove();
    if (!_engine) return;
    const glm::ivec2 now{Screen::Width(*_engine), Screen::Height(*_engine)};
    if (!_opened) Open();
    // On the first frame Open has just stored this same size, so the size at the start is written
    // by Open alone and only later changes get a line here.
    if (now != _screen) {
        _screen = now;
        Line("resize " + std::to_string(now.x) + " " + std::to_string(now.y));
    }
}

void SessionRecorder::Heard(const InputSystem::Write& w) {
    using K = InputSystem::Write::Kind;
    auto primary = [&](bool down) {
        // A waiting move is folded into the button's line: a move to 100 200 and then a press give
        // just "press 100 200". Without one, the last known position serves.
        const glm::vec2 at = _move.value_or(_pointer);
        _move.reset();
        _pointer = at;
        _primaryHeld = down;
        Line(std::string(down ? "press " : "release ") + Point(at));
    };
    auto key = [&](const std::string& name, bool down) {
        FlushMove();
        // A repeated down is written again but held once, so a single release is enough to forget
        // it.
        if (down && std::find(_keysHeld.begin(), _keysHeld.end(), name) == _keysHeld.end())
            _keysHeld.push_back(name);
        if (!down) std::erase(_keysHeld, name);
        Line(std::string("key ") + (down ? "down " : "up ") + name);
    };
    auto pad = [&](int button, bool down) {
        FlushMove();
        if (down && std::find(_padHeld.begin(), _padHeld.end(), button) == _padHeld.end())
            _padHeld.push_back(button);
        if (!down) std::erase(_padHeld, button);
        Line(std::string("pad ") + (down ? "down " : "up ") +
             std::string(PadButtonName(static_cast<PadButton>(button))));
    };
    switch (w.What) {
        case K::Pointer:
            // Only one move can wait, so the earlier one is written before the new one takes its
            // place; the path of a drag keeps its points.
            FlushMove();
            _move = w.Position;
            _pointer = w.Position;
            return;
        case K::Press:
        case K::Release:
            // Button 0 is the primary one; others are counted for the note Finish leaves.
            if (w.Number == 0) primary(w.What == K::Press);
            else ++_notKept;
            return;
        // The first finger is the primary pointer, as the input makes it; other fingers are not kept.
        case K::TouchBegin:
            // A finger becomes the primary pointer only when neither another finger nor the mouse
            // holds it. Any other finger is counted once, here, and its later moves and end match
            // no id and are passed over.
            if (_primaryTouch < 0 && !_primaryHeld) {
                _primaryTouch = w.Number;
                // Set as a waiting move so that the press takes up the finger's position.
                _move = w.Position;
                primary(true);
            } else {
                ++_notKept;
            }
            return;
        case K::TouchMove:
            if (w.Number == _primaryTouch) {
                FlushMove();
                _move = w.Position;
                _pointer = w.Position;
            }
            return;
        case K::TouchEnd:
            if (w.Number == _primaryTouch) {
                // Frees the place for the next finger to touch down; one already resting on the
                // screen does not take over.
                _primaryTouch = -1;
                primary(false);
            }
            return;
        case K::Key: key(w.Name, true); return;
        case K::KeyRelease: key(w.Name, false); return;
        case K::Axis: ++_notKept; return;
        case K::ReleaseAll: {
            // Written as the releases it makes of what the recording holds.
            if (_primaryHeld) {
                _primaryTouch = -1;
                primary(false);
            }
            // Walks a copy, because key() erases from _keysHeld as it goes; the same holds for the
            // buttons below.
            for (const std::string& name : std::vector<std::string>(_keysHeld)) key(name, false);
            for (int button : std::vector<int>(_padHeld)) pad(button, false);
            if (_stick != glm::vec2(0)) {
                _stick = glm::vec2(0);
                Line("pad stick 0 0");
            }
            return;
        }
        case K::PadConnect:
            FlushMove();
            Line("pad connect " + ScriptWords(w.Name));
            return;
        case K::PadDisconnect:
            FlushMove();
            // The disconnect line stands for the releases, so a later ReleaseAll writes none for a
            // controller that has gone.
            _padHeld.clear();
            _stick = glm::vec2(0);
            Line("pad disconnect");
            return;
        case K::PadDown: pad(w.Number, true); return;
        case K::PadUp: pad(w.Number, false); return;
        case K::PadStick:
            FlushMove();
            _stick = w.Position;
            Line("pad stick " + Point(w.Position));
            return;
    }
}

void SessionRecorder::Played(const ScriptCommand& command) {
    // Other commands are left out here: input ones already reach Heard as writes, and a resize is
    // noticed by FrameBegins, so writing them would double them.
    if (command.What == ScriptCommand::Kind::Dump) {
        FlushMove();
        Line("dump");
        // Must follow Line, which clears the flag.
        _lastWasDump = true;
    } else if (command.What == ScriptCommand::Kind::Reload) {
        FlushMove();
        Line("reload");
    }
}

void SessionRecorder::Finish() {
    if (!_engine) return;
    FlushMove();
    // A script that ended on its own dump in this very frame needs no second one. A move flushed
    // just above clears the flag, since the state may have changed after that dump.
    const bool ended = _lastWasDump && Time::FrameCount(*_engine) == _lineFrame;
    if (!ended) {
        if (!_opened) Open();
        Write("# the state the session ended in\n");
        Line("dump");
    }
    if (_notKept > 0)
        Write("# " + std::to_string(_notKept) +
              " input(s) without a script command were left out (other mouse buttons or fingers, axes)\n");
    // Taken off before the engine is let go, so no later input or frame calls into a recorder that
    // may be gone.
    Input::System(*_engine).SetWriteObserver(nullptr);
    _engine->System<FrameBeginHook>().Run = nullptr;
    _engine = nullptr;
    _file.Close();
}

}  // namespace boltsquad
