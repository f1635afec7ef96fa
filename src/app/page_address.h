#pragma once
// What the page's address asks of the browser's build, as the desktop's command line asks it of
// the program: `?seed=36&script=docs/scripts/first-battle.txt&frames=600&scene=Game&speed=8`.
//
//   seed=N      the random source's seed (0 or more)
//   script=S    scripted play: a script packed with the page ("docs/scripts/NAME", a plain name
//               with no folders of its own) or, when S holds a space or a line break, the
//               script's own text (lines apart by %0A)
//   frames=N    stop after N frames of 1/60 s
//   scene=NAME  the scene to start in, by name, instead of the game
//   speed=N     a scripted or counted run steps N frames for each frame the page draws (1 to 64),
//               so that tests play long scripts quickly; the game is the same
//
// A parameter that cannot be used is left out, and a line in Problems says why (a script asked
// for and left out stops a scripted run before it starts, as on the command line). Values are
// decoded from the address (%XX and '+'), and only the folder of packed scripts can be named,
// so the address never reaches another file of the page's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boltsquad {

struct PageAddress {
    std::optional<std::uint64_t> Seed;
    std::optional<std::string> ScriptFile;  // "docs/scripts/NAME"
    std::optional<std::string> ScriptText;
    bool ScriptAsked = false;  // also when the script named cannot be used
    int Frames = -1;
    std::string Scene;
    int Speed = 1;
    std::vector<std::string> Problems;
};

inline constexpr int MaxPageSpeed = 64;
inline constexpr std::string_view PackedScripts = "docs/scripts/";

// The address's query, with or without its leading '?'.
PageAddress ParsePageAddress(std::string_view query);

// A query value as the address carries it: "%0A" and "+" become a line break and a space;
// a '%' not followed by two hexadecimal digits stays as it is.
std::string DecodeAddressValue(std::string_view value);

}  // namespace boltsquad
