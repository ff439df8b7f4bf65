#include "windowtestkit.h"
#include <atomic>

#include "kanatable.h"
#include "numbertext.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>
#include <functional>
#include <random>
#include <vector>

// Random play on the real windows. Every input goes in through the window
// system, as a player's would: clicks land on whatever lies under the
// pointer, keys go to the active window's focus, close requests come from
// the window frame. After every step the program must still be in one piece.

namespace {

const QStringList ErrorsAPlayerCanCause = {
    // Enter in an empty count box.
    QStringLiteral("'' is not a valid integer value."),
};
const QStringList MessagesAPlayerCanCause = {
    QStringLiteral("Check your selection."),
    QStringLiteral("You have entered too large number of questions."),
};

QList<sorvel::Form *> allForms()
{
    return {Form3, Form1, Form2, Form4, Form5};
}

// Text a player might type or paste: Latin, digits, blanks, other scripts,
// an emoji that takes two UTF-16 units, a control character.
const QStringList Snippets = {
    "a",  "KA",  "shi", "tsu", "Zu", "x",  "7",   "0",      "12",      "999",
    " ",  "  ",  "ä",   "ж",   "カ", "か", "漢",  "😀",      "a😀",      "ＫＡ",
    "-1", "1e3", "\t",  "Ω",   "ﬁ",  "٣",  "1 2", "\u00A0", "A\u0301", "longer than any box",
};

// Keys without text of their own, and how often each comes up.
const QList<QPair<Qt::Key, int>> Keys = {
    {Qt::Key_Return, 6},  {Qt::Key_Enter, 2},  {Qt::Key_Space, 4},  {Qt::Key_Tab, 4},
    {Qt::Key_Backtab, 2}, {Qt::Key_Up, 2},     {Qt::Key_Down, 2},   {Qt::Key_Left, 1},
    {Qt::Key_Right, 1},   {Qt::Key_Home, 1},   {Qt::Key_End, 1},    {Qt::Key_Backspace, 3},
    {Qt::Key_Delete, 1},  {Qt::Key_Escape, 2}, {Qt::Key_Alt, 1},    {Qt::Key_F10, 1},
    {Qt::Key_A, 1},       {Qt::Key_V, 2},      {Qt::Key_X, 1},      {Qt::Key_Z, 1},
    {Qt::Key_Y, 1},       {Qt::Key_C, 1},      {Qt::Key_Insert, 1}, {Qt::Key_F4, 1},
};

class Monkey
{
public:
    Monkey(WindowTestKit &kit, std::mt19937 &random) : kit_(kit), random_(random) {}

    int resultsShown = 0;
    int quizzesStarted = 0;

    // One input, chosen at random among those the windows on screen offer.
    void step()
    {
        const bool resultsBefore = Form4->isVisible();
        const bool quizBefore = Form1->isVisible();
        std::vector<Action> actions = possibleActions();
        int total = 0;
        for (const Action &a : actions) {
            total += a.weight;
        }
        int pick = int(random_() % unsigned(total));
        for (Action &a : actions) {
            pick -= a.weight;
            if (pick < 0) {
                log(a.what);
                a.run();
                break;
            }
        }
        settle();
        resultsShown += !resultsBefore && Form4->isVisible();
        quizzesStarted += !quizBefore && Form1->isVisible();
    }

    // Empty when all is well, else what is wrong.
    QString fault() const
    {
        if (kit_.services.terminations > 0) {
            return {};
        }
        bool anyVisible = false;
        bool anyTakesInput = false;
        for (sorvel::Form *w : allForms()) {
            anyVisible = anyVisible || w->isVisible();
            anyTakesInput = anyTakesInput || (w->isVisible() && w->isEnabled());
        }
        if (!anyVisible) {
            return "no window of the program is on screen";
        }
        if (!anyTakesInput) {
            return "every window on screen is disabled";
        }

        const quiz::QuizState &s = sorvel::quizState();
        if (Form1->isVisible()) {
            if (s.CorrectCount + s.MistakeCount != s.AskedCount) {
                return QString("counts: %1 right + %2 wrong != %3 asked")
                    .arg(s.CorrectCount)
                    .arg(s.MistakeCount)
                    .arg(s.AskedCount);
            }
            if (s.AskedCount > s.QuestionTarget) {
                return QString("%1 asked of a %2-question quiz")
                    .arg(s.AskedCount)
                    .arg(s.QuestionTarget);
            }
            const QString progress = Form1->Label5->text();
            const QString expected = QString::fromStdString(quiz::floatText(s.AskedCount) + "/" +
                                                            quiz::floatText(s.QuestionTarget));
            if (!progress.isEmpty() && progress != expected) {
                return "progress line reads " + progress + ", counts say " + expected;
            }
        }
        // A length chosen on the start window holds its count.
        const QList<QPair<QRadioButton *, double>> presets = {{Form3->RadioButton1, 10.0},
                                                              {Form3->RadioButton2, 25.0},
                                                              {Form3->RadioButton3, 45.0},
                                                              {Form3->RadioButton4, 66.0}};
        for (const auto &[radio, count] : presets) {
            if (Form3->isVisible() && radio->isChecked() && s.QuestionTarget != count) {
                return QString("%1 chosen, but a quiz would have %2 questions")
                    .arg(radio->accessibleName())
                    .arg(s.QuestionTarget);
            }
        }
        // Whether or not the quiz window is up, and whatever its own enabled
        // state, its two buttons take turns.
        if (Form1->Button1->isEnabledTo(Form1) == Form1->Button2->isEnabledTo(Form1)) {
            return QString("Check and Next both %1")
                .arg(Form1->Button1->isEnabledTo(Form1) ? "enabled" : "disabled");
        }
        // The answer box goes with Check; a verdict is on show exactly
        // while Next waits to be pressed.
        if (Form1->Edit1->isEnabledTo(Form1) != Form1->Button1->isEnabledTo(Form1)) {
            return "the answer box and Check disagree";
        }
        if (Form1->Label1->text().isEmpty() == Form1->Button2->isEnabledTo(Form1)) {
            return QString("verdict line '%1' with Next %2")
                .arg(Form1->Label1->text(),
                     Form1->Button2->isEnabledTo(Form1) ? "enabled" : "disabled");
        }
        // The results stand alone; with neither the about nor the help window
        // up, no window waits disabled.
        if (Form4->isVisible() && visibleWindows() != QStringList{"Form4"}) {
            return "the results window shares the screen: " + visibleWindows().join(' ');
        }
        if (!Form2->isVisible() && !Form5->isVisible()) {
            if (!Form3->isEnabled() || (!Form1->isEnabled() && !Form4->isVisible())) {
                return "disabled with nothing open over it: " +
                       WindowTestKit::disabledWindows().join(' ');
            }
        }
        if (!quiz::KanaTable::isRow(s.CurrentIndex) || Form1->Image1->pixmap().isNull()) {
            return QString("no question on the quiz window (row %1)").arg(s.CurrentIndex);
        }
        for (const QString &e : kit_.services.errors) {
            if (!ErrorsAPlayerCanCause.contains(e)) {
                return "error box: " + e;
            }
        }
        for (const QString &m : kit_.services.messages) {
            if (!MessagesAPlayerCanCause.contains(m)) {
                return "message box: " + m;
            }
        }
        return {};
    }

    QString recentSteps() const { return recent_.join("\n  "); }

    static QStringList visibleWindows() { return WindowTestKit::visibleWindows(); }

private:
    struct Action
    {
        QString what;
        int weight;
        std::function<void()> run;
    };

    WindowTestKit &kit_;
    std::mt19937 &random_;
    QStringList recent_;

    int below(int n) { return int(random_() % unsigned(n)); }

    void log(const QString &what)
    {
        recent_ << what;
        if (recent_.size() > 25) {
            recent_.removeFirst();
        }
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    static QString nameOf(const QWidget *w)
    {
        QString name = w->window()->objectName() + "." + w->objectName();
        if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty()) {
            name += "(" + b->text() + ")";
        }
        return name;
    }

    // A click through the window system at a random point of the control;
    // whatever lies on top there takes it.
    Action clickOn(QWidget *control, int weight)
    {
        return {"click " + nameOf(control), weight, [this, control] {
                    // Only the part inside the window can be clicked.
                    QWidget *top = control->window();
                    const QRect part = QRect(control->mapTo(top, QPoint(0, 0)), control->size())
                                           .intersected(top->rect());
                    if (part.isEmpty()) {
                        return;
                    }
                    const QPoint at(part.left() + below(part.width()),
                                    part.top() + below(part.height()));
                    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
                }};
    }

    static void type(QWindow *w, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character beyond the first plane arrives whole, as two units.
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, units);
            i += units - 1;
            const QChar c = character[0];
            const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
            qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, character);
            qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, character);
        }
    }

    std::vector<Action> possibleActions()
    {
        std::vector<Action> actions;
        for (sorvel::Form *w : allForms()) {
            if (!w->isVisible()) {
                continue;
            }
            const QString name = w->objectName();
            // Everything the pointer can reach, disabled windows included:
            // those must take no input at all.
            for (QWidget *control : w->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(w) || !control->isEnabledTo(w)) {
                    continue;
                }
                if (qobject_cast<QAbstractButton *>(control)) {
                    actions.push_back(clickOn(control, w->isEnabled() ? 8 : 1));
                } else if (qobject_cast<QLineEdit *>(control)) {
                    actions.push_back(clickOn(control, w->isEnabled() ? 3 : 1));
                } else if (qobject_cast<QLabel *>(control)) {
                    actions.push_back(clickOn(control, 1));
                }
            }
            // The menus of a window that takes input.
            if (w->isEnabled() && w->menuWidget()) {
                for (QAction *menu : w->menuBar()->actions()) {
                    for (QAction *item : menu->menu()->actions()) {
                        if (item->isEnabled()) {
                            actions.push_back(
                                {name + " menu " + item->text(), 1, [item] { item->trigger(); }});
                        }
                    }
                }
            }
            // The frame's close box, the system menu or Alt+F4.
            actions.push_back({"close " + name, 1, [w] { WindowTestKit::systemClose(w); }});
            // A click on the title bar (or anywhere) makes a window active.
            if (w->isEnabled() && !w->isActiveWindow()) {
                actions.push_back({"activate " + name, 2, [w] { w->activateWindow(); }});
            }
        }

        QWindow *focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible()) {
            return actions;
        }
        for (const auto &[key, weight] : Keys) {
            actions.push_back({"key", weight, [this, focus, key = key] {
                                   static const Qt::KeyboardModifiers mods[] = {
                                       Qt::NoModifier,    Qt::NoModifier,      Qt::NoModifier,
                                       Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
                                   const Qt::KeyboardModifiers m = mods[below(6)];
                                   log("  " + QKeySequence(QKeyCombination(m, key)).toString());
                                   QTest::sendKeyEvent(QTest::Click, focus, key, QString(), m);
                               }});
        }
        actions.push_back({"type a snippet", 6, [this, focus] {
                               const QString text = Snippets[below(Snippets.size())];
                               log("  " + text);
                               type(focus, text);
                           }});
        actions.push_back({"put a snippet on the clipboard", 2, [this] {
                               const QString text = Snippets[below(Snippets.size())] +
                                                    Snippets[below(Snippets.size())];
                               log("  " + text);
                               QGuiApplication::clipboard()->setText(text);
                           }});
        // Now and then a player who knows what to do: short custom quizzes,
        // right answers, Enter to judge and Enter again for Next.
        QWidget *focused = QApplication::focusWidget();
        if (focused == Form1->Edit1) {
            actions.push_back({"answer and Enter", 20, [this, focus] {
                                   const QString right = WindowTestKit::reading();
                                   type(focus, below(3) ? right : right.toLower() + "x");
                                   QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_Return,
                                                       QString(), Qt::NoModifier);
                               }});
        } else if (focused == Form1->Button2) {
            actions.push_back({"Enter on Next", 20, [focus] {
                                   QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_Return,
                                                       QString(), Qt::NoModifier);
                               }});
        } else if (focus == Form3->windowHandle() && Form3->isEnabled()) {
            actions.push_back({"Custom, a short count, Start", 6, [this, focus] {
                                   clickOn(Form3->RadioButton5, 1).run();
                                   QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_A, QString(),
                                                       Qt::ControlModifier);
                                   type(focus, QString::number(1 + below(4)));
                                   clickOn(Form3->Button1, 1).run();
                               }});
        }
        return actions;
    }
};

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void randomPlay_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        QTest::addColumn<int>("steps");
        for (const std::uint32_t seed : {1u, 2u, 3u, 20240607u, 4000000007u}) {
            QTest::addRow("seed %u", seed) << seed << 4000;
        }
    }

    void randomPlay()
    {
        QFETCH(std::uint32_t, seed);
        QFETCH(int, steps);
        // A warning from Qt is a fault too: a focus, layout or paint gone wrong.
        QTest::failOnWarning(QRegularExpression(".*"));
        const QtMessageHandler testLog = qInstallMessageHandler(nullptr);
        // Qt Test's watchdog thread logs through it too when a test times out.
        static std::atomic<QtMessageHandler> next;
        next = testLog;
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &where, const QString &text) {
                // The offscreen platform's notes on raise() and size hints, which
                // it cannot carry out, are about the platform, not the program.
                if (!text.startsWith("This plugin does not support")) {
                    next.load()(type, where, text);
                }
            });
        const auto restoreLog = qScopeGuard([testLog] { qInstallMessageHandler(testLog); });

        std::mt19937 random(seed);
        int done = 0;
        int runs = 0;
        int quizzes = 0;
        int finished = 0;
        int confirmations = 0;
        QStringList allowedSeen;
        while (done < steps) {
            // A run ends when the player confirms quitting; the next one
            // starts a fresh program and goes on with the same random stream.
            ++runs;
            WindowTestKit kit(seed + std::uint32_t(runs));
            // Every confirmation is answered at random.
            kit.services.answerWith = [&random](const QString &) { return random() % 2 == 0; };
            Monkey monkey(kit, random);
            while (done < steps && kit.services.terminations == 0) {
                monkey.step();
                ++done;
                const QString fault = monkey.fault();
                if (!fault.isEmpty()) {
                    QFAIL(qPrintable(QString("seed %1, step %2: %3\nlast steps:\n  %4")
                                         .arg(seed)
                                         .arg(done)
                                         .arg(fault, monkey.recentSteps())));
                }
            }
            quizzes += monkey.quizzesStarted;
            finished += monkey.resultsShown;
            confirmations += int(kit.services.questions.size());
            allowedSeen << kit.services.errors << kit.services.messages;
        }
        allowedSeen.removeDuplicates();
        qInfo("%d steps in %d runs: %d quizzes started, %d results shown, %d confirmations; "
              "boxes seen: %s",
              done, runs, quizzes, finished, confirmations, qPrintable(allowedSeen.join(" | ")));
        // The walk must reach the whole program, or it proves little.
        QVERIFY(quizzes > 0);
        QVERIFY(finished > 0);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
