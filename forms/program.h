#pragma once

#include "form.h"
#include "quizstate.h"

#include <functional>
#include <memory>

class QTimer;

namespace quiz {
class RandomSource;
}

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The five windows, created once and kept until the program ends. Handlers
// reach the other windows through these.
extern TForm3 *Form3; // start, the main window
extern TForm1 *Form1; // quiz
extern TForm2 *Form2; // about
extern TForm4 *Form4; // results
extern TForm5 *Form5; // help

namespace forms {

class StepMarks;

// The drill's one state, shared by every window.
quiz::QuizState &quizState();

// Owns the five windows: creates them in the order start, quiz, about,
// results, help (the quiz window draws its first question as it is made),
// and destroys them together. It also owns the services they share (the
// message boxes, the browser, the program's end) and hands them to each
// window; a test passes its own in their place.
class Windows
{
public:
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // Start-up: makes the start window and shows it; once its first frame
    // is on screen, the start window takes input, and the other four are
    // made in the same order, one at each turn of the event loop. The
    // player sees the start window sooner, and a key it answers itself is
    // not kept waiting; every handler, whether the player's or a screen
    // reader's, finds all five windows there.
    static std::unique_ptr<Windows> startUp(quiz::RandomSource &random,
                                            Services *replacement = nullptr);

    // Makes at once whichever of the four start-up has not made yet.
    void finishMaking();

private:
    // Makes the start window.
    Windows(quiz::RandomSource &random, Services *replacement);
    // Makes the next window still missing; false once all five exist. With
    // Decoded, only once the second thread has decoded the window's
    // pictures; with MayDecode at once, the window decoding itself any
    // picture the second thread has not.
    enum class Pictures { MayDecode, Decoded };
    bool makeNext(Pictures pictures);

    // Declared first, so that the windows go before what they use.
    std::unique_ptr<Services> ownServices_;
    Services &services_;
    std::unique_ptr<TForm3> start_;
    std::unique_ptr<TForm1> quiz_;
    std::unique_ptr<TForm2> about_;
    std::unique_ptr<TForm4> results_;
    std::unique_ptr<TForm5> help_;
    quiz::RandomSource &random_;
    // What the next window's making needs readied, in order.
    std::vector<ReadyStep> readying_;
    // Start-up's timing marks, for the benchmark.
    std::unique_ptr<StepMarks> marks_;
    // Makes the next window at each turn of the event loop; goes first.
    std::unique_ptr<QTimer> pace_;
};

} // namespace forms
