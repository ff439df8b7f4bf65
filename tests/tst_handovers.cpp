#include "windowtestkit.h"

#include <QScopeGuard>
#include <QScreen>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <new>

namespace {

// Plays a quiz of the given length to its last verdict, leaving Next to end it.
[[nodiscard]] bool playToLastVerdict(const QString &count, int right)
{
    QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::keyClicks(Form3->Edit1, count);
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    HELPER_VERIFY(WindowTestKit::settle(Form1));
    const int questions = count.toInt();
    for (int q = 1; q <= questions; ++q) {
        QTest::keyClicks(Form1->Edit1, q <= right ? WindowTestKit::reading() : "x");
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        if (q < questions) {
            QTest::keyClick(Form1->Button2, Qt::Key_Return);
        }
    }
    return true;
}

[[nodiscard]] bool endQuiz()
{
    QTest::keyClick(Form1->Button2, Qt::Key_Return);
    return WindowTestKit::settle(Form4);
}

// What the windows did during one event: where each stood as it came on
// screen (a window shown first and placed after would appear elsewhere and
// jump), which came on screen, in order, and which went while no other
// window of the program stood on screen.
class Showings : public QObject
{
public:
    std::map<QString, QPoint> at;
    QStringList shown;
    QStringList wentLast;

    Showings()
    {
        for (sorvel::Form *w : WindowTestKit::programWindows()) {
            w->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<sorvel::Form *>(watched);
        if (event->type() == QEvent::Show) {
            at[w->objectName()] = w->pos();
            shown << w->objectName();
        } else if (event->type() == QEvent::Hide) {
            const QList<sorvel::Form *> all = WindowTestKit::programWindows();
            if (std::none_of(all.begin(), all.end(),
                             [w](sorvel::Form *o) { return o != w && o->isVisible(); })) {
                wentLast << w->objectName();
            }
        }
        return false;
    }
};

} // namespace

class TestHandovers : public QObject
{
    Q_OBJECT

    // One step of a row. A check that fails inside it returns from the step
    // only; the row stops after it.
    using Step = std::function<void(WindowTestKit &)>;

    // Where each row of the table starts from.
    const std::map<QString, Step> situations = {
        {"Start", [](WindowTestKit &) {}},
        {"Quiz", [](WindowTestKit &) { QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1)); }},
        {"Quiz, last verdict", [](WindowTestKit &) { QVERIFY(playToLastVerdict("3", 2)); }},
        {"Results",
         [](WindowTestKit &) {
             QVERIFY(playToLastVerdict("3", 2));
             QVERIFY(endQuiz());
         }},
        {"Start + about", [](WindowTestKit &) { Form3->About1->trigger(); }},
        {"Start + help", [](WindowTestKit &) { Form3->Help2->trigger(); }},
        {"Quiz + about",
         [](WindowTestKit &) {
             QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
             Form1->About1->trigger();
         }},
        {"Quiz + help",
         [](WindowTestKit &) {
             QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
             Form1->Help2->trigger();
         }},
    };

    // What the player does.
    const std::map<QString, Step> events = {
        {"Start, preset",
         [](WindowTestKit &) { QVERIFY(WindowTestKit::startPreset(Form3->RadioButton2)); }},
        {"Start, custom",
         [](WindowTestKit &) {
             QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
             QTest::keyClicks(Form3->Edit1, "12");
             QTest::mouseClick(Form3->Button1, Qt::LeftButton);
         }},
        {"Enter in count box",
         [](WindowTestKit &) {
             QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
             QTest::keyClicks(Form3->Edit1, "12");
             QTest::keyClick(Form3->Edit1, Qt::Key_Return);
         }},
        {"start About", [](WindowTestKit &) { Form3->About1->trigger(); }},
        {"start Help!", [](WindowTestKit &) { Form3->Help2->trigger(); }},
        {"quiz About", [](WindowTestKit &) { Form1->About1->trigger(); }},
        {"quiz Help!", [](WindowTestKit &) { Form1->Help2->trigger(); }},
        {"quiz New, Yes",
         [](WindowTestKit &kit) {
             kit.services.answers = {true};
             Form1->New1->trigger();
         }},
        {"quiz close box, Yes",
         [](WindowTestKit &kit) {
             kit.services.answers = {true};
             WindowTestKit::systemClose(Form1);
         }},
        {"Next at the end", [](WindowTestKit &) { QVERIFY(endQuiz()); }},
        {"results Close", [](WindowTestKit &) { QTest::keyClick(Form4->Button1, Qt::Key_Space); }},
        {"results system close, Yes",
         [](WindowTestKit &kit) {
             kit.services.answers = {true};
             WindowTestKit::systemClose(Form4);
         }},
        {"results system close, No",
         [](WindowTestKit &kit) {
             kit.services.answers = {false};
             WindowTestKit::systemClose(Form4);
         }},
        {"about banner click",
         [](WindowTestKit &) { QTest::mouseClick(Form2->Image1, Qt::LeftButton); }},
        {"about frame click",
         [](WindowTestKit &) {
             QTest::mouseClick(Form2->Image2, Qt::LeftButton, {}, QPoint(5, 190));
         }},
        {"about close label click",
         [](WindowTestKit &) { QTest::mouseClick(Form2->Label6, Qt::LeftButton); }},
        {"help Close", [](WindowTestKit &) { QTest::keyClick(Form5->Button1, Qt::Key_Return); }},
        {"help close box", [](WindowTestKit &) { WindowTestKit::systemClose(Form5); }},
    };

private slots:
    // Every hand-over between the windows: who is on screen, who takes no
    // input, and where the moved window stands, after the event.
    void table_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("disabled");
        // "W V dy dx": W's top-left is V's + (dx, dy); empty when nothing moves.
        QTest::addColumn<QString>("placed");

        const QStringList none;
        QTest::newRow("1 Start, preset")
            << "Start"
            << "Start, preset" << QStringList{"Form1"} << none << "Form1 Form3 0 0";
        QTest::newRow("2 Start, custom")
            << "Start"
            << "Start, custom" << QStringList{"Form1"} << none << "Form1 Form3 0 0";
        QTest::newRow("3 Enter in count box")
            << "Start"
            << "Enter in count box" << QStringList{"Form1"} << none << "Form1 Form3 0 0";
        QTest::newRow("4 start About") << "Start"
                                       << "start About" << QStringList{"Form3", "Form2"}
                                       << QStringList{"Form3"} << "Form2 Form3 85 150";
        QTest::newRow("5 start Help!") << "Start + about"
                                       << "start Help!" << QStringList{"Form3", "Form5"}
                                       << QStringList{"Form3", "Form1"} << "";
        QTest::newRow("7 quiz About") << "Quiz"
                                      << "quiz About" << QStringList{"Form1", "Form2"}
                                      << QStringList{"Form1"} << "Form2 Form1 150 150";
        QTest::newRow("8 quiz Help!")
            << "Quiz"
            << "quiz Help!" << QStringList{"Form1", "Form5"} << QStringList{"Form1"} << "";
        QTest::newRow("9 quiz New, Yes")
            << "Quiz"
            << "quiz New, Yes" << QStringList{"Form3"} << none << "Form3 Form1 0 0";
        QTest::newRow("10 quiz close box, Yes")
            << "Quiz"
            << "quiz close box, Yes" << QStringList{"Form3"} << none << "Form3 Form1 0 0";
        QTest::newRow("13 Next at the end") << "Quiz, last verdict"
                                            << "Next at the end" << QStringList{"Form4"}
                                            << QStringList{"Form1"} << "Form4 Form1 50 0";
        QTest::newRow("15 results Close")
            << "Results"
            << "results Close" << QStringList{"Form3"} << none << "Form3 Form1 -50 0";
        QTest::newRow("16 results system close, Yes")
            << "Results"
            << "results system close, Yes" << QStringList{"Form3"} << none << "Form3 Form1 0 0";
        QTest::newRow("16 results system close, No stays")
            << "Results"
            << "results system close, No" << QStringList{"Form4"} << QStringList{"Form1"}
            << "Form4 Form1 50 0";
        QTest::newRow("17 banner, from start")
            << "Start + about"
            << "about banner click" << QStringList{"Form3"} << none << "";
        QTest::newRow("17 frame, from quiz")
            << "Quiz + about"
            << "about frame click" << QStringList{"Form1"} << none << "";
        QTest::newRow("17 close label")
            << "Quiz + about"
            << "about close label click" << QStringList{"Form1"} << none << "";
        QTest::newRow("18 help Close, from start")
            << "Start + help"
            << "help Close" << QStringList{"Form3"} << none << "";
        QTest::newRow("18 help close box, from quiz")
            << "Quiz + help"
            << "help close box" << QStringList{"Form1"} << none << "";
    }
    void table()
    {
        QFETCH(QString, situation);
        QFETCH(QString, event);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, disabled);
        QFETCH(QString, placed);
        WindowTestKit kit;
        situations.at(situation)(kit);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (situation == "Results") {
            QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form4"});
        }
        const Showings showing;
        events.at(event)(kit);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(WindowTestKit::settle());

        QStringList shown = WindowTestKit::visibleWindows();
        QStringList off = WindowTestKit::disabledWindows();
        shown.sort();
        off.sort();
        visible.sort();
        disabled.sort();
        QCOMPARE(shown, visible);
        QCOMPARE(off, disabled);
        // No window flashes: each window that came on screen came once and
        // is still there. And the program never stood without a window: a
        // new window comes up before the old one goes.
        for (const QString &name : showing.shown) {
            QVERIFY2(shown.contains(name), qPrintable(name + " was shown and hidden again"));
            QCOMPARE(showing.shown.count(name), 1);
        }
        QCOMPARE(showing.wentLast, QStringList());
        if (!placed.isEmpty()) {
            const QStringList p = placed.split(' ');
            const QPoint expected =
                WindowTestKit::window(p[1])->pos() + QPoint(p[3].toInt(), p[2].toInt());
            QCOMPARE(WindowTestKit::window(p[0])->pos(), expected);
            if (showing.at.count(p[0])) {
                QCOMPARE(showing.at.at(p[0]), expected);
            }
        }
        QVERIFY2(kit.services.errors.isEmpty(), qPrintable(kit.services.errors.join('\n')));
    }

    // The score through the real results window, and the counts it leaves.
    void results_data()
    {
        QTest::addColumn<QString>("questions");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("percent");
        QTest::newRow("10, 7 right") << "10" << 7 << "70%";
        QTest::newRow("8, 3 right, a tie to even") << "8" << 3 << "38%";
        QTest::newRow("8, 1 right, a tie to even") << "8" << 1 << "12%";
    }
    void results()
    {
        QFETCH(QString, questions);
        QFETCH(int, right);
        QFETCH(QString, percent);
        WindowTestKit kit;
        QVERIFY(playToLastVerdict(questions, right));
        QVERIFY(endQuiz());
        QCOMPARE(Form4->Label4->text(), questions);
        QCOMPARE(Form4->Label7->text(), QString::number(right));
        QCOMPARE(Form4->Label8->text(), QString::number(questions.toInt() - right));
        QCOMPARE(Form4->Label10->text(), percent);
        QCOMPARE(QApplication::focusWidget(), Form4->Button1);

        QTest::keyClick(Form4->Button1, Qt::Key_Return);
        const auto &state = sorvel::quizState();
        QCOMPARE(state.AskedCount, 0.0);
        QCOMPARE(state.CorrectCount, 0.0);
        QCOMPARE(state.MistakeCount, 0);
        QCOMPARE(state.QuestionTarget, questions.toDouble());
        QCOMPARE(state.ScorePercent, percent.chopped(1).toDouble());
    }

    // A target of 0 cannot be chosen any more, but the results window still
    // reports a score it cannot compute and stays usable.
    void scoreOfNoQuestions_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("right") << "right"
                               << "Floating point division by zero.";
        QTest::newRow("wrong") << "x"
                               << "Invalid floating point operation.";
    }
    void scoreOfNoQuestions()
    {
        QFETCH(QString, answer);
        QFETCH(QString, error);
        WindowTestKit kit;
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        sorvel::quizState().QuestionTarget = 0;
        QTest::keyClicks(Form1->Edit1, answer == "right" ? WindowTestKit::reading() : answer);
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QVERIFY(WindowTestKit::settle(Form4));
        QCOMPARE(kit.services.errors, QStringList{error});
        QCOMPARE(Form4->Label4->text(), QString("0"));
        QVERIFY(Form4->Label10->text().isEmpty());
        QVERIFY(Form4->isVisible());
        QTest::keyClick(Form4->Button1, Qt::Key_Return);
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
    }

    // A box opened by a handler stands over the windows the handler meant to
    // leave on screen: the results window's error, on a quiz of no
    // questions, over the results window alone, the quiz window gone.
    void boxOverTheWindowsHandedOver()
    {
        WindowTestKit kit;
        kit.services.realBoxes = true;
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        sorvel::quizState().QuestionTarget = 0;
        QTest::keyClicks(Form1->Edit1, "x");
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QTRY_COMPARE(kit.services.errors, QStringList{"Invalid floating point operation."});
        QCOMPARE(kit.services.behindBoxes, QList<QStringList>{{"Form4"}});
    }

    void aboutLink()
    {
        WindowTestKit kit;
        Form3->About1->trigger();
        QCOMPARE(Form2->Label1->text(), TForm2::homePage().host());
        QCOMPARE(Form2->Label1->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(Form2->Label1, Qt::LeftButton);
        QCOMPARE(kit.services.openedUrls, QList<QUrl>{TForm2::homePage()});
        QVERIFY(Form2->isVisible());
        QVERIFY(!Form3->isEnabled());
        // The four text lines take clicks and do nothing.
        for (QLabel *line : {Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5}) {
            QTest::mouseClick(line, Qt::LeftButton);
        }
        QVERIFY(Form2->isVisible());
        QCOMPARE(kit.services.openedUrls.size(), 1);
    }

    // The help window is never moved by the program: it opens where the
    // player left it, the first time at its designed place (262, 165), here
    // pulled up just enough to fit the laptop screen.
    void helpKeepsItsPlace()
    {
        WindowTestKit kit;
        Form3->Help2->trigger();
        const QRect screen = Form5->screen()->availableGeometry();
        QCOMPARE(Form5->x(), 262);
        QCOMPARE(Form5->frameGeometry().bottom(), screen.bottom());
        Form5->move(300, 100);
        QTest::keyClick(Form5->Button1, Qt::Key_Return);
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        Form1->Help2->trigger();
        QCOMPARE(Form5->pos(), QPoint(300, 100));
    }

    // A window that opened the about or help window gets the keyboard focus
    // back on the control that had it, so keyboard play goes on.
    void focusComesBack()
    {
        WindowTestKit kit;
        Form3->Help2->trigger();
        QTest::keyClick(Form5->Button1, Qt::Key_Return);
        QCOMPARE(Form3->focusWidget(), Form3->Button1);

        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        Form1->About1->trigger();
        QTest::mouseClick(Form2->Label6, Qt::LeftButton);
        QCOMPARE(Form1->focusWidget(), Form1->Edit1);
    }

    // The whole window, menu bar and frame included, keeps one size: the
    // window system is told equal minimum and maximum sizes.
    void fixedSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("menu");
        QTest::newRow("start") << "Form3" << true;
        QTest::newRow("quiz") << "Form1" << true;
        QTest::newRow("about") << "Form2" << false;
        QTest::newRow("results") << "Form4" << false;
        QTest::newRow("help") << "Form5" << false;
    }
    void fixedSizes()
    {
        QFETCH(QString, name);
        QFETCH(bool, menu);
        WindowTestKit kit;
        sorvel::Form *w = WindowTestKit::window(name);
        sorvel::show(w);
        QVERIFY(WindowTestKit::settle());
        const QWindow *window = w->windowHandle();
        QVERIFY(window);
        QCOMPARE(window->minimumSize(), w->size());
        QCOMPARE(window->maximumSize(), w->size());
        QCOMPARE(w->size().height() > w->client()->height(), menu);
    }

    // On a 1366 x 768 screen the start window's designed place lies off the
    // bottom edge: it is pulled back inside.
    void windowsStayOnScreen()
    {
        WindowTestKit kit;
        const QRect screen = Form3->screen()->availableGeometry();
        Form3->move(992, 755);
        sorvel::hide(Form3);
        sorvel::show(Form3);
        QVERIFY(screen.contains(Form3->frameGeometry()));
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        QVERIFY(screen.contains(Form1->frameGeometry()));
    }
    // With a second screen beside the first (tests/two-screens-2x.json), the
    // windows handed a place on it stay on it: exactly where the hand-over
    // puts them where they fit, and pulled back inside that screen, not the
    // other, where they do not. The right screen is the smaller.
    void secondScreen()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        const auto second = std::find_if(screens.begin(), screens.end(),
                                         [](QScreen *s) { return s->geometry().x() > 0; });
        if (second == screens.end()) {
            QSKIP("one screen only");
        }
        const QRect area = (*second)->availableGeometry();
        const QRect firstArea = QGuiApplication::primaryScreen()->availableGeometry();
        WindowTestKit kit;
        const auto onIt = [&area](const QWidget *w) {
            return area.contains(w->frameGeometry()) ? QString() : w->objectName();
        };

        // Opened from near the first screen's right edge, the about window
        // stays on that screen, pulled back inside it, though its place
        // would lie towards the second.
        Form3->move(firstArea.right() - 200, firstArea.top() + 20);
        Form3->About1->trigger();
        QVERIFY(WindowTestKit::settle(Form2));
        QVERIFY(firstArea.contains(Form2->frameGeometry()));
        QCOMPARE(Form2->frameGeometry().right(), firstArea.right());
        QCOMPARE(Form2->y(), Form3->y() + 85);
        QTest::mouseClick(Form2->Label6, Qt::LeftButton);

        // Where everything fits: each place exact.
        Form3->move(area.topLeft() + QPoint(20, 20));
        Form3->About1->trigger();
        QVERIFY(WindowTestKit::settle(Form2));
        QCOMPARE(Form2->pos(), Form3->pos() + QPoint(150, 85));
        QTest::mouseClick(Form2->Label6, Qt::LeftButton);
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        QCOMPARE(Form1->pos(), Form3->pos());
        QCOMPARE(Form1->screen(), *second);

        // Dragged by the player mostly off the bottom-right corner: the
        // quiz window comes up inside the corner of that screen, and the
        // results, shorter, where they belong under it.
        kit.services.answers = {true};
        Form1->New1->trigger();
        QVERIFY(WindowTestKit::settle(Form3));
        Form3->move(area.bottomRight() - QPoint(100, 100));
        QVERIFY(playToLastVerdict("3", 2));
        QCOMPARE(onIt(Form1), QString());
        QCOMPARE(Form1->frameGeometry().bottomRight(), area.bottomRight());
        QVERIFY(endQuiz());
        QCOMPARE(onIt(Form4), QString());
        QCOMPARE(Form4->pos(), Form1->pos() + QPoint(0, 50));
        QTest::keyClick(Form4->Button1, Qt::Key_Space);
        QVERIFY(WindowTestKit::settle(Form3));
        QCOMPARE(onIt(Form3), QString());
        QCOMPARE(Form3->pos(), Form1->pos() - QPoint(0, 50));
    }

    // A window made where a destroyed one stood (the next test's, say) still
    // runs its activation handler when it first becomes active.
    void activationAfterAWindowIsDestroyed()
    {
        class Counting : public sorvel::Form
        {
        public:
            explicit Counting(sorvel::Services &services)
                : Form(services, needsNothing(), "counting", Frame::Titled, {100, 60}, {40, 80},
                       quiz::clGray)
            {
            }
            static const sorvel::WindowNeeds &needsNothing()
            {
                static const sorvel::WindowNeeds nothing{{}};
                return nothing;
            }
            int activations = 0;

        protected:
            void FormActivate() override { ++activations; }
        };
        RecordingServices services;
        // The same storage twice gives the second window the first one's address.
        alignas(Counting) std::byte storage[sizeof(Counting)];
        for (int made = 0; made < 2; ++made) {
            auto *w = new (storage) Counting(services);
            const auto destroy = qScopeGuard([w] { w->~Counting(); });
            sorvel::show(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(w->activations, 1);
        }
    }
};

QTEST_MAIN(TestHandovers)
#include "tst_handovers.moc"
