#pragma once

#include "form.h"

#include <QUrl>

// The about window: a few lines on the program and a link to its home page.
// A click on either picture or on "Click here to close." closes it.
class TForm2 : public sorvel::Form
{
    Q_OBJECT
public:
    explicit TForm2(sorvel::Services &services);
    // What its making needs, which start-up readies ahead of it.
    static const sorvel::WindowNeeds &needs();

    QLabel *Image2; // frame
    QLabel *Label1; // the link
    QLabel *Image1; // banner
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6;

    void Image1Click();
    void Image2Click();
    void Label6Click();
    void Label1Click();

    // The program's home page, fixed when the program is built.
    static QUrl homePage();

protected:
    void FormClose(CloseAction &action) override;
};
