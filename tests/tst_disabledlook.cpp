#include "windowtestkit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenuBar>

// A window that opened the about or help window is disabled until that
// window closes: it takes no input at all, says so to a screen reader, and
// looks exactly as it does enabled while another window is the active one.
// Controls that the program disabled on their own still look disabled.

namespace {

// The offscreen platform activates no window when the active one hides; a
// window manager would.
[[nodiscard]] bool activate(QWidget *w)
{
    setSystemFocusWindow(w->windowHandle());
    return WindowTestKit::settle(w);
}

// Rests the pointer on the window's picture, in a corner where no control
// stands.
void restPointer(sorvel::Form *form)
{
    QTest::mouseMove(form->client(), QPoint(5, 5));
}

QImage look(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window as it looks enabled while another window is the active one and
// the pointer is elsewhere (a window shows no focus then, and no control
// under the pointer).
QImage lookWhileInactive(sorvel::Form *form)
{
    QWidget other;
    other.setGeometry(0, 0, 50, 50);
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) {
        return {};
    }
    QTest::mouseMove(&other, QPoint(25, 25));
    for (const QWidget *control : form->findChildren<QAbstractButton *>()) {
        if (control->underMouse()) {
            return {};
        }
    }
    const QImage image = look(form);
    other.hide();
    return activate(form) ? image : QImage();
}

// A window with something in every kind of control: text in a text box,
// a chosen radio button, and controls disabled by the program itself.
sorvel::Form *prepare(const QString &window)
{
    if (window == "Form3") {
        QTest::keyClicks(Form3->Edit2, "Aiko");
        QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
        QTest::keyClicks(Form3->Edit1, "12");
        QTest::mouseClick(Form3->RadioButton2, Qt::LeftButton, {}, QPoint(6, 8));
        return Form3; // the count box disabled, with its text
    }
    if (!WindowTestKit::startPreset(Form3->RadioButton1)) {
        return nullptr;
    }
    QTest::keyClicks(Form1->Edit1, "<u>");
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    return Form1; // a verdict: the answer box and Check disabled, Next focused
}

} // namespace

class TestDisabledLook : public QObject
{
    Q_OBJECT

private slots:
    void looksUnchangedTakesNoInput_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("help"); // Help!, or About
        QTest::newRow("start, About") << "Form3" << false;
        QTest::newRow("start, Help!") << "Form3" << true;
        QTest::newRow("quiz, About") << "Form1" << false;
        QTest::newRow("quiz, Help!") << "Form1" << true;
    }
    void looksUnchangedTakesNoInput()
    {
        QFETCH(QString, window);
        QFETCH(bool, help);
        {
            // The pointer starts away from the program's windows, so that
            // none comes up with a control under it.
            QWidget corner;
            corner.setGeometry(0, 0, 20, 20);
            corner.show();
            QTest::mouseMove(&corner, QPoint(10, 10));
        }
        WindowTestKit kit;
        sorvel::Form *form = prepare(window);
        QVERIFY(form);
        QVERIFY(WindowTestKit::settle(form));
        restPointer(form);
        const QImage active = look(form);
        const QImage inactive = lookWhileInactive(form);
        QVERIFY(!inactive.isNull());

        QAction *open = window == "Form3" ? (help ? Form3->Help2 : Form3->About1)
                                          : (help ? Form1->Help2 : Form1->About1);
        sorvel::Form *opened = help ? static_cast<sorvel::Form *>(Form5) : Form2;
        // The pointer rests on a button while the window is disabled: the
        // button is not drawn as one the pointer is over.
        QPushButton *button = form == Form3 ? Form3->Button1 : Form1->Button2;
        QTest::mouseMove(button, button->rect().center());
        QVERIFY(button->underMouse());
        open->trigger();
        QVERIFY(WindowTestKit::settle(opened));
        QVERIFY(!form->isEnabled());
        QVERIFY(button->underMouse());
        QCOMPARE(look(form), inactive);

        // A screen reader learns that the window and its controls take no input.
        QVERIFY(QAccessible::queryAccessibleInterface(form)->state().disabled);
        for (QWidget *w : form->client()->findChildren<QWidget *>()) {
            QVERIFY(QAccessible::queryAccessibleInterface(w)->state().disabled);
        }

        // No key, click, menu or close box reaches it.
        const std::string name = sorvel::quizState().PlayerName;
        const double target = sorvel::quizState().QuestionTarget;
        const double asked = sorvel::quizState().AskedCount;
        const QString edit2 = Form3->Edit2->text();
        const QString verdict = Form1->Label1->text();
        const bool start = form == Form3;
        if (start) {
            QTest::keyClicks(Form3->Edit2, "x");
        }
        QTest::keyClick(start ? Form3->Button1 : Form1->Button2, Qt::Key_Return);
        const QList<QWidget *> clicked = start
                                             ? QList<QWidget *>{Form3->RadioButton4, Form3->Button1}
                                             : QList<QWidget *>{Form1->Button2};
        for (QWidget *target : clicked) {
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              target->mapTo(form, QPoint(6, 8)));
        }
        QTest::keyClick(form->windowHandle(), Qt::Key_Alt);
        QTest::keyClick(form->windowHandle(), Qt::Key_Down);
        QTest::keyClick(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
        const QRect helpMenu = form->menuBar()->actionGeometry(form->menuBar()->actions().last());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->menuBar()->mapTo(form, helpMenu.center()));
        QVERIFY(!QApplication::activePopupWidget());
        WindowTestKit::systemClose(form);
        QVERIFY(kit.services.questions.isEmpty());
        QCOMPARE(Form3->Edit2->text(), edit2);
        QCOMPARE(sorvel::quizState().PlayerName, name);
        QCOMPARE(sorvel::quizState().QuestionTarget, target);
        QCOMPARE(sorvel::quizState().AskedCount, asked);
        QCOMPARE(Form1->Label1->text(), verdict);
        QVERIFY(!Form3->RadioButton4->isChecked());
        QVERIFY(form->isVisible() && opened->isVisible() && !form->isEnabled());
        QCOMPARE(look(form), inactive);

        // Enabled again, the window looks as it did before, focus and all.
        if (help) {
            QTest::keyClick(Form5->Button1, Qt::Key_Return);
        } else {
            QTest::mouseClick(Form2->Label6, Qt::LeftButton);
        }
        QVERIFY(activate(form));
        QVERIFY(form->isEnabled());
        restPointer(form);
        QCOMPARE(look(form), active);
    }
};

QTEST_MAIN(TestDisabledLook)
#include "tst_disabledlook.moc"
