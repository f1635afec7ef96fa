/*
 * Translates between controller buttons and their text names through one table, indexed by the
 * enum's value in one direction and searched in the other.
 */
#include "engine/input/gamepad.h"

#include <array>
#include <cctype>

namespace boltsquad {
namespace {
// Entries stand in the order of PadButton, because both lookups take the position as the enum
// value: index 7 is LeftStick. A button added or moved there needs the same change here.
constexpr std::array<std::string_view, PadButtonCount> Names = {"A",
                                                                "B",
                                                                "X",
                                                                "Y",
                                                                "Back",
                                                                "Guide",
                                                                "Start",
                                                                "LeftStick",
                                                                "RightStick",
                                                                "LeftShoulder",
                                                                "RightShoulder",
                                                                "Up",
                                                                "Down",
                                                                "Left",
                                                                "Right"};

// The size check keeps b[i] in range, and the unsigned char cast is needed because tolower is
// undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string_view PadButtonName(PadButton button) { return Names[static_cast<std::size_t>(button)]; }

// An empty or unknown name matches no entry and gives none.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (SameLetters(Names[i], name)) return static_cast<PadButton>(i);
    return std::nullopt;
}

}  // namespace boltsquad
