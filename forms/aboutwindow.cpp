/*
 * Builds a borderless window of 224 by 194 pixels from pictures and labels at fixed positions, and
 * binds four of them to click handlers. Three of the handlers close a window; the fourth hands the
 * home page's address to the services. A close that runs this window's close handler enables Form3
 * and Form1. The fonts come from small functions that the constructor and readySteps() share, so
 * the steps ready the same fonts the constructor asks for.
 */
#include "aboutwindow.h"

#include "fonts.h"
#include "handover.h"
#include "program.h"
#include "quizwindow.h"
#include "startwindow.h"

using forms::ClickLabel;
using forms::Face;
using forms::formFont;

namespace {
QFont textFont()
{
    return formFont(Face::MsSansSerif, 11);
}
QFont linkFont()
{
    return formFont(Face::MsSansSerif, 16, true);
}
QString lastLine()
{
    return QStringLiteral("write in our Hompepage :");
}
// The line ends before the link that completes it, at 127.
QFont lastLineFont()
{
    // The line starts at x = 7, which leaves it 120 pixels; a wider text gets a narrower stretch
    // of the font.
    return forms::fitWidth(textFont(), lastLine(), 127 - 7);
}
} // namespace

// Fitting the last line measures it in the plain text font first, so that font is loaded here too.
// fitWidth keeps its result by font, room and text, and the constructor's own call then finds it
// without a new search.
std::vector<forms::ReadyStep> TForm2::readySteps()
{
    return {{"about link font", [] { forms::readyFont(linkFont()); }},
            {"about last line", [] { forms::readyFont(lastLineFont()); }}};
}

TForm2::TForm2(forms::Services &services)
    : Form(services, QStringLiteral("About..."), Frame::Borderless, QSize(224, 194),
           QPoint(312, 347), quiz::clGray)
{
    setObjectName(QStringLiteral("Form2"));
    const QFont text = textFont();
    const quiz::Rgb brown{128, 64, 64};

    Image2 = addPicture(assets::WindowPicture::AboutFrame, {0, 0}, {224, 194});
    Label1 = addLabel(homePage().host(), {127, 154}, linkFont(), quiz::clBlue);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setAccessibleName(QStringLiteral("Home page: ") + homePage().host());
    Image1 = addPicture(assets::WindowPicture::AboutBanner, {0, 0}, {224, 107});
    Label2 = addLabel(QStringLiteral("This is a freeware program, "), {47, 114}, text, brown);
    Label3 =
        addLabel(QStringLiteral("which can help better learn Hiragana."), {23, 128}, text, brown);
    Label4 =
        addLabel(QStringLiteral("Any suggestions or comments please "), {23, 141}, text, brown);
    Label5 = addLabel(lastLine(), {7, 155}, lastLineFont(), brown);
    Label6 =
        addLabel(QStringLiteral("Click here to close."), {127, 176}, text, quiz::Rgb{0, 128, 64});
    Label1->setObjectName(QStringLiteral("Label1"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));

    // The cast is unchecked: whatever is bound below must really have been made as a ClickLabel.
    const auto clicks = [](QLabel *label) { return static_cast<ClickLabel *>(label); };
    forms::bindHandler(clicks(Image1), &ClickLabel::clicked, this, &TForm2::Image1Click);
    forms::bindHandler(clicks(Image2), &ClickLabel::clicked, this, &TForm2::Image2Click);
    forms::bindHandler(clicks(Label6), &ClickLabel::clicked, this, &TForm2::Label6Click);
    forms::bindHandler(clicks(Label1), &ClickLabel::clicked, this, &TForm2::Label1Click);
}

QUrl TForm2::homePage()
{
    return QUrl(QStringLiteral(SORVEL_HOME_PAGE));
}

void TForm2::Image1Click()
{
    forms::close(Form2);
}
void TForm2::Image2Click()
{
    forms::close(this);
}
void TForm2::Label6Click()
{
    forms::close(this);
}
void TForm2::Label1Click()
{
    services().openUrl(homePage());
}

void TForm2::FormClose(CloseAction &)
{
    // The close action is left as it came in; only the two other windows change.
    forms::enable(Form3);
    forms::enable(Form1);
}
