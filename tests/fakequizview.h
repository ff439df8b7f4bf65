/*
 * Test doubles for the quiz engine's two dependencies, its view and its random numbers. A setter
 * overwrites a public field, so a test sees the last value, while messages and window showings
 * accumulate. Scripted draws make the sequence of questions repeatable.
 */
#pragma once

#include "quizview.h"
#include "random.h"

#include <stdexcept>
#include <string>
#include <vector>

// Stands in for the quiz window: records what the engine does to it, and
// lets a test type an answer or make the next glyph fail to load.
class FakeQuizView : public quiz::QuizView
{
public:
    std::string answer;
    // Only recorded: a test can still change answer while this is false.
    bool answerEnabled = true;
    bool checkEnabled = true;
    bool nextEnabled = true;
    std::string focus; // "answer" or "next"
    quiz::Rgb verdictColour{};
    std::string verdict, correctLine, echo, progress;
    std::string nextDescription, answerDescription;
    std::string glyph;
    int glyphTop = 117, glyphLeft = 28;
    int startShown = 0, resultsShown = 0;
    std::vector<std::string> messages;
    // Stays set until the test clears it, so each showGlyph call fails meanwhile.
    bool failGlyph = false;

    std::string answerText() const override { return answer; }
    void clearAnswer() override { answer.clear(); }
    void setAnswerEnabled(bool e) override { answerEnabled = e; }
    void focusAnswer() override { focus = "answer"; }
    void setCheckEnabled(bool e) override { checkEnabled = e; }
    void setNextEnabled(bool e) override { nextEnabled = e; }
    void focusNext() override { focus = "next"; }
    void setVerdictColour(quiz::Rgb c) override { verdictColour = c; }
    void setVerdictLine(const std::string &t) override { verdict = t; }
    void setCorrectLine(const std::string &t) override { correctLine = t; }
    void setEchoLine(const std::string &t) override { echo = t; }
    void setProgressLine(const std::string &t) override { progress = t; }
    void setNextDescription(const std::string &t) override { nextDescription = t; }
    void setAnswerDescription(const std::string &t) override { answerDescription = t; }
    void showGlyph(const std::string &name) override
    {
        // Throws before the assignment, so glyph still names the last picture that loaded.
        if (failGlyph) {
            throw std::runtime_error("Resource " + name + " not found");
        }
        glyph = name;
    }
    void setGlyphTop(int t) override { glyphTop = t; }
    void setGlyphLeft(int l) override { glyphLeft = l; }
    void showStartWindow() override { ++startShown; }
    void showResultsWindow() override { ++resultsShown; }
    void showMessage(const std::string &t) override { messages.push_back(t); }
};

// Hands out a fixed list of values, then repeats the last one.
class ScriptedRandom : public quiz::RandomSource
{
public:
    // The list needs at least one value, since the first draw reads values_[0].
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    // Ignores the upper bound, so the script itself must keep to the range the caller asks for.
    int uniform(int) override
    {
        const int v = values_[next_];
        // Stops on the last index: with {3, 1} the draws are 3, 1, 1 and so on.
        if (next_ + 1 < values_.size()) {
            ++next_;
        }
        return v;
    }

private:
    std::vector<int> values_;
    std::size_t next_ = 0;
};
