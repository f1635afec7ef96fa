#include "core/next_var.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace boltsquad {
namespace detail {

namespace {

// The fewest significant digits that read back as the value, written in the shorter of the plain
// and the exponent notation (plain on a tie), as std::to_chars writes them; made with printf.
template <class F>
std::string PrintedShortest(F value) {
    char buffer[64];
    for (int digits = 1; digits <= std::numeric_limits<F>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<F>(std::strtod(buffer, nullptr)) == value) break;
    }
    const std::string scientific(buffer);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string significant;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') significant += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const auto point = static_cast<std::size_t>(exponent < 0 ? 0 : exponent) + 1;
    std::string plain;
    if (exponent < 0) plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    else if (significant.size() <= point) {
        // A whole number written plainly shows every digit of its value, not zeros after the
        // shortest digits.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(static_cast<double>(value)));
        plain = buffer;
    } else plain = significant.substr(0, point) + "." + significant.substr(point);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const std::string exponential =
        significant.substr(0, 1) + (significant.size() > 1 ? "." + significant.substr(1) : "") +
        (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return (negative ? "-" : "") + (exponential.size() < plain.size() ? exponential : plain);
}

// The shortest text that reads back as the same number, with readable names for the non-finite ones.
template <class F>
std::string FloatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
#if __cpp_lib_to_chars >= 201611L
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
#else
    // The browser build's standard library has no floating-point to_chars.
    return PrintedShortest(value);
#endif
}
}  // namespace

std::string PrintedNumberText(float value) { return PrintedShortest(value); }
std::string PrintedNumberText(double value) { return PrintedShortest(value); }
std::string NumberText(int value) { return std::to_string(value); }
std::string NumberText(float value) { return FloatText(value); }
std::string NumberText(double value) { return FloatText(value); }

}  // namespace detail

std::string NextFloat::ToString() const { return detail::NumberText(val); }

}  // namespace boltsquad
