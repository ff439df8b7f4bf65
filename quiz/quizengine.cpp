#include "quizengine.h"

#include "numbertext.h"

namespace quiz {

QuizEngine::QuizEngine(QuizState &state, QuizView &view, RandomSource &random,
                       const KanaTable &table)
    : state_(state), view_(view), random_(random), table_(table)
{
}

void QuizEngine::FormCreate()
{
    Aktivuoti();
    state_.CorrectCount = 0.0;
    state_.MistakeCount = 0;
}

void QuizEngine::Aktivuoti()
{
    // 67 equally likely values, of which 0 also stands for row 1: "A" comes
    // twice as often as any other character.
    const int drawn = random_.uniform(KanaTable::LastRow);
    const int row = drawn == 0 ? 1 : drawn;
    // The draw and the picture are the steps that can fail, so they come
    // before anything changes: a question that cannot be shown leaves the
    // one on screen, its row and its controls as they were.
    view_.showGlyph(table_.glyphName(row));
    state_.CurrentIndex = row;

    view_.setNextEnabled(false);
    view_.setAnswerEnabled(true);
    view_.setCheckEnabled(true);
    view_.setGlyphTop(GlyphTop);
    view_.setGlyphLeft(GlyphLeft);
}

void QuizEngine::sleeps()
{
    Aktivuoti();
}

void QuizEngine::Tikrinti()
{
    try {
        const std::string answer = view_.answerText();
        if (answer.empty()) {
            return;
        }
        view_.setEchoLine("You entered: " + answer);
        view_.setNextEnabled(true);
        if (!KanaTable::isRow(state_.CurrentIndex)) {
            return;
        }
        if (table_.matches(state_.CurrentIndex, answer)) {
            Teisingas();
        } else {
            Neteisingas();
        }
    } catch (...) {
        view_.showMessage("Strange error occured.");
    }
}

void QuizEngine::Teisingas()
{
    verdict(true);
}

void QuizEngine::Neteisingas()
{
    verdict(false);
}

void QuizEngine::verdict(bool right)
{
    const std::string verdictLine = right ? "Correct" : "Mistake";
    view_.setVerdictColour(right ? clGreen : clRed);
    view_.setVerdictLine(verdictLine);

    if (right) {
        state_.CorrectCount += 1.0;
    } else {
        state_.MistakeCount += 1;
    }
    state_.AskedCount += 1.0;

    const std::string correctLine = "Correct answer was: " + table_.reading(state_.CurrentIndex);
    const std::string asked = floatText(state_.AskedCount);
    const std::string target = floatText(state_.QuestionTarget);
    // Next carries the lines before it takes the focus, so that a screen
    // reader says them as it comes to Next.
    view_.setNextDescription(verdictLine + ". You entered: " + view_.answerText() + ". " +
                             correctLine + ". " + asked + " of " + target + " answered.");
    view_.focusNext();
    view_.setCheckEnabled(false);
    view_.setAnswerEnabled(false);
    view_.setCorrectLine(correctLine);
    view_.setProgressLine(asked + "/" + target);

    // Only a target below 1 lets the count run past it; the regular end of a
    // quiz is Next's business.
    if (state_.AskedCount > state_.QuestionTarget) {
        view_.showResultsWindow();
    }
}

void QuizEngine::Button2Click()
{
    if (!view_.answerText().empty()) {
        // Drawn first: if the draw fails, the verdict stays on screen and
        // Next can be pressed again.
        sleeps();
        view_.setVerdictLine("");
        view_.setCorrectLine("");
        view_.setEchoLine("");
        view_.setNextDescription("");
        view_.clearAnswer();
        describeQuestion();
        view_.focusAnswer();
        view_.setCheckEnabled(true);
    }
    if (state_.AskedCount == state_.QuestionTarget) {
        anuliuoti2();
        view_.showResultsWindow();
    }
}

void QuizEngine::describeQuestion()
{
    if (state_.AskedCount < state_.QuestionTarget) {
        view_.setAnswerDescription("Question " + floatText(state_.AskedCount + 1.0) + " of " +
                                   floatText(state_.QuestionTarget));
    } else {
        view_.setAnswerDescription("");
    }
}

void QuizEngine::anuliuoti()
{
    state_.AskedCount = 0.0;
    state_.CorrectCount = 0.0;
    state_.MistakeCount = 0;
    resetLinesAndShowStart();
}

void QuizEngine::anuliuoti2()
{
    state_.AskedCount = 0.0;
    resetLinesAndShowStart();
}

void QuizEngine::resetLinesAndShowStart()
{
    view_.setCorrectLine("");
    view_.setCheckEnabled(true);
    view_.setNextEnabled(false);
    view_.setAnswerEnabled(true);
    view_.setEchoLine("");
    view_.setVerdictLine("");
    view_.setProgressLine("");
    view_.setNextDescription("");
    view_.clearAnswer();
    view_.showStartWindow();
}

} // namespace quiz
