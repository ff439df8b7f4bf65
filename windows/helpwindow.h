#pragma once

#include "form.h"

class QPushButton;

// The help window: a chart of the 66 katakana with their readings. The
// program never moves it, so it opens where the player last left it.
class TForm5 : public sorvel::Form
{
    Q_OBJECT
public:
    explicit TForm5(sorvel::Services &services);
    // What its making needs, which start-up readies ahead of it.
    static const sorvel::WindowNeeds &needs();

    QLabel *Image1;
    QPushButton *Button1;

    void Button1Click();

protected:
    void FormClose(CloseAction &action) override;
};
