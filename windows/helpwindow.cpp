/*
 * Shows one picture with a Close button over it; closing ends in FormClose, which makes the start
 * and quiz windows usable again.
 */
#include "helpwindow.h"

#include "allwindows.h"
#include "handover.h"
#include "quizwindow.h"
#include "startwindow.h"

#include <QPushButton>

const sorvel::WindowNeeds &TForm5::needs()
{
    static const sorvel::WindowNeeds list{{assets::WindowPicture::Help}};
    return list;
}

TForm5::TForm5(sorvel::Services &services)
    : Form(services, needs(), sorvel::versionCaption(), Frame::Titled, QSize(849, 605),
           QPoint(262, 165), quiz::clGray)
{
    setObjectName(QStringLiteral("Form5"));
    // The picture fills the whole client area, so the button is added after it.
    Image1 = addPicture(assets::WindowPicture::Help, {0, 0}, {849, 605});
    Image1->setAccessibleName(QStringLiteral("Chart of the katakana with their readings"));
    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Close"), {752, 568, 75, 25});
    Button1->setFocus();
    sorvel::bindHandler(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
}

void TForm5::Button1Click()
{
    sorvel::close(this);
}

// Help opened from the start window disables both windows, from the quiz window only that one;
// enabling both covers either case.
void TForm5::FormClose(CloseAction &)
{
    sorvel::enable(Form3);
    sorvel::enable(Form1);
}
