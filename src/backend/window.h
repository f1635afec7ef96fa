#pragma once
// The SDL2 + OpenGL window: the game played with the mouse (or touch, keys and a controller).
#include <string>

namespace boltsquad {

struct WindowOptions {
    std::string Size = "540x960";
    bool Fullscreen = false;
    int Frames = -1 /* until closed */;
    std::string Screenshot;
    bool Stats = false;
    std::string Script;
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
