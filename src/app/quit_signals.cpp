#include "app/quit_signals.h"

#include <csignal>
#include <string>

#include "engine/core/log.h"

namespace boltsquad {
namespace {
// A signal is delivered to the process, not to a game, so what the handler records is the
// process's: every game loop of the process sees it and quits. A handler may only store to a
// variable of this type.
volatile std::sig_atomic_t received = 0;

void RecordQuitSignal(int signal) { received = signal; }
}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep a write in flight whole; reset, a second signal takes its default course.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int QuitSignalReceived() { return received; }

bool QuitSignalled() {
    const int signal = received;
    if (signal == 0) return false;
    const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    Log::Info(std::string("quitting on ") + name);
    return true;
}

}  // namespace boltsquad
