/*
 * Builds the about window and answers clicks on its pictures and labels. needs() names the
 * pictures and fonts ahead of time, and the constructor takes the same ones as it lays the window
 * out. The link hands the home page to the services; the other clicks close the window, which ends
 * in FormClose and frees the start and quiz windows.
 */
#include "aboutwindow.h"

#include "allwindows.h"
#include "fonts.h"
#include "handover.h"
#include "quizwindow.h"
#include "startwindow.h"

using sorvel::ClickLabel;
using sorvel::Face;
using sorvel::formFont;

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
    // The line starts at x 7, where Label5 stands, so it has 127 - 7 = 120 pixels; moving Label5
    // or the link changes this sum.
    return sorvel::fitWidth(textFont(), lastLine(), 127 - 7);
}
} // namespace

const sorvel::WindowNeeds &TForm2::needs()
{
    // Fonts are listed by function, and the constructor passes the same functions to neededFont,
    // so the two must stay in step.
    static const sorvel::WindowNeeds list{
        {assets::WindowPicture::AboutFrame, assets::WindowPicture::AboutBanner},
        {{"about text font", textFont},
         {"about link font", linkFont},
         {"about last line", lastLineFont}}};
    return list;
}

TForm2::TForm2(sorvel::Services &services)
    : Form(services, needs(), QStringLiteral("About..."), Frame::Borderless, QSize(224, 194),
           QPoint(312, 347), quiz::clGray)
{
    setObjectName(QStringLiteral("Form2"));
    const QFont text = neededFont(textFont);
    const quiz::Rgb brown{128, 64, 64};

    // The frame fills the window, so it goes in first and the rest lies over it.
    Image2 = addPicture(assets::WindowPicture::AboutFrame, {0, 0}, {224, 194});
    Label1 = addLabel(homePage().host(), {127, 154}, neededFont(linkFont), quiz::clBlue);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setAccessibleName(QStringLiteral("Home page: ") + homePage().host());
    Image1 = addPicture(assets::WindowPicture::AboutBanner, {0, 0}, {224, 107});
    Label2 = addLabel(QStringLiteral("This is a freeware program, "), {47, 114}, text, brown);
    Label3 =
        addLabel(QStringLiteral("which can help better learn Hiragana."), {23, 128}, text, brown);
    Label4 =
        addLabel(QStringLiteral("Any suggestions or comments please "), {23, 141}, text, brown);
    Label5 = addLabel(lastLine(), {7, 155}, neededFont(lastLineFont), brown);
    Label6 =
        addLabel(QStringLiteral("Click here to close."), {127, 176}, text, quiz::Rgb{0, 128, 64});
    Label1->setObjectName(QStringLiteral("Label1"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));

    // The cast is unchecked: it holds only for labels made as ClickLabel.
    const auto clicks = [](QLabel *label) { return static_cast<ClickLabel *>(label); };
    sorvel::bindHandler(clicks(Image1), &ClickLabel::clicked, this, &TForm2::Image1Click);
    sorvel::bindHandler(clicks(Image2), &ClickLabel::clicked, this, &TForm2::Image2Click);
    sorvel::bindHandler(clicks(Label6), &ClickLabel::clicked, this, &TForm2::Label6Click);
    sorvel::bindHandler(clicks(Label1), &ClickLabel::clicked, this, &TForm2::Label1Click);
}

QUrl TForm2::homePage()
{
    return QUrl(QStringLiteral(SORVEL_HOME_PAGE));
}

void TForm2::Image1Click()
{
    sorvel::close(Form2);
}
void TForm2::Image2Click()
{
    sorvel::close(this);
}
void TForm2::Label6Click()
{
    sorvel::close(this);
}
void TForm2::Label1Click()
{
    services().openUrl(homePage());
}

// The start and quiz windows each disable only themselves on opening this one, and nothing here
// records which did, so both are enabled.
void TForm2::FormClose(CloseAction &)
{
    sorvel::enable(Form3);
    sorvel::enable(Form1);
}
