#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quiz {

// Shortest general decimal form with up to 15 significant digits: whole
// numbers show as plain digits ("10", "0", "70").
std::string floatText(double value);
std::string intText(std::int32_t value);

// A floating-point fault: the message is what the player is shown.
class FloatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// CorrectCount x 100 / QuestionTarget, rounded to the nearest whole number
// with ties to even. A target of 0 throws FloatError: "Floating point
// division by zero" when some answers were right, "Invalid floating point
// operation" for 0 / 0.
double scorePercent(double correctCount, double questionTarget);

// "70%"
std::string percentText(double scorePercent);

} // namespace quiz
