#pragma once

#include "quizstate.h"

#include <functional>
#include <memory>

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

class Services;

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

    // Start-up: makes the start window and shows it, and once its first
    // frame is on screen makes the other four, in the same order. The player
    // sees the start window sooner; nothing the player or a screen reader
    // does is handled before all five windows exist.
    static std::unique_ptr<Windows> startUp(quiz::RandomSource &random,
                                            Services *replacement = nullptr);

private:
    // Runs startWindowMade between making the start window and making the
    // others.
    Windows(quiz::RandomSource &random, Services *replacement,
            const std::function<void()> &startWindowMade);

    // Declared first, so that the windows go before what they use.
    std::unique_ptr<Services> ownServices_;
    Services &services_;
    std::unique_ptr<TForm3> start_;
    std::unique_ptr<TForm1> quiz_;
    std::unique_ptr<TForm2> about_;
    std::unique_ptr<TForm4> results_;
    std::unique_ptr<TForm5> help_;
};

} // namespace forms
