#pragma once
// Ending a game on SIGTERM, SIGINT or SIGHUP (a desktop logging out, Ctrl-C, the terminal that
// started it closing) as a closed window ends it: the loop stops between frames and the game is
// told it quits, so it saves what the player built.
namespace boltsquad {

// Installs the handlers. A handler only records its signal; the frame loops look at
// QuitSignalReceived() between frames. Each handler runs once: a second signal of the same kind
// ends the process at once, for a game that does not get to its next frame.
void InstallQuitSignals();

// The signal that asked the game to end, or 0.
int QuitSignalReceived();

// Asked by a loop between frames: whether a signal asked the game to end, logged as
// "quitting on SIGTERM" when it did.
bool QuitSignalled();

}  // namespace boltsquad
