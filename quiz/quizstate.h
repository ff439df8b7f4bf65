#pragma once

#include <cstdint>
#include <string>

namespace quiz {

// The drill's whole state. The program keeps exactly one of these, shared by
// every window; the windows' handlers read and write its fields directly.
// Counts are whole numbers; three of them are doubles because they are shown
// and divided as floats.
struct QuizState
{
    std::string PlayerName;
    double QuestionTarget = 0.0;
    double AskedCount = 0.0;
    double CorrectCount = 0.0;
    std::int32_t MistakeCount = 0;
    std::int32_t CurrentIndex = 0;
    double ScorePercent = 0.0;
};

} // namespace quiz
