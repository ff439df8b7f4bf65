#include "windowtestkit.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

// The program ends only when the start window's close is confirmed, and then
// at once: the event loop stops, and no other window's close handler runs.
// These tests run the application's own event loop and end it through the
// program's real end.

namespace {

// The event loop's exit code when the program did not end.
constexpr int StillRunning = 99;

// Runs the application's event loop, does what is given once it runs, and
// returns the loop's exit code.
int runEventLoop(const std::function<void()> &action)
{
    QTimer::singleShot(0, qApp, [&action] {
        action();
        // Posted while this event is being handled, it runs only if the loop
        // goes round again, that is, if the program did not end.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(StillRunning); });
    });
    return QApplication::exec();
}

// Once the program's next message box is up, runs the given steps on it. A
// box that never comes ends the event loop with StillRunning, so the test
// fails instead of waiting for ever, and leaves no timer to a later test.
void onNextBox(const std::function<void(QMessageBox *)> &steps,
               QDeadlineTimer patience = QDeadlineTimer(BoxPatienceMs))
{
    QTimer::singleShot(0, qApp, [steps, patience] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            steps(box);
        } else if (patience.hasExpired()) {
            qWarning("no message box came within %d ms", BoxPatienceMs);
            QCoreApplication::exit(StillRunning);
        } else {
            onNextBox(steps, patience);
        }
    });
}

} // namespace

class TestQuit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As in the program: no window's closing ends it by itself.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void endsAtOnce_data()
    {
        QTest::addColumn<bool>("inQuiz");  // one question into a quiz, or at the start
        QTest::addColumn<bool>("viaMenu"); // File > Exit, or the start window's close box
        QTest::addColumn<bool>("realBox"); // the real Confirm box, answered from the keyboard
        QTest::newRow("start window, File > Exit") << false << true << false;
        QTest::newRow("start window, close box") << false << false << false;
        QTest::newRow("start window, close box, real box") << false << false << true;
        QTest::newRow("quiz window, File > Exit") << true << true << false;
        QTest::newRow("quiz window, File > Exit, real box") << true << true << true;
    }
    void endsAtOnce()
    {
        QFETCH(bool, inQuiz);
        QFETCH(bool, viaMenu);
        QFETCH(bool, realBox);
        WindowTestKit kit;
        kit.services.realTermination = true;
        if (inQuiz) {
            QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
            QTest::keyClicks(Form1->Edit1, WindowTestKit::reading());
            QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        }
        sorvel::Form *asking = inQuiz ? static_cast<sorvel::Form *>(Form1) : Form3;
        const QStringList visible = WindowTestKit::visibleWindows();
        const QString progress = Form1->Label5->text();
        const int question = sorvel::quizState().CurrentIndex;

        QStringList boxTexts;
        if (realBox) {
            // Any other question is recorded and answered No here, so that a
            // second box cannot wait for an answer that never comes.
            kit.services.answerWith = [](const QString &question) {
                return question == "Are you really want to quit?" &&
                       sorvel::DesktopServices().confirm(question);
            };
            // While the box is up, the window behind it is asked to close once
            // more, as a second click on its close box would; then Enter
            // answers Yes.
            onNextBox([&boxTexts, asking](QMessageBox *box) {
                boxTexts << box->text();
                WindowTestKit::systemClose(asking);
                QTest::keyClick(box, Qt::Key_Return);
            });
        } else {
            kit.services.answers = {true};
        }
        const int exitCode = runEventLoop([&] {
            if (!viaMenu) {
                WindowTestKit::systemClose(Form3);
            } else if (inQuiz) {
                Form1->Exit1->trigger();
            } else {
                Form3->Exit1->trigger();
            }
        });

        QCOMPARE(exitCode, 0);
        QCOMPARE(kit.services.terminations, 1);
        QCOMPARE(kit.services.questions, QStringList{"Are you really want to quit?"});
        if (realBox) {
            QCOMPARE(boxTexts, QStringList{"Are you really want to quit?"});
        }
        QVERIFY(kit.services.errors.isEmpty());
        // No other window's close handler ran: the quiz window neither reset
        // nor drew, and it is still where it was.
        QCOMPARE(Form1->Label5->text(), progress);
        QCOMPARE(sorvel::quizState().CurrentIndex, question);
        QCOMPARE(sorvel::quizState().AskedCount, inQuiz ? 1.0 : 0.0);
        QCOMPARE(Form1->isVisible(), visible.contains("Form1"));
    }
};

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
