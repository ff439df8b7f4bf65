#pragma once

#include "form.h"

class QPushButton;

// The results window: name, questions, right and wrong answers and the score
// of the quiz just played. Close leads back to the start window.
class TForm4 : public sorvel::Form
{
    Q_OBJECT
public:
    explicit TForm4(sorvel::Services &services);
    // What its making needs, which start-up readies ahead of it.
    static const sorvel::WindowNeeds &needs();

    QLabel *Image1;
    QLabel *Label1;  // name
    QLabel *Label4;  // questions
    QLabel *Label7;  // correct answers
    QLabel *Label8;  // mistakes
    QLabel *Label10; // percentage
    QPushButton *Button1;

    void Button1Click();

protected:
    void placeBeforeShowing() override;
    void FormActivate() override;
    void FormClose(CloseAction &action) override;

private:
    void describeResults();
};
