#pragma once

#include "colours.h"

#include <string>

namespace quiz {

// What the quiz engine needs of the quiz window, and of the rest of the
// program through it. The window implements it; tests put a small fake in its
// place. The names in the comments are the quiz window's controls.
class QuizView
{
public:
    virtual ~QuizView() = default;

    // Edit1, the answer box
    virtual std::string answerText() const = 0;
    virtual void clearAnswer() = 0;
    virtual void setAnswerEnabled(bool enabled) = 0;
    virtual void focusAnswer() = 0;

    // Button1 (Check) and Button2 (Next)
    virtual void setCheckEnabled(bool enabled) = 0;
    virtual void setNextEnabled(bool enabled) = 0;
    virtual void focusNext() = 0;

    // Label1 verdict, Label2 correct answer, Label4 echo, Label5 progress
    virtual void setVerdictColour(Rgb colour) = 0;
    virtual void setVerdictLine(const std::string &text) = 0;
    virtual void setCorrectLine(const std::string &text) = 0;
    virtual void setEchoLine(const std::string &text) = 0;
    virtual void setProgressLine(const std::string &text) = 0;

    // What a screen reader says beside a control's name when the focus comes
    // to it, since it does not speak the lines as they change: Next carries
    // the verdict just shown, the answer box the question it waits for.
    virtual void setNextDescription(const std::string &text) = 0;
    virtual void setAnswerDescription(const std::string &text) = 0;

    // Image1, the glyph view. showGlyph throws when no picture has that name.
    virtual void showGlyph(const std::string &name) = 0;
    virtual void setGlyphTop(int top) = 0;
    virtual void setGlyphLeft(int left) = 0;

    // Beyond the quiz window
    virtual void showStartWindow() = 0;
    virtual void showResultsWindow() = 0;
    virtual void showMessage(const std::string &text) = 0;
};

} // namespace quiz
