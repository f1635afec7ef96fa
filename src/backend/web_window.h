#pragma once
// The game on a web page: the browser's platform layer. The page's canvas (#canvas) holds a
// WebGL 2 context that the shared renderer draws into; the page's events (emscripten's html5
// API) become engine input through PageInput; the browser's animation frames play the frames;
// the data folder lives on the browser's persistent storage (IndexedDB), loaded before the game
// starts and written back after every save; the sound plays on Web Audio (WebAudio).
//
// A hidden page (another tab, a locked phone) is the desktop's minimised window: the game is
// told it pauses, and saves, at once, since a hidden page gets no more animation frames.
//
// The page's script reads the game through functions it finds on `window`:
//   boltsquadDump()        the dump line (the script runner's `dump`), as JSON text
//   boltsquadDumps         the dump lines of a scripted run, in order
//   boltsquadStatus        {loaded, firstFrameMs (since the page's start), frames, finished,
//                          problem (the message the page shows, or null), storage ("loading",
//                          "ready", "unreadable"), syncs, syncing, failedSyncs, sound
//                          ("waiting" for the first touch, "running", "unavailable")}
//   boltsquadFrameStats()  the frame figures, as the desktop's --stats prints them
//   boltsquadExportSave()  the save file's bytes (the desktop's save tools read them)
#include <filesystem>
#include <functional>
#include <string>

namespace boltsquad {

class Engine;
class WindowScript;

struct WebWindowOptions {
    // Mounted on the browser's storage; the game starts once what it holds is loaded.
    std::filesystem::path DataFolder;
    int Frames = -1 /* until the page closes */;
    // Fixed frames a scripted or counted run steps for each frame drawn.
    int StepsPerFrame = 1;
    // The game the page plays (the app makes it, with the data folder above) and the start of its
    // first scene, called once the folder is loaded and the script, if any, has attached to the
    // engine.
    Engine* Game = nullptr;
    std::function<void()> StartGame;
    // The scripted run (the window's interface, as on the desktop), or none.
    WindowScript* Script = nullptr;
    // The dump line for boltsquadDump().
    std::function<std::string()> Dump;
};

// Opens the game on the page and returns; the browser plays it from then on, until the page
// closes. Scripted and counted runs step fixed frames of 1/60 s, as on the desktop, and stop
// when they are over (the last frame stays on the page); interactive play steps the time
// that passed.
void RunWebWindow(WebWindowOptions options);

// Adds a scripted run's dump line to the page's boltsquadDumps.
void AddPageDump(const std::string& line);

}  // namespace boltsquad
