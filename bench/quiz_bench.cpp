#include "fakequizview.h"
#include "glyphs.h"
#include "quizengine.h"

#include <QString>
#include <benchmark/benchmark.h>

// What one question costs the quiz engine, without and with its picture.

namespace {

// The quiz window's stand-in, loading and decoding each glyph as the window
// does before it shows it.
class DecodingView final : public FakeQuizView
{
public:
    QImage picture;
    void showGlyph(const std::string &name) override
    {
        picture = assets::loadGlyph(QString::fromStdString(name));
    }
};

// Types the right reading and judges it, as a player would.
template <typename View> void answerRight(quiz::QuizEngine &engine, View &view)
{
    view.answer = quiz::kanaTable().reading(engine.state().CurrentIndex);
    engine.Tikrinti();
}

void drawAndCheck(benchmark::State &run)
{
    quiz::QuizState state;
    state.QuestionTarget = 1e15; // never reached: no quiz ends here
    FakeQuizView view;
    quiz::MersenneRandom random(1);
    quiz::QuizEngine engine(state, view, random);
    for (auto _ : run) {
        engine.Aktivuoti();
        answerRight(engine, view);
        benchmark::DoNotOptimize(view.verdict);
    }
    if (state.CorrectCount != state.AskedCount) {
        run.SkipWithError("a right answer was judged wrong");
    }
}
BENCHMARK(drawAndCheck);

void oneQuestion(benchmark::State &run)
{
    quiz::QuizState state;
    state.QuestionTarget = 1e15;
    DecodingView view;
    quiz::MersenneRandom random(1);
    quiz::QuizEngine engine(state, view, random);
    for (auto _ : run) {
        engine.Aktivuoti();
        answerRight(engine, view);
        benchmark::DoNotOptimize(view.picture.constBits());
    }
    if (state.CorrectCount != state.AskedCount || view.picture.size() != QSize(180, 180)) {
        run.SkipWithError("the question did not run as a player sees it");
    }
}
BENCHMARK(oneQuestion);

} // namespace

BENCHMARK_MAIN();
