#include "resultswindow.h"

#include "allwindows.h"
#include "fonts.h"
#include "handover.h"
#include "numbertext.h"
#include "quizwindow.h"
#include "startwindow.h"

#include <QPushButton>

using sorvel::Face;
using sorvel::formFont;
using sorvel::qs;

namespace {
QFont nameFont()
{
    return formFont(Face::MsSansSerif, 15);
}
QFont countFont()
{
    return formFont(Face::MsSansSerif, 13);
}
// The widest score, "100%", ends before the Close button at 211.
QFont scoreFont()
{
    return sorvel::fitWidth(formFont(Face::MsSansSerif, 15), QStringLiteral("100%"), 211 - 178);
}
} // namespace

const sorvel::WindowNeeds &TForm4::needs()
{
    static const sorvel::WindowNeeds list{{assets::WindowPicture::Results},
                                          {{"results name font", nameFont},
                                           {"results count font", countFont},
                                           {"results score line", scoreFont}}};
    return list;
}

TForm4::TForm4(sorvel::Services &services)
    : Form(services, needs(), sorvel::versionCaption(), Frame::Borderless, QSize(520, 256),
           QPoint(207, 803), quiz::clGreen)
{
    setObjectName(QStringLiteral("Form4"));
    Image1 = addPicture(assets::WindowPicture::Results, {0, 0}, {512, 222});
    const QFont count = neededFont(countFont);
    Label1 = addLabel({}, {131, 68}, neededFont(nameFont), quiz::clBackground);
    Label4 = addLabel({}, {181, 93}, count, quiz::clActiveCaption);
    Label7 = addLabel({}, {181, 119}, count, quiz::clMenuHighlight);
    Label8 = addLabel({}, {180, 145}, count, quiz::clMenuHighlight);
    Label10 = addLabel({}, {178, 168}, neededFont(scoreFont), quiz::clMenuHighlight);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8->setObjectName(QStringLiteral("Label8"));
    Label10->setObjectName(QStringLiteral("Label10"));

    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Close"), {211, 168, 49, 17});
    Button1->setFocus();
    sorvel::bindHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    describeResults();
}

// The place its activation gives it, taken before it is shown, so that it
// comes up there at once.
void TForm4::placeBeforeShowing()
{
    sorvel::place(this, Form1, 50, 0);
}

void TForm4::FormActivate()
{
    quiz::QuizState &state = sorvel::quizState();
    sorvel::setCaption(Label1, qs(state.PlayerName));
    sorvel::disable(Form1);
    sorvel::hide(Form1);
    sorvel::hide(Form3);
    sorvel::place(this, Form1, 50, 0);
    sorvel::setCaption(Label4, qs(quiz::floatText(state.QuestionTarget)));
    sorvel::setCaption(Label7, qs(quiz::floatText(state.CorrectCount)));
    sorvel::setCaption(Label8, qs(quiz::intText(state.MistakeCount)));
    state.ScorePercent = quiz::scorePercent(state.CorrectCount, state.QuestionTarget);
    sorvel::setCaption(Label10, qs(quiz::percentText(state.ScorePercent)));
    describeResults();
    Button1->setFocus(Qt::ActiveWindowFocusReason);
}

// The labels hold only the values; their captions are painted in the
// picture, out of a screen reader's sight. Each label is named with its
// caption and value, and Close, which always has the focus here, carries the
// whole result, so that a screen reader says it as the window comes up.
void TForm4::describeResults()
{
    const std::pair<QLabel *, QString> lines[] = {{Label1, QStringLiteral("Name")},
                                                  {Label4, QStringLiteral("Questions taken")},
                                                  {Label7, QStringLiteral("Correct answers")},
                                                  {Label8, QStringLiteral("Wrong answers")},
                                                  {Label10, QStringLiteral("Percentage")}};
    QStringList result;
    for (const auto &[label, caption] : lines) {
        if (label->text().isEmpty()) {
            label->setAccessibleName(caption);
        } else {
            label->setAccessibleName(caption + QStringLiteral(": ") + label->text());
            result << label->accessibleName();
        }
    }
    Button1->setAccessibleDescription(
        result.isEmpty() ? QString() : result.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

void TForm4::Button1Click()
{
    sorvel::hide(this);
    sorvel::hide(Form1);
    sorvel::place(Form3, Form1, -50, 0);
    sorvel::show(Form3);
    sorvel::enable(Form1);
    quiz::QuizState &state = sorvel::quizState();
    state.CorrectCount = 0.0;
    state.MistakeCount = 0;
}

void TForm4::FormClose(CloseAction &action)
{
    // Leaving the results by the system's close command goes back to the
    // start window only through the quiz window's own confirmation; anything
    // but Yes keeps the results on screen, so a window always stays up.
    if (!sorvel::close(Form1)) {
        action = CloseAction::None;
        return;
    }
    sorvel::hide(Form1);
    sorvel::enable(Form1);
    quiz::QuizState &state = sorvel::quizState();
    state.CorrectCount = 0.0;
    state.MistakeCount = 0;
}
