#pragma once

#include "form.h"
#include "quizengine.h"

class QLineEdit;
class QPushButton;
class QAction;

// The quiz window: one katakana at a time, the answer box, Check and Next,
// and the verdict lines. The quiz itself is the engine's; this window is the
// engine's view and binds its controls and keys to it.
class TForm1 : public sorvel::Form, public quiz::QuizView
{
    Q_OBJECT
public:
    TForm1(sorvel::Services &services, quiz::RandomSource &random);
    // What its making needs, which start-up readies ahead of it.
    static const sorvel::WindowNeeds &needs();

    // The client area, below the menu bar.
    static constexpr QSize ClientSize{528, 318};

    QLabel *Image2; // background
    QLabel *Label1; // verdict
    QLabel *Label2; // correct answer
    QLabel *Label4; // echo
    QLabel *Label5; // progress
    QLabel *Image1; // the glyph
    QLineEdit *Edit1;
    QPushButton *Button1; // Check
    QPushButton *Button2; // Next

    QAction *New1, *Exit1, *About1, *Help2;

    void Button1Click();
    void Button2Click();
    void Edit1KeyDown();
    void New1Click();
    void Exit1Click();
    void About1Click();
    void Help2Click();

    // QuizView
    std::string answerText() const override;
    void clearAnswer() override;
    void setAnswerEnabled(bool enabled) override;
    void focusAnswer() override;
    void setCheckEnabled(bool enabled) override;
    void setNextEnabled(bool enabled) override;
    void focusNext() override;
    void setVerdictColour(quiz::Rgb colour) override;
    void setVerdictLine(const std::string &text) override;
    void setCorrectLine(const std::string &text) override;
    void setEchoLine(const std::string &text) override;
    void setProgressLine(const std::string &text) override;
    void setNextDescription(const std::string &text) override;
    void setAnswerDescription(const std::string &text) override;
    void showGlyph(const std::string &name) override;
    void setGlyphTop(int top) override;
    void setGlyphLeft(int left) override;
    void showStartWindow() override;
    void showResultsWindow() override;
    void showMessage(const std::string &text) override;

protected:
    void FormClose(CloseAction &action) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    bool confirmQuitToMenu() const;
    // File > New and the close, confirmed: back to the start window with the
    // quiz abandoned and a new question waiting here.
    void leaveQuiz();

    quiz::QuizEngine engine_;
};
