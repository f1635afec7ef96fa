#pragma once
// The SDL2 + OpenGL window: the game played with the mouse (or touch, keys and a controller).
#include <functional>
#include <string>
#include <vector>

namespace boltsquad {

class Engine;

// What the window asks of a scripted run. The app provides it (its script runner); the window
// adds the commands only it can carry out, then plays one step before each frame.
class WindowScript {
public:
    virtual ~WindowScript() = default;
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    // A command of the window's own, known to the parser; added before Prepare.
    virtual void AddCommand(const std::string& name, int words, Command run) = 0;
    // Reads and parses the whole script; false, with the reason logged, when it cannot be played.
    virtual bool Prepare() = 0;
    virtual void Attach(Engine& engine) = 0;
    // Plays what is due before the next frame; false once the script is over.
    virtual bool Advance() = 0;
    // Reports what went wrong while playing and lets go of the engine.
    virtual void Finish() = 0;
};

struct WindowOptions {
    std::string Size = "540x960";
    bool Fullscreen = false;
    int Frames = -1 /* until closed */;
    std::string Screenshot;
    bool Stats = false;
    // The game the window plays (the app makes it) and the start of its first scene, called once
    // the script, if any, has attached to the engine.
    Engine* Game = nullptr;
    std::function<void()> StartGame;
    // The scripted run, or none for interactive play.
    WindowScript* Script = nullptr;
    // Asked between frames; true ends the run as a closed window does (the app's quit signals).
    std::function<bool()> QuitRequested;
    // Step frames of 1/60 s, as many as the clock has made due since the start (none or a few in
    // one drawn frame), rather than one of the elapsed time: the game keeps real time and plays
    // exactly as a replay of its input will (a recorded session). Counted and scripted runs step
    // one fixed frame per drawn frame in any case.
    bool PacedFixedFrames = false;
    // A line shown on screen for a moment as the window opens ("Recording to …").
    std::string Notice;
};

// A window with an OpenGL 3.3 core context can be opened here.
bool CanOpenWindow();

// Runs the game scene in a window until it is closed (or for Frames frames, or until the
// script is over), then writes the screenshot and prints the figures when asked. Scripts in the
// window have two more commands: `screenshot FILE` (after the next frame is drawn) and `overlay`
// (shows or hides the frame figures, like F3). Scripted and counted runs step fixed frames of
// 1/60 s so that they repeat; interactive play steps the time that passed.
// 0 on success, 1 when the window cannot be opened, 2 for a malformed or unreadable script.
int RunWindow(const WindowOptions& options);

// "WxH" as a size; none when malformed or not positive.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace boltsquad
