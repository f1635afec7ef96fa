#pragma once
// A game controller's buttons by the names the engine gives them, in the layout every common
// controller shares: four face buttons (A at the bottom, B at the right), Back, Guide and Start,
// the two stick presses, the two shoulders and the four directions of the d-pad.
#include <cstddef>
#include <optional>
#include <string_view>

namespace boltsquad {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
};
inline constexpr std::size_t PadButtonCount = 15;

// "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", and "Up", "Down", "Left", "Right" for the d-pad.
std::string_view PadButtonName(PadButton button);
// The button of a name (as PadButtonName writes it, letters in any case), or none.
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace boltsquad
