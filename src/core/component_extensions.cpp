#include "core/component_extensions.h"

#include <utility>

#include "engine/core/log.h"

namespace boltsquad {

namespace {

// Lives in the routine's frame from the start of the wait. While the action has not started,
// leaving the frame (the routine disposed with its owner) writes the line. A routine disposed
// before it was ever started never built its guard, so it logs nothing.
class NotYetRunGuard {
public:
    explicit NotYetRunGuard(std::string line) : _line(std::move(line)) {}
    NotYetRunGuard(const NotYetRunGuard&) = delete;
    NotYetRunGuard& operator=(const NotYetRunGuard&) = delete;
    ~NotYetRunGuard() {
        if (NotYetRun) Log::Info(_line);
    }
    bool NotYetRun = true;

private:
    std::string _line;
};

Routine RunAfter(std::function<void()> action, float seconds, std::string line, bool unscaled = false) {
    NotYetRunGuard guard(std::move(line));
    if (unscaled) co_await WaitUnscaledSeconds{seconds};
    else co_await WaitSeconds{seconds};
    // Cleared before the call: an exception from the action is the action's failure, not a
    // routine that could not start.
    guard.NotYetRun = false;
    action();
}

}  // namespace

Routine ComponentExtensions::DoAfterSeconds(Component& /*owner*/, std::function<void()> action,
                                            float seconds) {
    return RunAfter(std::move(action), seconds, "action cant start");
}

Routine ComponentExtensions::DoAfterSeconds(Component& /*owner*/, std::function<void()> action, float seconds,
                                            std::string nameOfClass) {
    return RunAfter(std::move(action), seconds, nameOfClass + " action cant start");
}

Routine ComponentExtensions::DoAfterUnscaledSeconds(Component& /*owner*/, std::function<void()> action,
                                                    float seconds, std::string nameOfClass) {
    return RunAfter(std::move(action), seconds, nameOfClass + " action cant start", true);
}

}  // namespace boltsquad
