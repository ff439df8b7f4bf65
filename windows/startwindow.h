#pragma once

#include "form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QAction;
namespace sorvel {
class RadioEnter;
}

// The start window, the program's main window: a name, the length of the
// quiz, and Start. Closing it, once confirmed, ends the program.
class TForm3 : public sorvel::Form
{
    Q_OBJECT
public:
    explicit TForm3(sorvel::Services &services);
    // What its making needs.
    static const sorvel::WindowNeeds &needs();

    // The client area, below the menu bar.
    static constexpr QSize ClientSize{523, 257};

    QLabel *Image1;
    QLabel *Label1;
    QLineEdit *Edit2; // the name box
    QLabel *Label3, *Label4, *Label5, *Label6, *Label7;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
    QLineEdit *Edit1; // the count box
    QPushButton *Button1;

    QAction *New1, *Exit1, *About1, *Help2;

    void RadioButton1Enter();
    void RadioButton2Enter();
    void RadioButton3Enter();
    void RadioButton4Enter();
    void RadioButton5Enter();
    void Button1Click();
    void Edit1KeyDown();
    void Exit1Click();
    void About1Click();
    void Help2Click();

    // The quiz window comes up exactly where this window stands, so this
    // window keeps room on screen for the quiz window too.
    sorvel::ScreenSize screenRoom() const override;

protected:
    void FormClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    static void EditNumbersOnly(QLineEdit *edit);
    void presetEnter(QRadioButton *radio, double questions);
    void startQuiz(bool enableQuiz);
    // The count box as a whole number of questions; throws when it holds none.
    int customCount() const;

    sorvel::RadioEnter *enters_;
};
