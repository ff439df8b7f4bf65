/*
 * Shows a full-window picture with one button, whose click goes through the same close handler as
 * the title bar's close box.
 */
#include "helpwindow.h"

#include "handover.h"
#include "program.h"
#include "quizwindow.h"
#include "startwindow.h"

#include <QPushButton>

TForm5::TForm5(forms::Services &services)
    : Form(services, forms::versionCaption(), Frame::Titled, QSize(849, 605), QPoint(262, 165),
           quiz::clGray)
{
    setObjectName(QStringLiteral("Form5"));
    Image1 = addPicture(assets::WindowPicture::Help, {0, 0}, {849, 605});
    Image1->setAccessibleName(QStringLiteral("Chart of the katakana with their readings"));
    // Made after the picture, which fills the client area, so that it stacks above it.
    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Close"), {752, 568, 75, 25});
    Button1->setFocus();
    forms::bindHandler(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
}

void TForm5::Button1Click()
{
    forms::close(this);
}

void TForm5::FormClose(CloseAction &)
{
    // The action stays Hide, so the close goes ahead; enabling a form already enabled does
    // nothing.
    forms::enable(Form3);
    forms::enable(Form1);
}
