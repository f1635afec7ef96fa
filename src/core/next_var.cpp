#include "core/next_var.h"

#include <charconv>
#include <cmath>

namespace boltsquad {
namespace detail {

namespace {
// The shortest text that reads back as the same number, with readable names for the non-finite ones.
template <class F>
std::string FloatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string NumberText(int value) { return std::to_string(value); }
std::string NumberText(float value) { return FloatText(value); }
std::string NumberText(double value) { return FloatText(value); }

}  // namespace detail

std::string NextFloat::ToString() const { return detail::NumberText(val); }

}  // namespace boltsquad
