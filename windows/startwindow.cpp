#include "startwindow.h"

#include "aboutwindow.h"
#include "allwindows.h"
#include "fonts.h"
#include "handover.h"
#include "helpwindow.h"
#include "inputmethod.h"
#include "quizwindow.h"
#include "radioenter.h"
#include "screenreader.h"
#include "windowfaces.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <stdexcept>

using sorvel::Face;
using sorvel::formFont;

namespace {

const QString CheckYourSelection = QStringLiteral("Check your selection.");

// A count the quiz cannot be played with: refused like an empty box.
class NoSuchCount : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A click anywhere on a radio button gives it the focus, and with the focus
// its length's count; Qt's own button is chosen only by a click on its
// circle or caption, and these have no caption. This one is chosen by a
// click anywhere on it, so the focus and the choice go together.
class RadioButton final : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QFont labelFont()
{
    return formFont(Face::MsSansSerif, 15);
}

} // namespace

const sorvel::WindowNeeds &TForm3::needs()
{
    static const sorvel::WindowNeeds list{{assets::WindowPicture::Start},
                                          {{"start label font", labelFont}}};
    return list;
}

TForm3::TForm3(sorvel::Services &services)
    : Form(services, needs(), sorvel::versionCaption(), Frame::Titled, ClientSize, QPoint(992, 755),
           quiz::clYellow)
{
    setObjectName(QStringLiteral("Form3"));
    QWidget *c = client();
    const QFont labelFont = neededFont(::labelFont);

    Image1 = addPicture(assets::WindowPicture::Start, {0, 0}, ClientSize);
    Label1 = addLabel(QStringLiteral("Name: "), {232, 91}, labelFont, quiz::clNavy);
    Label3 = addLabel(QStringLiteral("Easy (10)"), {144, 113}, labelFont, quiz::clNavy);
    Label4 = addLabel(QStringLiteral("Medium (25)"), {144, 136}, labelFont, quiz::clNavy);
    Label5 = addLabel(QStringLiteral("Hard (45)"), {144, 160}, labelFont, quiz::clNavy);
    Label6 = addLabel(QStringLiteral("Extreme (66)"), {144, 184}, labelFont, quiz::clNavy);
    Label7 = addLabel(QStringLiteral("Custom"), {144, 208}, labelFont, quiz::clNavy);

    Edit2 = addEdit(QStringLiteral("Edit2"), {280, 88, 121, 21}, 17);
    sorvel::keepCharactersWhole(Edit2);
    Edit2->setAccessibleName(QStringLiteral("Name"));
    // A name in a script the windows' faces leave out brings every face back.
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString &name) { sorvel::offerFacesFor(Edit2->font(), name); });

    // Each length's radio button, the label it stands beside, and the
    // handler it runs when the player comes to it.
    struct Length
    {
        QRadioButton **radio;
        const QLabel *label;
        void (TForm3::*enter)();
    };
    const Length lengths[] = {{&RadioButton1, Label3, &TForm3::RadioButton1Enter},
                              {&RadioButton2, Label4, &TForm3::RadioButton2Enter},
                              {&RadioButton3, Label5, &TForm3::RadioButton3Enter},
                              {&RadioButton4, Label6, &TForm3::RadioButton4Enter},
                              {&RadioButton5, Label7, &TForm3::RadioButton5Enter}};
    enters_ = new sorvel::RadioEnter(this);
    int top = 112;
    int number = 1;
    for (const auto &[radio, label, enter] : lengths) {
        *radio = new RadioButton(c);
        (*radio)->setObjectName(QStringLiteral("RadioButton%1").arg(number++));
        (*radio)->setGeometry(120, top, 25, 17);
        (*radio)->setAccessibleName(label->text());
        // Choosing a length reaches this window alone.
        enters_->add(*radio, [this, enter = enter] {
            guarded([&] { (this->*enter)(); }, sorvel::Reach::MadeWindows);
        });
        top += 24;
    }
    RadioButton4->setAutoFillBackground(true);
    QPalette moneyGreen = RadioButton4->palette();
    moneyGreen.setColor(QPalette::Window, sorvel::toQColor(quiz::clMoneyGreen));
    RadioButton4->setPalette(moneyGreen);

    Edit1 = addEdit(QStringLiteral("Edit1"), {220, 206, 37, 21}, 3);
    Edit1->setEnabled(false);
    sorvel::takeKeysAsTyped(Edit1);
    Edit1->setAccessibleName(QStringLiteral("Number of questions"));
    Edit1->installEventFilter(this);

    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Start"), {336, 200, 75, 25});

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    setTabOrder(RadioButton3, RadioButton4);
    setTabOrder(RadioButton4, RadioButton5);
    setTabOrder(RadioButton5, Edit2);
    Button1->setFocus();

    const MainMenu menu = addMainMenu();
    New1 = menu.newItem;
    New1->setEnabled(false); // the start window has no quiz to start over
    Exit1 = menu.exitItem;
    About1 = menu.aboutItem;
    Help2 = menu.helpItem;

    sorvel::bindHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    sorvel::bindHandler(Exit1, &QAction::triggered, this, &TForm3::Exit1Click);
    sorvel::bindHandler(About1, &QAction::triggered, this, &TForm3::About1Click);
    sorvel::bindHandler(Help2, &QAction::triggered, this, &TForm3::Help2Click);

    FormCreate();
}

sorvel::ScreenSize TForm3::screenRoom() const
{
    // Both windows have the same frame and menu bar, so the quiz window is
    // larger by the difference of their client areas. Taken from the two
    // windows' ClientSize constants, since the start window first shows before
    // the quiz window is made.
    return where().outerSize((TForm1::ClientSize - ClientSize).expandedTo(QSize(0, 0)));
}

void TForm3::FormCreate()
{
    EditNumbersOnly(Edit1);
}

void TForm3::EditNumbersOnly(QLineEdit *edit)
{
    // Typed and pasted text alike: anything but the digits 0 to 9 is refused.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && isEnterKey(event)) {
        guarded([this] { Edit1KeyDown(); });
    }
    return Form::eventFilter(watched, event);
}

void TForm3::presetEnter(QRadioButton *radio, double questions)
{
    // Whichever way the button came by the focus, it is the chosen length.
    radio->setChecked(true);
    sorvel::quizState().QuestionTarget = questions;
    Edit1->setEnabled(false);
}

void TForm3::RadioButton1Enter()
{
    presetEnter(RadioButton1, 10.0);
}
void TForm3::RadioButton2Enter()
{
    presetEnter(RadioButton2, 25.0);
}
void TForm3::RadioButton3Enter()
{
    presetEnter(RadioButton3, 45.0);
}
void TForm3::RadioButton4Enter()
{
    presetEnter(RadioButton4, 66.0);
}

void TForm3::RadioButton5Enter()
{
    Edit1->setEnabled(true);
    // Tab or Shift+Tab back to Custom, chosen already, leaves the focus on it,
    // so that the arrow keys can still choose another length from there.
    if (!enters_->cameBack()) {
        Edit1->setFocus(Qt::OtherFocusReason);
        // This runs while Custom is taking the focus, and Qt tells a screen
        // reader of that only afterwards, when the focus has moved on; so it
        // is told once more where the focus ended.
        sorvel::tellFocusAgain(Edit1);
    }
    RadioButton5->setChecked(true);
}

int TForm3::customCount() const
{
    bool ok = false;
    const int count = Edit1->text().toInt(&ok, 10);
    if (!ok) {
        throw std::invalid_argument("'" + Edit1->text().toStdString() +
                                    "' is not a valid integer value");
    }
    // A quiz of no questions cannot end: refuse it like any other bad count.
    if (count == 0) {
        throw NoSuchCount("no questions");
    }
    return count;
}

void TForm3::startQuiz(bool enableQuiz)
{
    sorvel::hide(this);
    // Placed before it is shown, so it comes up there at once.
    sorvel::place(Form1, this, 0, 0);
    sorvel::show(Form1);
    sorvel::quizState().PlayerName = Edit2->text().toStdString();
    if (enableQuiz) {
        sorvel::enable(Form1);
    }
}

void TForm3::Button1Click()
{
    try {
        if (RadioButton1->isChecked() || RadioButton2->isChecked() || RadioButton3->isChecked() ||
            RadioButton4->isChecked()) {
            startQuiz(false);
        }
        if (RadioButton5->isChecked()) {
            const int count = customCount();
            sorvel::quizState().QuestionTarget = count;
            if (count > 1000) {
                services().message(
                    QStringLiteral("You have entered too large number of questions."));
                return;
            }
            startQuiz(false);
        }
    } catch (...) {
        services().message(CheckYourSelection);
    }
}

void TForm3::Edit1KeyDown()
{
    int count = 0;
    try {
        count = customCount();
    } catch (const NoSuchCount &) {
        services().message(CheckYourSelection);
        return;
    }
    sorvel::quizState().QuestionTarget = count;
    startQuiz(true);
}

void TForm3::Exit1Click()
{
    sorvel::close(this);
}

void TForm3::About1Click()
{
    sorvel::place(Form2, this, 85, 150);
    sorvel::show(Form2);
    sorvel::disable(this);
}

void TForm3::Help2Click()
{
    sorvel::show(Form5);
    sorvel::hide(Form2);
    sorvel::disable(Form1);
    sorvel::disable(this);
}

void TForm3::FormClose(CloseAction &action)
{
    if (!services().confirm(QStringLiteral("Are you really want to quit?"))) {
        action = CloseAction::None;
        return;
    }
    services().terminate();
}
