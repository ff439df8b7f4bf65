// Which text boxes a desktop input method may compose text in: Qt asks the
// box that takes the focus, and routes its keys through the input method only
// on a yes. The answer and count boxes take romaji and digits as typed; the
// name box takes Japanese or any other script through it. This test reads the
// answer each box gives Qt; what a real input method then does with the keys
// (mozc through ibus and fcitx5) is played end to end by
// e2e/input_method.py, beside a plain box that shows the method composes.

#include "windowtestkit.h"

#include <QInputMethodQueryEvent>

namespace {
// The question Qt puts to the focused object whenever the focus moves, as Qt
// puts it: an event sent to the object, which its event filters see first.
// (QInputMethod::queryFocusObject() is no stand-in: for a line edit it calls
// the box's own query function, past the filters, and answers yes for every
// box.)
bool acceptsInputMethod()
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
}
} // namespace

class TestInputMethod : public QObject
{
    Q_OBJECT

private slots:
    void composes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("composes");

        QTest::newRow("start window, name")
            << QStringLiteral("Form3") << QStringLiteral("Edit2") << true;
        QTest::newRow("start window, count")
            << QStringLiteral("Form3") << QStringLiteral("Edit1") << false;
        QTest::newRow("quiz window, answer")
            << QStringLiteral("Form1") << QStringLiteral("Edit1") << false;
    }
    void composes()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(bool, composes);
        WindowTestKit kit;
        if (window == "Form1") {
            QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        } else {
            QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
        }
        auto *edit = WindowTestKit::window(window)->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setFocus(Qt::MouseFocusReason);
        QVERIFY(WindowTestKit::settle());
        QCOMPARE(QGuiApplication::focusObject(), edit);
        QCOMPARE(acceptsInputMethod(), composes);
    }
};

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
