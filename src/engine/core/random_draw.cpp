/*
 * Maps raw 64-bit draws onto an integer or float range with fixed arithmetic, without the standard
 * distributions.
 */
#include "engine/core/random_draw.h"

#include <cmath>
#include <cstdint>

namespace boltsquad {

int UniformInt(std::mt19937_64& generator, int min, int max) {
    if (max < min) return min;
    // Two's complement arithmetic in 64 bits: the size of [min, max] even across zero.
    const std::uint64_t size = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min) + 1;
    unsigned __int128 product = static_cast<unsigned __int128>(generator()) * size;
    auto low = static_cast<std::uint64_t>(product);
    if (low < size) {
        // This is 2^64 mod size, the count of low halves to reject: for size 3 it is 1, so only a
        // low half of 0 is redrawn.
        const std::uint64_t threshold = (0 - size) % size;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(generator()) * size;
            low = static_cast<std::uint64_t>(product);
        }
    }
    // The sum wraps in 64 bits: for min -3, a high half of 5 gives 2.
    return static_cast<int>(static_cast<std::uint64_t>(product >> 64) + static_cast<std::uint64_t>(min));
}

float UniformFloat(std::mt19937_64& generator, float min, float max) {
    float unit = static_cast<float>(generator()) / 18446744073709551616.0f;  // 2^64
    // Draws close to 2^64 round up to 1 as floats.
    if (unit >= 1) unit = std::nextafter(1.0f, 0.0f);
    return (max - min) * unit + min;
}

}  // namespace boltsquad
