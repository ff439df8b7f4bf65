// Which text boxes a desktop input method may compose text in: Qt asks a box
// that takes the focus, the same way as here, and routes its keys through the
// input method only on a yes. The answer and count boxes take romaji and
// digits as typed; the name box takes Japanese or any other script through it.

#include "windowtestkit.h"

#include <QInputMethodQueryEvent>

namespace {
// The question Qt puts to the focused object whenever the focus moves.
bool acceptsInputMethod(QObject *object)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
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
        QCOMPARE(acceptsInputMethod(QGuiApplication::focusObject()), composes);

        // Keys typed still land in the box as they are.
        QTest::keyClicks(edit, "12");
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
