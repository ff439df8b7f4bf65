#pragma once

#include "quizstate.h"

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The five windows, made once by start-up (startup/program.h) and kept until
// the program ends. Handlers reach the other windows through these.
extern TForm3 *Form3; // start, the main window
extern TForm1 *Form1; // quiz
extern TForm2 *Form2; // about
extern TForm4 *Form4; // results
extern TForm5 *Form5; // help

namespace sorvel {

// The drill's one state, shared by every window.
quiz::QuizState &quizState();

} // namespace sorvel
