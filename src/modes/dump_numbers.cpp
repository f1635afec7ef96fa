/*
 * Rounds by scaling up, rounding halves away from zero and scaling back.
 */
#include "modes/dump_numbers.h"

#include <cmath>

namespace boltsquad {

double DumpRounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    // -0.0004 rounds to -0.0, which equals 0, so +0 is returned.
    return r == 0 ? 0.0 : r;
}

nlohmann::ordered_json DumpPosition(glm::vec3 point) {
    return nlohmann::ordered_json::array({DumpRounded(point.x), DumpRounded(point.y), DumpRounded(point.z)});
}

}  // namespace boltsquad
