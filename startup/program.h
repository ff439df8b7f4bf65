#pragma once

#include "allwindows.h"
#include "form.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QTimer;

namespace quiz {
class RandomSource;
}

namespace sorvel {

class StepMarks;

// Owns the five windows: creates them in one order, written once
// (Windows::order_: start, quiz, about, results, help; the quiz window draws
// its first question as it is made), and destroys them together. It also owns the services they
// share (the message boxes, the browser, the program's end) and hands them to each window; a test
// passes its own in their place.
class Windows
{
public:
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // Start-up: makes the start window and shows it; once its first frame
    // is on screen, the start window takes input, and the other four are
    // made in the same order, in short steps, one step at a turn of the
    // event loop: each font and fitted line a window needs, then the window
    // itself. The
    // player sees the start window sooner, and a key it answers itself is
    // not kept waiting; every handler, whether the player's or a screen
    // reader's, finds all five windows there, or is refused where they
    // cannot be made yet (finishMaking()).
    static std::unique_ptr<Windows> startUp(quiz::RandomSource &random,
                                            Services *replacement = nullptr);

    // Makes at once whichever of the four start-up has not made yet; false
    // if they are not all there. While a window is being made (an error box
    // of its making runs an event loop, in which a screen reader's press
    // can still run a handler), it makes none: that window is not there
    // yet, and the others come after it.
    bool finishMaking();

    // How long start-up waits for the second thread to decode a window's
    // pictures before the window decodes them itself. For tests; the
    // program keeps its own.
    void setPictureWait(std::chrono::milliseconds wait);

    // The windows' pictures in the order the windows are made, for the
    // second thread to decode in that order.
    static std::vector<assets::WindowPicture> pictureOrder();

private:
    struct Making;
    static const Making order_[];

    // Makes the start window.
    Windows(quiz::RandomSource &random, Services *replacement);
    // Makes the next window still missing; false once all five exist, and
    // while a window is being made. With Decoded, only once the second
    // thread has decoded the window's pictures, or the picture wait has
    // passed; with MayDecode at once, the window decoding itself any picture
    // the second thread has not.
    enum class Pictures { MayDecode, Decoded };
    bool makeNext(Pictures pictures);
    // The same, outside a making.
    bool makeNextWindow(Pictures pictures);
    // Makes the next window in order, at once, and lines up what the one
    // after it needs readied.
    void makeWindow();
    void makeStart();
    void makeQuiz();
    void makeAbout();
    void makeResults();
    void makeHelp();
    bool allMade() const;

    // Declared first, so that the windows go before what they use.
    std::unique_ptr<Services> ownServices_;
    Services &services_;
    std::unique_ptr<TForm3> start_;
    std::unique_ptr<TForm1> quiz_;
    std::unique_ptr<TForm2> about_;
    std::unique_ptr<TForm4> results_;
    std::unique_ptr<TForm5> help_;
    quiz::RandomSource &random_;
    // How many windows are made, in order.
    std::size_t made_ = 0;
    // What the next window's making needs readied, in order.
    std::vector<ReadyStep> readying_;
    // Start-up's timing marks, for the benchmark.
    std::unique_ptr<StepMarks> marks_;
    // Whether a window is being made now; whether the pace was stopped
    // meanwhile, to go on once it is made.
    bool making_ = false;
    bool paceHeld_ = false;
    // The wait for the second thread's pictures: its length, the timer that
    // ends it, and whether one has run out, after which no window waits.
    std::chrono::milliseconds pictureWait_;
    std::unique_ptr<QTimer> pictureWaitOver_;
    bool ownDecoding_ = false;
    // Asks to be told when the pictures are decoded, while the pace waits.
    std::unique_ptr<QObject> picturesAsked_;
    // Makes the next window at each turn of the event loop; goes first.
    std::unique_ptr<QTimer> pace_;
};

} // namespace sorvel
