#pragma once
// Numbers and points as the side scenes' dumps write them: rounded, so that a dump reads the same
// on every machine, and never "-0".
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace boltsquad {

// `value` rounded to `decimals` places; a result of zero is +0.
double DumpRounded(double value, int decimals = 3);
// [x, y, z], each rounded to 3 places.
nlohmann::ordered_json DumpPosition(glm::vec3 point);

}  // namespace boltsquad
