#pragma once

#include "kanatable.h"
#include "quizstate.h"
#include "quizview.h"
#include "random.h"

namespace quiz {

// The quiz window's behaviour: drawing a question, judging an answer, Next
// and the two resets. The step names are the ones the team uses for them.
class QuizEngine
{
public:
    static constexpr int GlyphLeft = 52;
    static constexpr int GlyphTop = 123;

    QuizEngine(QuizState &state, QuizView &view, RandomSource &random,
               const KanaTable &table = kanaTable());

    // The quiz window's creation: the first question, then the right and
    // wrong counts zeroed.
    void FormCreate();

    // The draw: a random row, its glyph, and the controls ready for an answer.
    // A draw that fails (a glyph that cannot be loaded) changes nothing.
    void Aktivuoti();
    // Next draws through this; it runs the draw once, at once.
    void sleeps();

    // The answer check, with its own guard: any error inside it is reported
    // as "Strange error occured." and the steps already done stay done.
    void Tikrinti();
    void Teisingas();
    void Neteisingas();

    // Next: the following question, or the end of the quiz.
    void Button2Click();

    // Tells the answer box which question it waits for ("Question 3 of 10"),
    // or nothing once the last one is answered. The window runs it when it
    // comes up for a quiz, since the length is chosen after the first draw.
    void describeQuestion();

    // The full reset (abandoning a quiz) and the end-of-quiz reset, which
    // keeps the right and wrong counts for the results window.
    void anuliuoti();
    void anuliuoti2();

    QuizState &state() { return state_; }

private:
    void verdict(bool right);
    void resetLinesAndShowStart();

    QuizState &state_;
    QuizView &view_;
    RandomSource &random_;
    const KanaTable &table_;
};

} // namespace quiz
