#pragma once
// The command line and the main loop: the window, or the headless run for tests and automated play.
namespace boltsquad {

int RunApp(int argc, char** argv);

}  // namespace boltsquad
