/*
 * Holds the window pointers, null until set, and the quiz state, built on first use.
 */
#include "allwindows.h"

TForm3 *Form3 = nullptr;
TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;

namespace sorvel {

quiz::QuizState &quizState()
{
    static quiz::QuizState state;
    return state;
}

} // namespace sorvel
