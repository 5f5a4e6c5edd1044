#include "base/numerics.h"

namespace scorvex {

double RoundHalfToEven(double value, int decimals) {
    if (decimals < 0 || decimals > 15) {
        throw ArgumentOutOfRangeException("decimals");
    }
    if (!(std::abs(value) < 1e16)) {
        return value;  // has no fraction, and scaling it could overflow
    }
    double scale = 1;
    for (int decimal = 0; decimal < decimals; ++decimal) {
        scale *= 10;
    }
    return RoundHalfToEven(value * scale) / scale;
}

}  // namespace scorvex
