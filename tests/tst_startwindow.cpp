/*
 * Drives the start window with simulated keys, clicks, menu triggers and close requests, then
 * reads back focus, widget state, visible windows and the shared sorvel::quizState(). Apart from
 * the last test, they build a local WindowTestKit, whose services give scripted answers and record
 * what was asked, so a confirmed quit ends nothing. Rows from the _data slots feed the test of the
 * same name. What recurs throughout is that the length shown as chosen, the focus and
 * QuestionTarget must agree however the player got there. The last test leaves the program's
 * windows aside and checks sorvel::RadioEnter on three buttons of its own.
 */
#include "windowtestkit.h"

#include "radioenter.h"

class TestStartWindow : public QObject
{
    Q_OBJECT
private slots:
    void startUp()
    {
        WindowTestKit kit;
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QCOMPARE(QApplication::focusWidget(), Form3->Button1);
        QVERIFY(!Form3->Edit1->isEnabled());
        QVERIFY(!Form3->New1->isEnabled());
        // The caption carries the version the program is built as.
        for (const QWidget *w : QList<QWidget *>{Form3, Form1, Form4, Form5}) {
            // Form2 is not in the list, so nothing here pins its caption.
            QCOMPARE(w->windowTitle(), QString("SORVEL-K v1.1"));
        }
        // A question already waits in the hidden quiz window.
        QVERIFY(quiz::KanaTable::isRow(sorvel::quizState().CurrentIndex));
        QVERIFY(!Form1->Image1->pixmap().isNull());
        QCOMPARE(Form1->Image1->pos(), QPoint(52, 123));
        // Pressing Start (Enter presses the focused button) with no length
        // chosen does nothing at all.
        QTest::keyClick(Form3->Button1, Qt::Key_Return);
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QVERIFY(kit.services.messages.isEmpty());
    }

    void presets_data()
    {
        // The number completes an object name, so 3 stands for RadioButton3. QFETCH must name the
        // same type as addColumn, or the run aborts.
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("questions");
        QTest::newRow("Easy") << 1 << 10.0;
        QTest::newRow("Medium") << 2 << 25.0;
        QTest::newRow("Hard") << 3 << 45.0;
        QTest::newRow("Extreme") << 4 << 66.0;
    }
    void presets()
    {
        QFETCH(int, button);
        QFETCH(double, questions);
        WindowTestKit kit;
        // Taken before the start, since the start window is hidden afterwards and the quiz window
        // must open at this very spot.
        const QPoint startAt = Form3->pos();
        QTest::keyClicks(Form3->Edit2, "Aiko");
        auto *radio = Form3->findChild<QRadioButton *>(QString("RadioButton%1").arg(button));
        QVERIFY(WindowTestKit::startPreset(radio));
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
        QCOMPARE(Form1->pos(), startAt);
        QCOMPARE(sorvel::quizState().QuestionTarget, questions);
        QCOMPARE(sorvel::quizState().PlayerName, std::string("Aiko"));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }

    void presetAfterCustomKeepsCount()
    {
        WindowTestKit kit;
        // The point lies near the button's left edge, on the circle. Without one, QTest clicks the
        // widget's centre.
        QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
        QTest::keyClicks(Form3->Edit1, "30");
        // Going to Medium disables the count box but must not empty it: the target becomes 25
        // while "30" stays in the box for a return to Custom.
        QTest::mouseClick(Form3->RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(!Form3->Edit1->isEnabled());
        QCOMPARE(Form3->Edit1->text(), QString("30"));
        QCOMPARE(sorvel::quizState().QuestionTarget, 25.0);
        QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(Form3->Edit1->isEnabled());
        QCOMPARE(Form3->Edit1->text(), QString("30"));
        // Clicking a label's text selects nothing.
        QTest::mouseClick(Form3->Label5, Qt::LeftButton);
        QVERIFY(Form3->RadioButton5->isChecked());
    }

    // Custom, once chosen, moves the focus on into the count box; Tab or
    // Shift+Tab coming back to it leaves the focus there, so the arrow keys
    // reach the other lengths again.
    void backFromCustomByKeyboard_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QList<int>>("back");
        // One Tab is enough because Custom's group follows the count box in the tab order.
        const QList<int> tab{Qt::Key_Tab};
        // The count box, Start, the name box, Custom.
        const QList<int> shiftTab{Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab};
        QTest::newRow("arrow, Tab") << "arrow" << tab;
        QTest::newRow("arrow, Shift+Tab") << "arrow" << shiftTab;
        QTest::newRow("click, Tab") << "click" << tab;
        QTest::newRow("click, Shift+Tab") << "click" << shiftTab;
    }
    void backFromCustomByKeyboard()
    {
        QFETCH(QString, choose);
        QFETCH(QList<int>, back);
        WindowTestKit kit;
        if (choose == "arrow") {
            // The count box is still disabled, so Tab from Start passes over it into the radio
            // group, at Easy. Four Downs then go through Medium, Hard and Extreme to Custom.
            QTest::keyClick(Form3->Button1, Qt::Key_Tab);
            for (int i = 0; i < 4; ++i) {
                // The focus moves with every Down, so the receiver is looked up afresh for each
                // key.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
        } else {
            QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
        }
        QCOMPARE(QApplication::focusWidget(), Form3->Edit1);
        QTest::keyClicks(Form3->Edit1, "7");

        for (int key : back) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        // Here the focus must stay on Custom. Were it sent on to the count box again, the Up keys
        // below would never reach the other lengths.
        QCOMPARE(QApplication::focusWidget(), Form3->RadioButton5);
        QVERIFY(Form3->RadioButton5->isChecked() && Form3->Edit1->isEnabled());
        QCOMPARE(Form3->Edit1->text(), QString("7"));

        // Listed in the order Up meets them from Custom. Every step must move the focus, check the
        // button and set its count together, and the first one must already disable the count box.
        const QList<QPair<QRadioButton *, double>> upwards = {{Form3->RadioButton4, 66.0},
                                                              {Form3->RadioButton3, 45.0},
                                                              {Form3->RadioButton2, 25.0},
                                                              {Form3->RadioButton1, 10.0}};
        for (const auto &[radio, count] : upwards) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), radio);
            QVERIFY(radio->isChecked());
            QCOMPARE(sorvel::quizState().QuestionTarget, count);
            QVERIFY(!Form3->Edit1->isEnabled());
        }
        // And down again to Custom, which moves the focus on as before.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        QCOMPARE(QApplication::focusWidget(), Form3->Edit1);
        QVERIFY(Form3->RadioButton5->isChecked());
    }

    void nameBoxAndAccessibleNames()
    {
        WindowTestKit kit;
        // The typed text has 23 characters and the box keeps 17.
        QTest::keyClicks(Form3->Edit2, "Alexandra Konstantinova");
        QCOMPARE(Form3->Edit2->text().size(), 17);
        // A preset's accessible name carries its count; Custom's has none, as the player types
        // that count.
        QCOMPARE(Form3->RadioButton1->accessibleName(), QString("Easy (10)"));
        QCOMPARE(Form3->RadioButton5->accessibleName(), QString("Custom"));
    }

    // The quit confirmation: only Yes ends the program.
    void quit_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<bool>("yes");
        QTest::newRow("File > Exit, No") << true << false;
        QTest::newRow("File > Exit, Yes") << true << true;
        QTest::newRow("close box, No") << false << false;
        QTest::newRow("close box, Yes") << false << true;
    }
    void quit()
    {
        QFETCH(bool, viaMenu);
        QFETCH(bool, yes);
        WindowTestKit kit;
        // The scripted answer stands in for the player's, and Yes only raises the terminations
        // count, so the test goes on to check it.
        kit.services.answers = {yes};
        if (viaMenu) {
            Form3->Exit1->trigger();
        } else {
            // Must lead to the same single question as the menu item does.
            WindowTestKit::systemClose(Form3);
        }
        QCOMPARE(kit.services.questions, QStringList{"Are you really want to quit?"});
        QCOMPARE(kit.services.terminations, yes ? 1 : 0);
        if (!yes) {
            QVERIFY(Form3->isVisible());
        }
    }

    // While the about window is up the start window takes no input, its close
    // box included.
    void disabledWindowRefusesSystemClose()
    {
        WindowTestKit kit;
        Form3->About1->trigger();
        QVERIFY(!Form3->isEnabled());
        WindowTestKit::systemClose(Form3);
        // No question recorded means the close was turned away before the quit confirmation, not
        // answered with No.
        QVERIFY(kit.services.questions.isEmpty());
        QVERIFY(Form3->isVisible());
    }

    // A click reaches a window that is not the active one wherever no window
    // manager activates it first (an X server alone: closing the about window
    // leaves the keyboard focus nowhere). The click still chooses the length.
    void choiceInInactiveWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("questions");
        QTest::newRow("Easy") << 1 << 10.0;
        QTest::newRow("Extreme") << 4 << 66.0;
        // The 3 is the count the test puts into the box itself, unlike the fixed counts of the
        // presets.
        QTest::newRow("Custom") << 5 << 3.0;
    }
    void choiceInInactiveWindow()
    {
        QFETCH(int, button);
        QFETCH(double, questions);
        WindowTestKit kit;
        Form3->About1->trigger();
        QVERIFY(WindowTestKit::settle(Form2));
        // A click on this label closes the about window, which leaves the start window enabled
        // again.
        QTest::mouseClick(Form2->Label6, Qt::LeftButton);
        // Takes the focus from every window, as when no window manager hands it on. Qt sends no
        // focus-in event to a widget in an inactive window, so the choice below cannot depend on
        // one.
        setSystemFocusWindow(nullptr);
        QVERIFY(!Form3->isActiveWindow());

        auto *radio = Form3->findChild<QRadioButton *>(QString("RadioButton%1").arg(button));
        const QPoint at = radio->mapTo(Form3, QPoint(6, 8));
        // Sent to the window, not the widget, so that Qt finds the radio button under the point
        // itself, as with a real click. This is why the point is first mapped to window
        // coordinates.
        QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(radio->isChecked());
        QCOMPARE(Form3->Edit1->isEnabled(), button == 5);
        if (button == 5) {
            // With no window holding the keyboard focus, the count is put in directly instead of
            // typed.
            Form3->Edit1->setText("3");
        }
        QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {},
                          Form3->Button1->mapTo(Form3, QPoint(10, 10)));
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
        QCOMPARE(sorvel::quizState().QuestionTarget, questions);
    }
    // A radio button takes the focus, and with it its length's count, from a
    // click anywhere on it; the same click must choose it, or the window
    // shows one length while the quiz gets another.
    void clickBesideTheCircle_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("questions");
        QTest::newRow("Medium") << 2 << 25.0;
        QTest::newRow("Extreme") << 4 << 66.0;
    }
    void clickBesideTheCircle()
    {
        QFETCH(int, button);
        QFETCH(double, questions);
        WindowTestKit kit;
        // Begins from Hard, so a click that moved only the focus would show up as Hard still
        // checked beside another length's count.
        QTest::mouseClick(Form3->RadioButton3, Qt::LeftButton, {}, QPoint(6, 8));
        auto *radio = Form3->findChild<QRadioButton *>(QString("RadioButton%1").arg(button));
        // Two pixels inside the right edge. A plain QRadioButton takes the focus from a press
        // anywhere on it, but is checked only by a click within the area its style gives to circle
        // and text.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() - 2, 8));
        QVERIFY(radio->isChecked());
        QVERIFY(!Form3->RadioButton3->isChecked());
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        QVERIFY(WindowTestKit::settle(Form1));
        QCOMPARE(sorvel::quizState().QuestionTarget, questions);
    }

    // However a radio button comes by the focus, and with it its length's
    // count, it is the chosen one: the window never shows one length while
    // the quiz would get another.
    void focusWithoutClick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("pressed, released off it") << "press";
        QTest::newRow("Tab after a choice in an inactive window") << "tab";
    }
    void focusWithoutClick()
    {
        QFETCH(QString, how);
        WindowTestKit kit;
        QTest::mouseClick(Form3->RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
        if (how == "press") {
            QTest::mouseClick(Form3->RadioButton4, Qt::LeftButton, {}, QPoint(6, 8));
            QTest::mousePress(Form3->RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
            // The release at x = -60 is outside the button, so Qt makes no click of it. The press
            // alone has moved the focus from Extreme to Medium, and Medium must now be the chosen
            // one.
            QTest::mouseRelease(Form3->RadioButton2, Qt::LeftButton, {}, QPoint(-60, 8));
            QCOMPARE(QApplication::focusWidget(), Form3->RadioButton2);
        } else {
            // Medium had the focus; Hard is chosen while the window is not
            // active, then Start takes the focus and Tab goes into the group.
            setSystemFocusWindow(nullptr);
            QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {},
                              Form3->RadioButton3->mapTo(Form3, QPoint(6, 8)));
            // The window is still inactive here, so this only settles which widget gets the focus
            // once the window is activated.
            Form3->Button1->setFocus();
            Form3->activateWindow();
            QVERIFY(WindowTestKit::settle(Form3));
            QTest::keyClick(Form3->Button1, Qt::Key_Tab);
            // Tab must enter the group at Hard, the checked button, and not at Medium, where the
            // focus last was.
            QVERIFY(Form3->RadioButton3->isChecked());
        }
        const QList<QPair<QRadioButton *, double>> presets = {{Form3->RadioButton1, 10.0},
                                                              {Form3->RadioButton2, 25.0},
                                                              {Form3->RadioButton3, 45.0},
                                                              {Form3->RadioButton4, 66.0}};
        // Counts the checked presets: exactly one must be checked, with its own count as the
        // target and the focus on it. For the press row that is Medium with 25, for the Tab row
        // Hard with 45. Custom is not listed, so ending there would leave 0 and fail.
        int chosen = 0;
        for (const auto &[radio, count] : presets) {
            if (radio->isChecked()) {
                ++chosen;
                QCOMPARE(sorvel::quizState().QuestionTarget, count);
                QCOMPARE(QApplication::focusWidget(), radio);
            }
        }
        QCOMPARE(chosen, 1);
    }
    // Each way of coming to a radio button runs its enter handler once, and
    // nothing else runs one. Three buttons as on the start window: a and b
    // choose themselves, c (like Custom) moves the focus on into a box unless
    // the focus only came back to it.
    void enterHandlerOncePerChoice_data()
    {
        // A small script: steps parted by ", ", each a verb with the name of a widget where it
        // needs one.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("runs"); // a, b, c
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("focus");
        QTest::newRow("click") << "click b" << QList<int>{0, 1, 0} << "b"
                               << "b";
        // The second click finds the focus already on b, so it is no new entry and the count stays
        // at 1.
        QTest::newRow("click, again") << "click b, click b" << QList<int>{0, 1, 0} << "b"
                                      << "b";
        // The click on the box takes the focus away in between, so coming back to b is a second
        // entry and its handler runs twice.
        QTest::newRow("click, away, back")
            << "click b, click box, click b" << QList<int>{0, 2, 0} << "b"
            << "b";
        QTest::newRow("click c") << "click c" << QList<int>{0, 0, 1} << "c"
                                 << "box";
        QTest::newRow("Tab onto the chosen one")
            << "click b, click box, Tab" << QList<int>{0, 2, 0} << "b"
            << "b";
        QTest::newRow("arrow") << "click a, Down" << QList<int>{1, 1, 0} << "b"
                               << "b";
        QTest::newRow("arrow onto c") << "click b, Down" << QList<int>{0, 1, 1} << "c"
                                      << "box";
        // The first run sends the focus on to the box, and Tab brings it back to c. The handler
        // runs again, but cameBack() is then true, so the focus stays on c.
        QTest::newRow("Tab back onto c") << "click c, Tab" << QList<int>{0, 0, 2} << "c"
                                         << "c";
        QTest::newRow("pressed, released off it") << "press b off" << QList<int>{0, 1, 0} << "b"
                                                  << "b";
        // The click runs the handler while the window is inactive. The focus-in that activation
        // brings afterwards must not run it a second time.
        QTest::newRow("click in an inactive window, then activation")
            << "deactivate, click b, activate" << QList<int>{0, 1, 0} << "b"
            << "b";
        // Activation gives the focus back to b, which is no choice by the player and must not
        // count as one.
        QTest::newRow("window activated again")
            << "click b, deactivate, activate" << QList<int>{0, 1, 0} << "b"
            << "b";
    }
    void enterHandlerOncePerChoice()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, runs);
        QFETCH(QString, chosen);
        QFETCH(QString, focus);
        QWidget window;
        window.setWindowTitle("radio buttons");
        auto *box = new QLineEdit(&window);
        box->setObjectName("box");
        box->setGeometry(10, 10, 60, 20);
        QList<QRadioButton *> radios;
        QList<int> ran(3, 0);
        // Owned by the window, like the box and the buttons.
        auto *enters = new sorvel::RadioEnter(&window);
        for (int i = 0; i < 3; ++i) {
            auto *radio = new QRadioButton(QString(QChar('a' + i)), &window);
            // The object name equals the letter on the button, so the script and the expected
            // results can find the button by it.
            radio->setObjectName(radio->text());
            radio->setGeometry(10, 40 + 24 * i, 60, 20);
            radios << radio;
            // The index and the pointers are captured by value, since the loop's own variables are
            // gone when the handler runs; ran is captured by reference so that the test sees the
            // counts.
            enters->add(radio, [&ran, i, radio, box, enters] {
                ++ran[i];
                // Only c, at index 2, passes the focus on, and not when the focus has just come
                // back to it from the box.
                if (i == 2 && !enters->cameBack()) {
                    box->setFocus(Qt::OtherFocusReason);
                }
                radio->setChecked(true);
            });
        }
        window.setTabOrder(box, radios[0]);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Starts the script with the focus outside the radio buttons, so the first step onto one
        // is a real entry.
        box->setFocus();

        auto widget = [&](const QString &name) { return window.findChild<QWidget *>(name); };
        for (const QString &step : how.split(", ")) {
            const QStringList words = step.split(' ');
            if (words[0] == "click") {
                QWidget *w = widget(words[1]);
                // Goes through the window, so the same step also works after "deactivate".
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                                  w->mapTo(&window, QPoint(6, 8)));
            } else if (words[0] == "press") {
                QWidget *w = widget(words[1]);
                QTest::mousePress(w, Qt::LeftButton, {}, QPoint(6, 8));
                QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-60, 8));
            } else if (step == "Tab" || step == "Down") {
                QTest::keyClick(QApplication::focusWidget(),
                                step == "Tab" ? Qt::Key_Tab : Qt::Key_Down);
            } else if (step == "deactivate") {
                setSystemFocusWindow(nullptr);
                QVERIFY(!window.isActiveWindow());
            } else if (step == "activate") {
                window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&window));
            } else {
                // A misspelt step fails the row at once; passed over, it could leave the counts
                // looking right for the wrong reason.
                QFAIL(qPrintable("no such step: " + step));
            }
        }
        // The exact counts catch a handler run twice for one choice as well as one that never ran.
        QCOMPARE(ran, runs);
        QVERIFY(qobject_cast<QRadioButton *>(widget(chosen))->isChecked());
        QCOMPARE(QApplication::focusWidget(), widget(focus));
    }
};

// Makes the QApplication and runs the slots. The moc output is included after it because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
