#include "program.h"

#include "aboutwindow.h"
#include "disabledlook.h"
#include "handover.h"
#include "helpwindow.h"
#include "quizwindow.h"
#include "resultswindow.h"
#include "services.h"
#include "startwindow.h"

TForm3 *Form3 = nullptr;
TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;

namespace forms {

quiz::QuizState &quizState()
{
    static quiz::QuizState state;
    return state;
}

Windows::Windows(quiz::RandomSource &random, Services *replacement)
    : ownServices_(replacement ? nullptr : std::make_unique<DesktopServices>()),
      services_(replacement ? *replacement : *ownServices_)
{
    // A window disabled while the about or help window is up keeps its look
    // through the application's style, set once, before any window is made.
    useDisabledWindowLook();
    // Each global is set before the next window exists.
    start_ = std::make_unique<TForm3>(services_);
    Form3 = start_.get();
    quiz_ = std::make_unique<TForm1>(services_, random);
    Form1 = quiz_.get();
    about_ = std::make_unique<TForm2>(services_);
    Form2 = about_.get();
    results_ = std::make_unique<TForm4>(services_);
    Form4 = results_.get();
    help_ = std::make_unique<TForm5>(services_);
    Form5 = help_.get();
}

Windows::~Windows()
{
    Form3 = nullptr;
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
}

void Windows::showMainWindow()
{
    show(start_.get());
}

} // namespace forms
