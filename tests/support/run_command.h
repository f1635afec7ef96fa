#pragma once
// Runs a shell command for a test and collects what it prints: the tests that meet the game binary
// as a player or a tool does.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace boltsquad::testing {

// Standard output of `command` (with "2>&1" in it, its errors too); `status` is its exit status, or
// -1 when it could not start or was ended by a signal.
inline std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) status = WEXITSTATUS(raw);
    return output;
}

// The game binary that ctest names in BOLTSQUAD_BINARY (a test without it skips), run with
// `arguments`; its output and errors together.
inline std::string RunGame(const std::string& arguments, int& status) {
    const char* binary = std::getenv("BOLTSQUAD_BINARY");
    return RunCommand(std::string(binary ? binary : "boltsquad") + " " + arguments + " 2>&1", status);
}

}  // namespace boltsquad::testing
