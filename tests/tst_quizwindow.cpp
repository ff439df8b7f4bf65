#include "windowtestkit.h"

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// A screen reader, as far as the program can tell: accessibility switched on,
// and every focus change and object gone that the program reports, each
// focus with the object's id and the description it carried at that moment.
// Off again at the end.
class ScreenReaderOn
{
public:
    struct Focus
    {
        QObject *object;
        QAccessible::Id id;
        QString description;
    };
    static inline QList<Focus> focused;
    static inline QList<QAccessible::Id> gone;

    ScreenReaderOn()
    {
        focused.clear();
        gone.clear();
        previous_ = QAccessible::installUpdateHandler(&heard);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~ScreenReaderOn()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    ScreenReaderOn(const ScreenReaderOn &) = delete;
    ScreenReaderOn &operator=(const ScreenReaderOn &) = delete;

    static QAccessible::Id id(QWidget *w)
    {
        return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w));
    }

private:
    static void heard(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Focus) {
            QAccessibleInterface *a = event->accessibleInterface();
            focused.append(
                {event->object(), QAccessible::uniqueId(a), a->text(QAccessible::Description)});
        } else if (event->type() == QAccessible::ObjectDestroyed) {
            gone.append(event->uniqueId());
        }
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

class TestQuizWindow : public QObject
{
    Q_OBJECT

    // A control's name and description, as the accessibility bridge hands
    // them to a screen reader.
    using Spoken = QPair<QString, QString>;
    static Spoken spoken(QWidget *w)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        return {a->text(QAccessible::Name), a->text(QAccessible::Description)};
    }

    [[nodiscard]] static bool startEasy()
    {
        QTest::keyClicks(Form3->Edit2, "Ken");
        return WindowTestKit::startPreset(Form3->RadioButton1);
    }

private slots:
    // Ten questions from the keyboard alone: type, Enter to judge, Enter on
    // the focused Next.
    void keyboardQuiz()
    {
        WindowTestKit kit;
        QVERIFY(startEasy());
        const QPoint quizAt = Form1->pos();
        for (int q = 1; q <= 10; ++q) {
            QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
            QCOMPARE(spoken(Form1->Edit1),
                     (Spoken{"Your answer", QString("Question %1 of 10").arg(q)}));
            // The picture never gives its reading away.
            QCOMPARE(spoken(Form1->Image1), (Spoken{"Katakana character to read", ""}));
            const QString answer = q <= 7 ? WindowTestKit::reading().toLower() : "xx";
            QTest::keyClicks(Form1->Edit1, answer);
            QTest::keyClick(Form1->Edit1, Qt::Key_Return);
            QCOMPARE(Form1->Label1->text(), q <= 7 ? "Correct" : "Mistake");
            QCOMPARE(Form1->Label4->text(), "You entered: " + answer);
            QCOMPARE(Form1->Label2->text(), "Correct answer was: " + WindowTestKit::reading());
            QCOMPARE(Form1->Label5->text(), QString("%1/10").arg(q));
            QCOMPARE(QApplication::focusWidget(), Form1->Button2);
            QCOMPARE(
                spoken(Form1->Button2),
                (Spoken{"Next", QString("%1. You entered: %2. Correct answer was: %3. %4 of "
                                        "10 answered.")
                                    .arg(Form1->Label1->text(), answer, WindowTestKit::reading())
                                    .arg(q)}));
            QVERIFY(!Form1->Button1->isEnabled() && !Form1->Edit1->isEnabled());
            // A second Enter goes to Next, never to a second check.
            QTest::keyClick(Form1->Button2, Qt::Key_Return);
            QVERIFY(WindowTestKit::settle());
            if (q < 10) {
                QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
                QVERIFY(Form1->Label1->text().isEmpty() && Form1->Edit1->text().isEmpty());
                QVERIFY(Form1->Button1->isEnabled() && !Form1->Button2->isEnabled());
            }
        }
        QVERIFY(WindowTestKit::settle(Form4));
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form4"});
        QCOMPARE(Form4->Label1->text(), QString("Ken"));
        QCOMPARE(Form4->Label4->text(), QString("10"));
        QCOMPARE(Form4->Label7->text(), QString("7"));
        QCOMPARE(Form4->Label8->text(), QString("3"));
        QCOMPARE(Form4->Label10->text(), QString("70%"));
        // What a screen reader says as the window comes up, and what it finds
        // on each value.
        QCOMPARE(QApplication::focusWidget(), Form4->Button1);
        QCOMPARE(spoken(Form4->Button1),
                 (Spoken{"Close", "Name: Ken. Questions taken: 10. Correct answers: 7. Wrong "
                                  "answers: 3. Percentage: 70%."}));
        QCOMPARE(spoken(Form4->Label1), (Spoken{"Name: Ken", ""}));
        QCOMPARE(spoken(Form4->Label4), (Spoken{"Questions taken: 10", ""}));
        QCOMPARE(spoken(Form4->Label7), (Spoken{"Correct answers: 7", ""}));
        QCOMPARE(spoken(Form4->Label8), (Spoken{"Wrong answers: 3", ""}));
        QCOMPARE(spoken(Form4->Label10), (Spoken{"Percentage: 70%", ""}));
        QCOMPARE(Form4->pos(), quizAt + QPoint(0, 50));
        QVERIFY(kit.services.errors.isEmpty() && kit.services.messages.isEmpty());
    }

    // Orca 48 keeps what it read of an object's description for up to two
    // seconds, whatever the control says since: had the answer box and Next
    // come back as the objects it read a moment before, it would say the last
    // question or verdict again. Each time, the focus comes to a new object,
    // the old one reported gone first, with the new description on it.
    void focusComesToNewObjects()
    {
        WindowTestKit kit;
        QVERIFY(startEasy());
        ScreenReaderOn reader;
        const auto comesNew = [](QWidget *control, QAccessible::Id before,
                                 const QString &description) {
            QVERIFY(!ScreenReaderOn::focused.isEmpty());
            const ScreenReaderOn::Focus last = ScreenReaderOn::focused.last();
            QCOMPARE(last.object, control);
            QVERIFY(last.id != before);
            QCOMPARE(last.id, ScreenReaderOn::id(control));
            QCOMPARE(last.description, description);
            QVERIFY(ScreenReaderOn::gone.contains(before));
        };
        for (int q = 1; q <= 3; ++q) {
            const QAccessible::Id next = ScreenReaderOn::id(Form1->Button2);
            QTest::keyClicks(Form1->Edit1, "xx");
            QTest::keyClick(Form1->Edit1, Qt::Key_Return);
            comesNew(Form1->Button2, next,
                     QString("Mistake. You entered: xx. Correct answer was: %1. %2 of 10 answered.")
                         .arg(WindowTestKit::reading())
                         .arg(q));
            if (QTest::currentTestFailed()) {
                return;
            }
            const QAccessible::Id answer = ScreenReaderOn::id(Form1->Edit1);
            QTest::keyClick(Form1->Button2, Qt::Key_Return);
            QVERIFY(WindowTestKit::settle());
            comesNew(Form1->Edit1, answer, QString("Question %1 of 10").arg(q + 1));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    // Enter judges whatever modifiers are held, from either Enter key.
    void enterJudges_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterJudges()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WindowTestKit kit;
        QVERIFY(startEasy());
        QTest::keyClicks(Form1->Edit1, "ZZ");
        QTest::keyClick(Form1->Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Form1->Label1->text(), QString("Mistake"));
        QCOMPARE(sorvel::quizState().AskedCount, 1.0);
    }

    void answerBox()
    {
        WindowTestKit kit;
        QVERIFY(startEasy());
        // An empty box: Check and Enter change nothing.
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QVERIFY(Form1->Label4->text().isEmpty());
        QVERIFY(!Form1->Button2->isEnabled());
        QCOMPARE(sorvel::quizState().AskedCount, 0.0);
        // Four characters fit, a fifth does not.
        QTest::keyClicks(Form1->Edit1, "abcde");
        QCOMPARE(Form1->Edit1->text(), QString("abcd"));
        QCOMPARE(
            Form1->Image1->accessibleName().contains(WindowTestKit::reading(), Qt::CaseInsensitive),
            false);
    }

    // File > New and the close box ask first; No leaves the quiz as it is,
    // Yes goes back to the start window where the quiz window stood.
    void leaveQuiz_data()
    {
        QTest::addColumn<bool>("viaNew");
        QTest::addColumn<bool>("yes");
        QTest::newRow("New, No") << true << false;
        QTest::newRow("New, Yes") << true << true;
        QTest::newRow("close box, No") << false << false;
        QTest::newRow("close box, Yes") << false << true;
    }
    void leaveQuiz()
    {
        QFETCH(bool, viaNew);
        QFETCH(bool, yes);
        WindowTestKit kit;
        QVERIFY(startEasy());
        Form1->move(Form1->pos() + QPoint(30, 10)); // the player moved it
        const QPoint quizAt = Form1->pos();
        QTest::keyClicks(Form1->Edit1, WindowTestKit::reading());
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        const int question = sorvel::quizState().CurrentIndex;

        kit.services.answers = {yes};
        if (viaNew) {
            Form1->New1->trigger();
        } else {
            WindowTestKit::systemClose(Form1);
        }
        QCOMPARE(
            kit.services.questions,
            QStringList{"Do you really want to quit to main menu? All Progress will be lost."});
        const auto &state = sorvel::quizState();
        if (!yes) {
            QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
            QCOMPARE(Form1->pos(), quizAt);
            QCOMPARE(state.CurrentIndex, question);
            QCOMPARE(state.AskedCount, 1.0);
            QCOMPARE(Form1->Label5->text(), QString("1/10"));
            QVERIFY(Form1->isEnabled());
            return;
        }
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QCOMPARE(Form3->pos(), quizAt);
        QCOMPARE(state.AskedCount, 0.0);
        QCOMPARE(state.CorrectCount, 0.0);
        QCOMPARE(state.MistakeCount, 0);
        QVERIFY(Form1->Label1->text().isEmpty() && Form1->Label2->text().isEmpty() &&
                Form1->Label4->text().isEmpty() && Form1->Label5->text().isEmpty());
        QVERIFY(Form1->Edit1->text().isEmpty() && Form1->Edit1->isEnabled());
        QVERIFY(Form1->Button1->isEnabled() && !Form1->Button2->isEnabled());
        QVERIFY(WindowTestKit::disabledWindows().isEmpty());
        // The next quiz starts on a fresh question, with the counts at zero.
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton2));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }

    void exitAnsweredNoKeepsQuiz()
    {
        WindowTestKit kit;
        QVERIFY(startEasy());
        QTest::keyClicks(Form1->Edit1, "a");
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        kit.services.answers = {false};
        Form1->Exit1->trigger();
        QCOMPARE(kit.services.questions, QStringList{"Are you really want to quit?"});
        QCOMPARE(kit.services.terminations, 0);
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
        QCOMPARE(sorvel::quizState().AskedCount, 1.0);
        QCOMPARE(Form1->Label5->text(), QString("1/10"));
    }

    // Leaving the quiz draws the next quiz's question. When that draw fails
    // (a picture missing from the program), the player reads the error and
    // nothing else has changed: the quiz window alone on screen, where it
    // stood, with the judged question, its lines and its counts; Enter then
    // goes on to Next, never judges the same answer again.
    void failedDrawLeavesAWindow_data()
    {
        QTest::addColumn<bool>("viaNew");
        QTest::newRow("New") << true;
        QTest::newRow("close box") << false;
    }
    void failedDrawLeavesAWindow()
    {
        QFETCH(bool, viaNew);
        WindowTestKit kit;
        QVERIFY(startEasy());
        const QPoint quizAt = Form1->pos();
        const int question = sorvel::quizState().CurrentIndex;
        QTest::keyClicks(Form1->Edit1, WindowTestKit::reading());
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Label1->text(), QString("Correct"));

        kit.random.failing = true;
        kit.services.answers = {true};
        if (viaNew) {
            Form1->New1->trigger();
        } else {
            WindowTestKit::systemClose(Form1);
        }
        QVERIFY(WindowTestKit::settle(Form1));
        QCOMPARE(kit.services.errors, QStringList{"Resource XA not found."});
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
        QCOMPARE(Form1->pos(), quizAt);
        QCOMPARE(sorvel::quizState().CurrentIndex, question);
        QCOMPARE(sorvel::quizState().AskedCount, 1.0);
        QCOMPARE(sorvel::quizState().CorrectCount, 1.0);
        QCOMPARE(Form1->Label1->text(), QString("Correct"));
        QCOMPARE(Form1->Label5->text(), QString("1/10"));
        QCOMPARE(Form1->Edit1->text(), WindowTestKit::reading());
        QVERIFY(!Form1->Button1->isEnabled() && !Form1->Edit1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), Form1->Button2);

        kit.random.failing = false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(WindowTestKit::settle());
        QCOMPARE(sorvel::quizState().AskedCount, 1.0);
        QCOMPARE(Form1->Label5->text(), QString("1/10"));
        QVERIFY(Form1->Label1->text().isEmpty() && Form1->Edit1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(kit.services.errors.size(), 1);
    }

    // On a screen at 200 per cent the glyph comes at twice the pixels, where
    // and as large as at 100 per cent. (The window tests all run at both.)
    void glyphAtTheScreensRatio()
    {
        WindowTestKit kit;
        const qreal ratio = qEnvironmentVariable("SORVEL_TEST_DPR", "1").toDouble();
        QCOMPARE(Form1->devicePixelRatioF(), ratio);
        QVERIFY(startEasy());
        const QPixmap glyph = Form1->Image1->pixmap();
        QCOMPARE(glyph.devicePixelRatio(), ratio);
        QCOMPARE(glyph.deviceIndependentSize().toSize(), glyph.size() / ratio);
    }
};

QTEST_MAIN(TestQuizWindow)
#include "tst_quizwindow.moc"
