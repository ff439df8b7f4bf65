#include "numbertext.h"

#include <cmath>
#include <cstdio>

namespace quiz {

std::string floatText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string intText(std::int32_t value)
{
    return std::to_string(value);
}

double scorePercent(double correctCount, double questionTarget)
{
    const double product = correctCount * 100.0;
    if (questionTarget == 0.0) {
        if (product == 0.0 || std::isnan(product)) {
            throw FloatError("Invalid floating point operation");
        }
        throw FloatError("Floating point division by zero");
    }
    const double quotient = product / questionTarget;
    if (!std::isfinite(quotient)) {
        throw FloatError("Floating point overflow");
    }
    // The default rounding mode is to nearest with ties to even, and nothing
    // in the program changes it.
    return std::nearbyint(quotient);
}

std::string percentText(double score)
{
    return floatText(score) + "%";
}

} // namespace quiz
