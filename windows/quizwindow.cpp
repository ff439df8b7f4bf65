#include "quizwindow.h"

#include "aboutwindow.h"
#include "allwindows.h"
#include "artwork.h"
#include "fonts.h"
#include "handover.h"
#include "helpwindow.h"
#include "inputmethod.h"
#include "resultswindow.h"
#include "screenreader.h"
#include "startwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using sorvel::Face;
using sorvel::formFont;
using sorvel::qs;

namespace {
QFont verdictFont()
{
    return formFont(Face::Verdana, 24, true);
}
// The longest lines the quiz shows stay on the right-hand panel, which ends
// at x 516, whichever face the desktop has for them: the widest reading, an
// answer box's four widest letters, a three-digit count. A label rounds its
// text's width up, by a pixel at most.
QFont panelLine(int pixelSize, const char *widest, int left)
{
    return sorvel::fitWidth(formFont(Face::MsSansSerif, pixelSize), QString::fromLatin1(widest),
                            516 - left);
}
QFont correctFont()
{
    return panelLine(20, "Correct answer was: TSU", 306);
}
QFont echoFont()
{
    return panelLine(20, "You entered: WWWW", 306);
}
QFont progressFont()
{
    return panelLine(17, "999/999", 424);
}
} // namespace

TForm1::TForm1(sorvel::Services &services, quiz::RandomSource &random)
    : Form(services, needs(), sorvel::versionCaption(), Frame::Titled, ClientSize, QPoint(553, 403),
           quiz::clYellow),
      engine_(sorvel::quizState(), *this, random)
{
    setObjectName(QStringLiteral("Form1"));
    QWidget *c = client();

    Image2 = addPicture(assets::WindowPicture::Quiz, {0, 0}, ClientSize);
    Label1 = addLabel({}, {344, 273}, neededFont(verdictFont), quiz::clRed);
    Label2 = addLabel({}, {306, 224}, neededFont(correctFont), quiz::clWhite);
    Label4 = addLabel({}, {306, 188}, neededFont(echoFont), quiz::clYellow);
    Label5 = addLabel({}, {424, 96}, neededFont(progressFont), quiz::clGray);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5->setObjectName(QStringLiteral("Label5"));

    Image1 = new QLabel(c);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(28, 117, 221, 188);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Katakana character to read"));

    Edit1 = addEdit(QStringLiteral("Edit1"), {304, 96, 97, 21}, 4);
    sorvel::keepCharactersWhole(Edit1);
    sorvel::takeKeysAsTyped(Edit1);
    Edit1->setAccessibleName(QStringLiteral("Your answer"));
    Edit1->installEventFilter(this);

    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Check"), {296, 136, 75, 25});
    Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Next"), {424, 136, 75, 25});

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    const MainMenu menu = addMainMenu();
    New1 = menu.newItem;
    Exit1 = menu.exitItem;
    About1 = menu.aboutItem;
    Help2 = menu.helpItem;

    sorvel::bindHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    sorvel::bindHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    sorvel::bindHandler(New1, &QAction::triggered, this, &TForm1::New1Click);
    sorvel::bindHandler(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    sorvel::bindHandler(About1, &QAction::triggered, this, &TForm1::About1Click);
    sorvel::bindHandler(Help2, &QAction::triggered, this, &TForm1::Help2Click);

    // Drawing the first question reaches no other window.
    guarded([this] { FormCreate(); }, sorvel::Reach::MadeWindows);
}

const sorvel::WindowNeeds &TForm1::needs()
{
    static const sorvel::WindowNeeds list{
        {assets::WindowPicture::Quiz},
        {{"quiz verdict font", verdictFont},
         {"quiz correct line", correctFont},
         {"quiz echo line", echoFont},
         {"quiz progress line", progressFont}},
        // The first question's picture is the first glyph decoded.
        {{"quiz glyph decoder",
          [] { assets::glyphPixmap(QStringLiteral("A"), qGuiApp->devicePixelRatio()); }}}};
    return list;
}

void TForm1::FormCreate()
{
    engine_.FormCreate();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Enter judges the answer whatever modifiers are held, from the main
    // keyboard or the keypad; the key still reaches the box.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Edit1KeyDown(); });
        }
    }
    return Form::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    engine_.describeQuestion();
    if (Edit1->isEnabled()) {
        Edit1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TForm1::Button1Click()
{
    engine_.Tikrinti();
}
void TForm1::Edit1KeyDown()
{
    engine_.Tikrinti();
}
void TForm1::Button2Click()
{
    engine_.Button2Click();
}

bool TForm1::confirmQuitToMenu() const
{
    return services().confirm(
        QStringLiteral("Do you really want to quit to main menu? All Progress will be lost."));
}

void TForm1::New1Click()
{
    if (!confirmQuitToMenu()) {
        return;
    }
    leaveQuiz();
    sorvel::close(Form2);
}

void TForm1::Exit1Click()
{
    sorvel::close(Form3);
}

void TForm1::About1Click()
{
    sorvel::place(Form2, this, 150, 150);
    sorvel::show(Form2);
    sorvel::disable(this);
}

void TForm1::Help2Click()
{
    sorvel::show(Form5);
    sorvel::hide(Form2);
    sorvel::disable(this);
}

void TForm1::FormClose(CloseAction &action)
{
    if (!confirmQuitToMenu()) {
        action = CloseAction::None;
        return;
    }
    leaveQuiz();
}

void TForm1::leaveQuiz()
{
    // The next quiz's question is drawn first: it is the one step that can
    // fail (a picture missing from the program), and then nothing has
    // changed and the player stays in the quiz, with the error.
    engine_.Aktivuoti();
    // Placed before it is shown, the start window comes up where this
    // window stands; the full reset shows it last.
    sorvel::place(Form3, this, 0, 0);
    sorvel::hide(this);
    engine_.anuliuoti();
}

std::string TForm1::answerText() const
{
    return Edit1->text().toStdString();
}
void TForm1::clearAnswer()
{
    Edit1->clear();
}
void TForm1::setAnswerEnabled(bool enabled)
{
    Edit1->setEnabled(enabled);
}
// The answer box and Next take the focus with a new description each time,
// and each time as a new accessible object, so that a screen reader reads
// the description afresh (see renewAccessible).
void TForm1::focusAnswer()
{
    sorvel::renewAccessible(Edit1);
    Edit1->setFocus(Qt::OtherFocusReason);
}
void TForm1::setCheckEnabled(bool enabled)
{
    Button1->setEnabled(enabled);
}
void TForm1::setNextEnabled(bool enabled)
{
    Button2->setEnabled(enabled);
}
void TForm1::focusNext()
{
    sorvel::renewAccessible(Button2);
    Button2->setFocus(Qt::OtherFocusReason);
    // The caret goes home in the judged answer while the focus is away from
    // it, so that clearing the box at Next moves no caret. A screen reader
    // (Orca) reads a caret move it learns of after the box has the focus
    // again as the focus coming there, and then says nothing of the box.
    Edit1->setCursorPosition(0);
}

void TForm1::setVerdictColour(quiz::Rgb colour)
{
    sorvel::setTextColour(Label1, colour);
}

void TForm1::setVerdictLine(const std::string &text)
{
    sorvel::setCaption(Label1, qs(text));
}
void TForm1::setCorrectLine(const std::string &text)
{
    sorvel::setCaption(Label2, qs(text));
}
void TForm1::setEchoLine(const std::string &text)
{
    sorvel::setCaption(Label4, qs(text));
}
void TForm1::setProgressLine(const std::string &text)
{
    sorvel::setCaption(Label5, qs(text));
}

void TForm1::setNextDescription(const std::string &text)
{
    Button2->setAccessibleDescription(qs(text));
}
void TForm1::setAnswerDescription(const std::string &text)
{
    Edit1->setAccessibleDescription(qs(text));
}

void TForm1::showGlyph(const std::string &name)
{
    Image1->setPixmap(assets::glyphPixmap(qs(name), devicePixelRatioF()));
}

void TForm1::setGlyphTop(int top)
{
    Image1->move(Image1->x(), top);
}
void TForm1::setGlyphLeft(int left)
{
    Image1->move(left, Image1->y());
}

void TForm1::showStartWindow()
{
    sorvel::show(Form3);
}
void TForm1::showResultsWindow()
{
    sorvel::show(Form4);
}
void TForm1::showMessage(const std::string &text)
{
    services().message(qs(text));
}
