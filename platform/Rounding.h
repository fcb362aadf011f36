// Conversions of numbers to integers as the program's arithmetic does them: to the nearest
// integer, halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vellora::platform {

inline double RoundHalfEven(double v) {
    const double down = std::floor(v);
    const double rest = v - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// Rounds half to even into a 32-bit integer; a NaN or a value out of range is an overflow
// error, as in the program's own arithmetic.
inline int32_t RoundToInt32(double v) {
    const double r = RoundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::overflow_error("Overflow");
    return static_cast<int32_t>(r);
}

} // namespace vellora::platform
