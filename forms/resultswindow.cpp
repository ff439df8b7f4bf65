#include "resultswindow.h"

#include "fonts.h"
#include "handover.h"
#include "numbertext.h"
#include "program.h"
#include "quizwindow.h"
#include "startwindow.h"

#include <QPushButton>

using forms::Face;
using forms::formFont;
using forms::qs;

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
    return forms::fitWidth(formFont(Face::MsSansSerif, 15), QStringLiteral("100%"), 211 - 178);
}
} // namespace

std::vector<forms::ReadyStep> TForm4::readySteps()
{
    return {{"results name font", [] { forms::readyFont(nameFont()); }},
            {"results count font", [] { forms::readyFont(countFont()); }},
            {"results score line", [] { forms::readyFont(scoreFont()); }}};
}

TForm4::TForm4(forms::Services &services)
    : Form(services, forms::versionCaption(), Frame::Borderless, QSize(520, 256), QPoint(207, 803),
           quiz::clGreen)
{
    setObjectName(QStringLiteral("Form4"));
    Image1 = addPicture(assets::WindowPicture::Results, {0, 0}, {512, 222});
    Label1 = addLabel({}, {131, 68}, nameFont(), quiz::clBackground);
    Label4 = addLabel({}, {181, 93}, countFont(), quiz::clActiveCaption);
    Label7 = addLabel({}, {181, 119}, countFont(), quiz::clMenuHighlight);
    Label8 = addLabel({}, {180, 145}, countFont(), quiz::clMenuHighlight);
    Label10 = addLabel({}, {178, 168}, scoreFont(), quiz::clMenuHighlight);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8->setObjectName(QStringLiteral("Label8"));
    Label10->setObjectName(QStringLiteral("Label10"));

    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("Close"), {211, 168, 49, 17});
    Button1->setFocus();
    forms::bindHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    describeResults();
}

// The place its activation gives it, taken before it is shown, so that it
// comes up there at once.
void TForm4::placeBeforeShowing()
{
    forms::place(this, Form1, 50, 0);
}

void TForm4::FormActivate()
{
    quiz::QuizState &state = forms::quizState();
    forms::setCaption(Label1, qs(state.PlayerName));
    forms::disable(Form1);
    forms::hide(Form1);
    forms::hide(Form3);
    forms::place(this, Form1, 50, 0);
    forms::setCaption(Label4, qs(quiz::floatText(state.QuestionTarget)));
    forms::setCaption(Label7, qs(quiz::floatText(state.CorrectCount)));
    forms::setCaption(Label8, qs(quiz::intText(state.MistakeCount)));
    state.ScorePercent = quiz::scorePercent(state.CorrectCount, state.QuestionTarget);
    forms::setCaption(Label10, qs(quiz::percentText(state.ScorePercent)));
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
    forms::hide(this);
    forms::hide(Form1);
    forms::place(Form3, Form1, -50, 0);
    forms::show(Form3);
    forms::enable(Form1);
    quiz::QuizState &state = forms::quizState();
    state.CorrectCount = 0.0;
    state.MistakeCount = 0;
}

void TForm4::FormClose(CloseAction &action)
{
    // Leaving the results by the system's close command goes back to the
    // start window only through the quiz window's own confirmation; anything
    // but Yes keeps the results on screen, so a window always stays up.
    if (!forms::close(Form1)) {
        action = CloseAction::None;
        return;
    }
    forms::hide(Form1);
    forms::enable(Form1);
    quiz::QuizState &state = forms::quizState();
    state.CorrectCount = 0.0;
    state.MistakeCount = 0;
}
