#pragma once
// Uniform draws from the game's 64-bit generator that give the same numbers with every standard
// library. The standard's distributions leave their algorithms to each library, so one seed
// would play one game on the desktop and another in the browser's build; these follow the
// algorithms of the desktop build's standard library, so every seed keeps the game it had.
#include <random>

namespace boltsquad {

// Each call takes one draw or more, also for a range of one value, as the library's do.
//
// An integer in [min, max] (min, with no draw, when max < min): the draw times the range's size by a 128-bit
// product, its high half the result; the few draws whose low half would favour some values are
// drawn again.
int UniformInt(std::mt19937_64& generator, int min, int max);

// A float in [min, max] (for min <= max): a draw over 2^64 as a float (kept below 1), scaled onto the range.
float UniformFloat(std::mt19937_64& generator, float min, float max);

}  // namespace boltsquad
