/*
 * Drives QuizEngine with no window on screen. Each test builds a QuizState, a FakeQuizView that
 * records what the engine shows, and a random source that is either scripted or seeded, then hands
 * all three to an engine. Aktivuoti or FormCreate draws a question, Tikrinti judges the answer
 * held by the view, and Button2Click moves on or ends the quiz. The tests then read the state and
 * the view directly. A question has to be drawn before the first check, because the row in
 * CurrentIndex decides which reading counts as right.
 */
#include "fakequizview.h"
#include "quizengine.h"

#include <QTest>
#include <array>

using quiz::QuizEngine;
using quiz::QuizState;

// Qt Test runs the private slots as tests and calls a slot named with _data first to fill the
// table for its namesake. Nothing is kept in members, so the tests do not depend on their order.
class TestQuizEngine : public QObject
{
    Q_OBJECT

    // Types an answer and judges it with Check, as a player would.
    static void answer(QuizEngine &engine, FakeQuizView &view, const std::string &text)
    {
        // Tikrinti takes no argument and reads the box through the view, so the text must be there
        // before the call.
        view.answer = text;
        engine.Tikrinti();
    }

private slots:
    // The raw draw has 67 values, 0 to 66, for 66 rows. The table covers the folded 0, the
    // ordinary value 1 that lands on the same row, one from the middle and the upper end.
    void drawnValueToRow_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("0 stands for row 1") << 0 << 1 << "A";
        QTest::newRow("1") << 1 << 1 << "A";
        QTest::newRow("53") << 53 << 53 << "SHI";
        QTest::newRow("66") << 66 << 66 << "ZU";
    }
    void drawnValueToRow()
    {
        QFETCH(int, drawn);
        QFETCH(int, row);
        QFETCH(QString, glyph);
        // State, view and random source are declared before the engine that works on them, so they
        // are destroyed after it.
        QuizState state;
        FakeQuizView view;
        ScriptedRandom random({drawn});
        QuizEngine engine(state, view, random);
        // Leftovers from an earlier question, put in so that a draw that cleared them would be
        // noticed below.
        view.answer = "ka";
        view.verdict = "Mistake";
        engine.Aktivuoti();
        QCOMPARE(state.CurrentIndex, row);
        QCOMPARE(QString::fromStdString(view.glyph), glyph);
        // The position is the same for every row of the table: it does not depend on the glyph.
        QCOMPARE(view.glyphTop, 123);
        QCOMPARE(view.glyphLeft, 52);
        QVERIFY(view.answerEnabled && view.checkEnabled && !view.nextEnabled);
        // The draw itself clears nothing: its callers do.
        QCOMPARE(view.answer, std::string("ka"));
        QCOMPARE(view.verdict, std::string("Mistake"));
    }

    // Row 1 is drawn with weight 2/67, every other row with 1/67, and nothing
    // outside 1 to 66 ever comes.
    void drawDistribution()
    {
        QuizState state;
        FakeQuizView view;
        // The fixed seed repeats the same sequence on each run, so the limits below cannot fail
        // now and then by chance.
        quiz::MersenneRandom random(20261216);
        QuizEngine engine(state, view, random);
        // One slot more than there are rows, so that the row number is the index; slot 0 stays
        // unused.
        std::array<int, 67> hits{};
        // Gives round expectations: 201000 draws / 67 = 3000 for an ordinary row and 6000 for row
        // 1.
        const int draws = 67 * 3000;
        for (int i = 0; i < draws; ++i) {
            engine.Aktivuoti();
            // Must come before the count: a row outside the range would index past the array.
            QVERIFY(state.CurrentIndex >= 1 && state.CurrentIndex <= 66);
            ++hits[std::size_t(state.CurrentIndex)];
        }
        for (int row = 2; row <= 66; ++row) {
            // The spread of a count near 3000 is about 55, so a margin of 500 leaves ample room
            // for chance.
            QVERIFY2(hits[std::size_t(row)] > 2500 && hits[std::size_t(row)] < 3500,
                     qPrintable(QString::number(row)));
        }
        // Were all 66 rows equally likely, row 1 would come about 3045 times and fall well below
        // the lower limit.
        QVERIFY(hits[1] > 5400 && hits[1] < 6600);
    }

    // The counts start at values other than zero, so that those FormCreate resets can be told from
    // the one it leaves alone.
    void creationZeroesCountsAfterDraw()
    {
        QuizState state;
        state.CorrectCount = 4;
        state.MistakeCount = 2;
        state.AskedCount = 6;
        FakeQuizView view;
        ScriptedRandom random({5});
        QuizEngine engine(state, view, random);
        engine.FormCreate();
        QCOMPARE(state.CurrentIndex, 5);
        QCOMPARE(state.CorrectCount, 0.0);
        QCOMPARE(state.MistakeCount, 0);
        QCOMPARE(state.AskedCount, 6.0); // not the creation's business
    }

    void emptyAnswerChangesNothing()
    {
        QuizState state;
        state.QuestionTarget = 10;
        FakeQuizView view;
        ScriptedRandom random({24});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        // A copy, not a reference: the check works on view itself, and the comparison needs the
        // values from before it.
        const FakeQuizView before = view;
        answer(engine, view, "");
        // The empty answer is turned away before the echo line is written, so Next stays disabled
        // and the question stays open.
        QCOMPARE(view.echo, before.echo);
        QCOMPARE(view.nextEnabled, false);
        QCOMPARE(view.checkEnabled, true);
        QCOMPARE(view.focus, before.focus);
        QCOMPARE(state.AskedCount, 0.0);
    }

    // The reading is accepted all in capitals or all in small letters, but not mixed: for row 53,
    // SHI and shi pass while Shi fails. The echo keeps the typed form and the correct line shows
    // capitals.
    void verdicts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("correctLine");
        QTest::addColumn<QString>("spoken"); // what Next tells a screen reader
        QTest::newRow("upper") << 24 << "KA" << true << "Correct answer was: KA"
                               << "Correct. You entered: KA. Correct answer was: KA. "
                                  "1 of 10 answered.";
        QTest::newRow("lower shows upper")
            << 53 << "shi" << true << "Correct answer was: SHI"
            << "Correct. You entered: shi. Correct answer was: SHI. 1 of 10 answered.";
        QTest::newRow("mixed case")
            << 53 << "Shi" << false << "Correct answer was: SHI"
            << "Mistake. You entered: Shi. Correct answer was: SHI. 1 of 10 answered.";
        // A blank is not an empty answer: it is judged and counted as a mistake. It is echoed
        // untrimmed, hence the two spaces before the full stop.
        QTest::newRow("blanks only")
            << 1 << " " << false << "Correct answer was: A"
            << "Mistake. You entered:  . Correct answer was: A. 1 of 10 answered.";
        QTest::newRow("trailing blank")
            << 1 << "A " << false << "Correct answer was: A"
            << "Mistake. You entered: A . Correct answer was: A. 1 of 10 answered.";
    }
    void verdicts()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QFETCH(QString, correctLine);
        QFETCH(QString, spoken);
        QuizState state;
        state.QuestionTarget = 10;
        FakeQuizView view;
        ScriptedRandom random({row});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        answer(engine, view, typed.toStdString());

        QCOMPARE(QString::fromStdString(view.echo), "You entered: " + typed);
        QCOMPARE(QString::fromStdString(view.verdict), right ? "Correct" : "Mistake");
        QCOMPARE(view.verdictColour, right ? quiz::clGreen : quiz::clRed);
        QCOMPARE(QString::fromStdString(view.correctLine), correctLine);
        QCOMPARE(view.progress, std::string("1/10"));
        QCOMPARE(state.CorrectCount, right ? 1.0 : 0.0);
        QCOMPARE(state.MistakeCount, right ? 0 : 1);
        QCOMPARE(state.AskedCount, 1.0);
        QVERIFY(view.nextEnabled && !view.checkEnabled && !view.answerEnabled);
        QCOMPARE(view.focus, std::string("next"));
        // The spoken text joins verdict, echo and correct line, each closed with a full stop, and
        // then the progress in words where the screen has 1/10.
        QCOMPARE(QString::fromStdString(view.nextDescription), spoken);
        QCOMPARE(view.resultsShown, 0);
    }

    // Ten questions, some right and some wrong, then Next after the tenth.
    void wholeQuiz()
    {
        QuizState state;
        state.QuestionTarget = 10;
        FakeQuizView view;
        quiz::MersenneRandom random(7);
        QuizEngine engine(state, view, random);
        // Draws the first question as well as zeroing the counts, so the loop can answer at once
        // without calling Aktivuoti.
        engine.FormCreate();
        engine.describeQuestion(); // as the window comes up
        QCOMPARE(view.answerDescription, std::string("Question 1 of 10"));
        const auto &table = quiz::kanaTable();
        for (int q = 1; q <= 10; ++q) {
            // Questions 3, 6 and 9 are answered wrongly, which gives the 7 right and 3 wrong
            // expected at the end.
            const bool right = q % 3 != 0;
            // The row is random, so the right answer is looked up from the current one. This has
            // to happen before Button2Click, which draws another row.
            answer(engine, view, right ? table.reading(state.CurrentIndex) : "xx");
            QCOMPARE(QString::fromStdString(view.progress), QString("%1/10").arg(q));
            // Only the ending is compared, since the words before it depend on the row drawn.
            QVERIFY(QString::fromStdString(view.nextDescription)
                        .endsWith(QString(". %1 of 10 answered.").arg(q)));
            // This holds after the tenth verdict too: 10 of 10 reaches the target without passing
            // it, and the results wait for Next.
            QCOMPARE(view.resultsShown, 0);
            QCOMPARE(state.CorrectCount + state.MistakeCount, state.AskedCount);
            engine.Button2Click();
            QVERIFY(view.nextDescription.empty());
            // The tenth press takes the ending path instead, which is checked after the loop.
            if (q < 10) {
                QCOMPARE(view.focus, std::string("answer"));
                QCOMPARE(QString::fromStdString(view.answerDescription),
                         QString("Question %1 of 10").arg(q + 1));
                QVERIFY(view.answer.empty() && view.verdict.empty() && view.echo.empty());
                QVERIFY(view.checkEnabled && !view.nextEnabled);
                QCOMPARE(view.startShown, 0);
            }
        }
        QCOMPARE(view.resultsShown, 1);
        QCOMPARE(view.startShown, 1);
        // No eleventh question is announced on the way to the results.
        QVERIFY(view.answerDescription.empty());
        // Ending the quiz zeroes only the number asked; the right and wrong counts still hold the
        // finished quiz's result.
        QCOMPARE(state.AskedCount, 0.0);
        QCOMPARE(state.CorrectCount, 7.0);
        QCOMPARE(state.MistakeCount, 3);
        QVERIFY(view.progress.empty());
        // A question is already waiting for the next quiz.
        QVERIFY(view.checkEnabled && view.answerEnabled && !view.nextEnabled);
    }

    // A target of 0: the first verdict already overruns it and shows the
    // results window; nothing is reset, so the next quiz starts one verdict in.
    void overrunWithZeroTarget()
    {
        QuizState state;
        state.QuestionTarget = 0;
        FakeQuizView view;
        ScriptedRandom random({1});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        answer(engine, view, "a");
        // Here the check itself opens the results, because 1 asked is more than 0. Next is never
        // pressed, so the start window is not shown either.
        QCOMPARE(view.resultsShown, 1);
        QCOMPARE(view.progress, std::string("1/0"));
        QCOMPARE(state.AskedCount, 1.0);
        QCOMPARE(view.startShown, 0);
    }

    // Abandoning a quiz clears its counts and lines but keeps the player's name, the target and
    // the last percentage.
    void fullResetAbandonsQuiz()
    {
        QuizState state;
        state.QuestionTarget = 25;
        state.PlayerName = "Aiko";
        // Set by hand, as no quiz is finished here; a reset that touched it would show.
        state.ScorePercent = 88;
        FakeQuizView view;
        ScriptedRandom random({9});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        // Right or wrong does not matter: either verdict leaves a count and lines for the reset to
        // clear.
        answer(engine, view, "FU");
        engine.anuliuoti();
        QCOMPARE(state.AskedCount, 0.0);
        QCOMPARE(state.CorrectCount, 0.0);
        QCOMPARE(state.MistakeCount, 0);
        QCOMPARE(state.ScorePercent, 88.0);
        QCOMPARE(state.PlayerName, std::string("Aiko"));
        QCOMPARE(state.QuestionTarget, 25.0);
        QVERIFY(view.answer.empty() && view.verdict.empty() && view.correctLine.empty() &&
                view.echo.empty() && view.progress.empty() && view.nextDescription.empty());
        QVERIFY(view.checkEnabled && view.answerEnabled && !view.nextEnabled);
        QCOMPARE(view.startShown, 1);
    }

    // Any fault inside the check is reported with the check's own message;
    // what was done before it stays done.
    void checkGuard()
    {
        QuizState state;
        state.QuestionTarget = 10;
        FakeQuizView view;
        ScriptedRandom random({3});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        state.CurrentIndex = 0; // no row: the check stops after the echo
        answer(engine, view, "DA");
        QCOMPARE(view.echo, std::string("You entered: DA"));
        QVERIFY(view.nextEnabled);
        QVERIFY(view.verdict.empty());
        // A missing row is not treated as a fault: the check ends quietly, with Next enabled and
        // no message.
        QVERIFY(view.messages.empty());

        // Fails in a single setter and records everything else as usual, so the lines written
        // before the fault can still be read.
        struct ThrowingView : FakeQuizView
        {
            void setProgressLine(const std::string &) override { throw std::runtime_error("boom"); }
        } throwing;
        // A second engine is needed to use the other view; it shares the state, so the row and
        // counts carry over.
        QuizEngine guarded(state, throwing, random);
        // Puts back row 3, whose reading is DA, because this engine makes no draw of its own.
        state.CurrentIndex = 3;
        throwing.answer = "DA";
        guarded.Tikrinti();
        // The exception's own text, boom, does not reach the player, and the exception does not
        // leave Tikrinti.
        QCOMPARE(throwing.messages, std::vector<std::string>{"Strange error occured."});
        QCOMPARE(throwing.correctLine, std::string("Correct answer was: DA"));
        // The total of both checks on the shared state: only one of them was counted.
        QCOMPARE(state.AskedCount, 1.0);
    }

    // A glyph that will not load stops Next before its end test, and changes
    // nothing: the judged question, its row and its lines stay, and Next,
    // pressed again once the glyph loads, goes on as usual.
    void failedDrawStopsNext()
    {
        QuizState state;
        // With 1 of 2 answered the quiz is not over, so the second press of Next must lead to
        // another question and not to the results.
        state.QuestionTarget = 2;
        FakeQuizView view;
        ScriptedRandom random({2, 7});
        QuizEngine engine(state, view, random);
        engine.Aktivuoti();
        answer(engine, view, "CHI");
        view.failGlyph = true;
        // Unlike Tikrinti, Button2Click lets the exception through to its caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, engine.Button2Click());
        QCOMPARE(view.resultsShown, 0);
        QCOMPARE(state.AskedCount, 1.0);
        // The new row is not kept unless its glyph loads; otherwise the state would name one
        // character while the view showed another.
        QCOMPARE(state.CurrentIndex, 2);
        QCOMPARE(view.glyph, std::string("CHI"));
        QCOMPARE(view.verdict, std::string("Correct"));
        QCOMPARE(view.answer, std::string("CHI"));
        QVERIFY(view.nextEnabled && !view.checkEnabled && !view.answerEnabled);

        view.failGlyph = false;
        engine.Button2Click();
        QCOMPARE(state.CurrentIndex, 7);
        QVERIFY(view.verdict.empty() && view.answer.empty());
        QVERIFY(!view.nextEnabled && view.checkEnabled && view.answerEnabled);
        QCOMPARE(view.focus, std::string("answer"));
    }
};

QTEST_APPLESS_MAIN(TestQuizEngine)
#include "tst_quizengine.moc"
