#include "windowtestkit.h"

#include <QClipboard>
#include <stdexcept>

// What a player can type or paste into the three boxes. Every case ends in
// one clear outcome (the box takes it, the box refuses it silently, or a
// message says why not) and leaves a program that still plays a quiz.

namespace {

// Typed one character at a time, whatever the script; a character beyond
// the first plane arrives whole, as a keyboard sends it.
void typeText(QWidget *box, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

void enter(QWidget *box, const QString &text, bool paste)
{
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(box, text);
    }
}

[[nodiscard]] bool chooseCustom()
{
    QTest::mouseClick(Form3->RadioButton5, Qt::LeftButton, {}, QPoint(6, 8));
    HELPER_COMPARE(QApplication::focusWidget(), Form3->Edit1);
    return true;
}

// One question answered right, then Next: the quiz window still plays.
[[nodiscard]] bool playsOn(int asked, double target)
{
    HELPER_COMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
    HELPER_VERIFY(Form1->Edit1->isEnabled() && Form1->Button1->isEnabled());
    QTest::keyClicks(Form1->Edit1, WindowTestKit::reading());
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    HELPER_COMPARE(Form1->Label1->text(), QString("Correct"));
    HELPER_COMPARE(Form1->Label5->text(), QString("%1/%2").arg(asked).arg(target));
    QTest::keyClick(Form1->Button2, Qt::Key_Return);
    return WindowTestKit::settle();
}

// A line that shows what the player typed shows it as typed, never read as
// markup. Read as markup, "<u>" or "&lt;" would not show as typed and the
// label would be narrower than the text it holds.
[[nodiscard]] bool showsAsTyped(const QLabel *line)
{
    HELPER_VERIFY(line->width() >= QFontMetrics(line->font()).horizontalAdvance(line->text()));
    return true;
}

// Every half of a surrogate pair has its other half next to it.
bool wholeCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    // The name box takes 17 characters of any script; what does not fit is
    // refused whole. The name comes back on the results window as it stood
    // in the box.
    void nameBox_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("inBox");

        QTest::newRow("17 letters") << "Aleksandra Kowals" << false << "Aleksandra Kowals";
        QTest::newRow("18 typed") << "Aleksandra Kowalsk" << false << "Aleksandra Kowals";
        QTest::newRow("20 pasted") << "Aleksandra Kowalska!" << true << "Aleksandra Kowals";
        QTest::newRow("Lithuanian") << "Jūratė Žemaitytė" << false << "Jūratė Žemaitytė";
        QTest::newRow("Japanese") << "さくら ユウキ" << false << "さくら ユウキ";
        QTest::newRow("Cyrillic pasted") << "Наталья" << true << "Наталья";
        QTest::newRow("combining accent") << "Zoe\u0301" << false << "Zoe\u0301";
        QTest::newRow("emoji") << "Aiko 😀" << false << "Aiko 😀";
        QTest::newRow("eight emoji") << "😀😀😀😀😀😀😀😀" << false << "😀😀😀😀😀😀😀😀";
        // An emoji takes two of the box's 17 places: at place 17 it does not
        // fit, and neither half of it goes in.
        QTest::newRow("emoji at the limit typed")
            << "abcdefghijklmnop😀" << false << "abcdefghijklmnop";
        QTest::newRow("emoji at the limit pasted") << "abcdefghijklmnop😀" << true << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("markup") << "<i>Ann" << false << "<i>Ann";
        QTest::newRow("markup pasted") << "<b>Bo</b>" << true << "<b>Bo</b>";
    }
    void nameBox()
    {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, inBox);
        WindowTestKit kit;
        Form3->Edit2->setFocus();
        enter(Form3->Edit2, input, paste);
        QCOMPARE(Form3->Edit2->text(), inBox);
        QVERIFY(wholeCharacters(Form3->Edit2->text()));

        QVERIFY(chooseCustom());
        QTest::keyClicks(Form3->Edit1, "1");
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        QVERIFY(WindowTestKit::settle(Form1));
        QCOMPARE(sorvel::quizState().PlayerName, inBox.toStdString());
        QVERIFY(playsOn(1, 1));
        QVERIFY(WindowTestKit::settle(Form4));
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form4"});
        QCOMPARE(Form4->Label1->text(), inBox);
        QVERIFY(showsAsTyped(Form4->Label1));
        QVERIFY(kit.services.messages.isEmpty() && kit.services.errors.isEmpty());
    }

    // The count box takes up to three digits and refuses anything else
    // silently. Custom takes its count when the quiz starts, by Start or by
    // Enter (with any modifier) in the box; only Enter enables the quiz
    // window. Both refuse a count of no questions with a message, Enter
    // reports an empty box through the error box, and a refusal leaves the
    // count as it was.
    void countBox_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("inBox");
        QTest::addColumn<QString>("press"); // Start, Enter, Shift+Enter or Ctrl+Enter
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("questions"); // 0: no quiz starts

        const QString check = "Check your selection.";
        const QString noInteger = "'' is not a valid integer value.";
        QTest::newRow("letters pasted") << "abc" << true << ""
                                        << "Start" << check << "" << 0;
        QTest::newRow("digits and a letter pasted") << "12a" << true << ""
                                                    << "Start" << check << "" << 0;
        QTest::newRow("minus pasted") << "-5" << true << ""
                                      << "Enter"
                                      << "" << noInteger << 0;
        QTest::newRow("letters typed") << "ten" << false << ""
                                       << "Start" << check << "" << 0;
        QTest::newRow("letters among digits typed") << "a1b2" << false << "12"
                                                    << "Start"
                                                    << ""
                                                    << "" << 12;
        QTest::newRow("full-width digits") << "１２" << false << ""
                                           << "Start" << check << "" << 0;
        QTest::newRow("0, Start") << "0" << false << "0"
                                  << "Start" << check << "" << 0;
        QTest::newRow("0, Enter") << "0" << false << "0"
                                  << "Enter" << check << "" << 0;
        QTest::newRow("000, Start") << "000" << false << "000"
                                    << "Start" << check << "" << 0;
        QTest::newRow("000, Enter") << "000" << false << "000"
                                    << "Enter" << check << "" << 0;
        QTest::newRow("999, Start") << "999" << false << "999"
                                    << "Start"
                                    << ""
                                    << "" << 999;
        QTest::newRow("999, Enter") << "999" << false << "999"
                                    << "Enter"
                                    << ""
                                    << "" << 999;
        QTest::newRow("15, Shift+Enter") << "15" << false << "15"
                                         << "Shift+Enter"
                                         << ""
                                         << "" << 15;
        QTest::newRow("15, Ctrl+Enter") << "15" << false << "15"
                                        << "Ctrl+Enter"
                                        << ""
                                        << "" << 15;
        QTest::newRow("007 pasted") << "007" << true << "007"
                                    << "Start"
                                    << ""
                                    << "" << 7;
        QTest::newRow("1234 typed") << "1234" << false << "123"
                                    << "Start"
                                    << ""
                                    << "" << 123;
        QTest::newRow("1234 pasted") << "1234" << true << "123"
                                     << "Enter"
                                     << ""
                                     << "" << 123;
        QTest::newRow("empty, Start") << "" << false << ""
                                      << "Start" << check << "" << 0;
        QTest::newRow("empty, Enter") << "" << false << ""
                                      << "Enter"
                                      << "" << noInteger << 0;
    }
    void countBox()
    {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, inBox);
        QFETCH(QString, press);
        QFETCH(QString, message);
        QFETCH(QString, error);
        QFETCH(int, questions);
        WindowTestKit kit;
        // Hard first: a refused count leaves its 45 in place.
        QTest::mouseClick(Form3->RadioButton3, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(chooseCustom());
        enter(Form3->Edit1, input, paste);
        QCOMPARE(Form3->Edit1->text(), inBox);
        sorvel::disable(Form1); // to see whether the quiz window is enabled
        if (press == "Start") {
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        } else {
            const Qt::KeyboardModifiers modifiers = press == "Shift+Enter"  ? Qt::ShiftModifier
                                                    : press == "Ctrl+Enter" ? Qt::ControlModifier
                                                                            : Qt::NoModifier;
            QTest::keyClick(Form3->Edit1, Qt::Key_Return, modifiers);
        }
        QVERIFY(WindowTestKit::settle());
        QCOMPARE(kit.services.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(kit.services.errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(Form1->isEnabled(), questions > 0 && press != "Start");
        sorvel::enable(Form1);

        if (questions > 0) {
            QCOMPARE(sorvel::quizState().QuestionTarget, double(questions));
            QVERIFY(playsOn(1, questions));
            return;
        }
        // Refused: the start window stands as it was, and a preset still
        // starts a quiz.
        QCOMPARE(sorvel::quizState().QuestionTarget, 45.0);
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QVERIFY(Form3->isEnabled() && Form3->RadioButton5->isChecked());
        QCOMPARE(Form3->Edit1->text(), inBox);
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        QVERIFY(playsOn(1, 10));
    }

    // The answer box takes four characters of any kind. Anything but the
    // reading in capitals or in small letters is a mistake, blanks included;
    // an empty box judges nothing.
    void answerBox_data()
    {
        QTest::addColumn<QString>("input"); // "{}" stands for the reading
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("inBox");
        QTest::addColumn<QString>("verdict");

        QTest::newRow("the reading") << "{}" << false << "{}"
                                     << "Correct";
        QTest::newRow("blanks") << "  " << false << "  "
                                << "Mistake";
        QTest::newRow("a blank first") << " {}" << false << " {}"
                                       << "Mistake";
        QTest::newRow("a fifth character") << "shixx" << false << "shix"
                                           << "Mistake";
        QTest::newRow("six pasted") << "abcdef" << true << "abcd"
                                    << "Mistake";
        QTest::newRow("katakana") << "カ" << false << "カ"
                                  << "Mistake";
        QTest::newRow("Cyrillic look-alike") << "КА" << false << "КА"
                                             << "Mistake";
        QTest::newRow("full-width") << "ＫＡ" << true << "ＫＡ"
                                    << "Mistake";
        QTest::newRow("emoji") << "😀" << false << "😀"
                               << "Mistake";
        QTest::newRow("emoji at the limit") << "abc😀" << false << "abc"
                                            << "Mistake";
        QTest::newRow("emoji at the limit pasted") << "abc😀" << true << ""
                                                   << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("a tag") << "<u>" << false << "<u>"
                               << "Mistake";
        QTest::newRow("an entity") << "&lt;" << false << "&lt;"
                                   << "Mistake";
        QTest::newRow("a rule") << "<hr>" << false << "<hr>"
                                << "Mistake";
    }
    void answerBox()
    {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, inBox);
        QFETCH(QString, verdict);
        WindowTestKit kit;
        QVERIFY(WindowTestKit::startPreset(Form3->RadioButton1));
        input.replace("{}", WindowTestKit::reading());
        inBox.replace("{}", WindowTestKit::reading());

        enter(Form1->Edit1, input, paste);
        QCOMPARE(Form1->Edit1->text(), inBox);
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Label1->text(), verdict);
        if (verdict.isEmpty()) {
            // Nothing judged: no echo, no count, Next still off.
            QVERIFY(Form1->Label4->text().isEmpty());
            QCOMPARE(sorvel::quizState().AskedCount, 0.0);
            QVERIFY(!Form1->Button2->isEnabled());
            QVERIFY(playsOn(1, 10));
            return;
        }
        QCOMPARE(Form1->Label4->text(), "You entered: " + inBox);
        QVERIFY(showsAsTyped(Form1->Label4));
        QCOMPARE(Form1->Label5->text(), QString("1/10"));
        QCOMPARE(sorvel::quizState().MistakeCount, verdict == "Mistake" ? 1 : 0);
        QTest::keyClick(Form1->Button2, Qt::Key_Return);
        QVERIFY(WindowTestKit::settle());
        QVERIFY(playsOn(2, 10));
        QVERIFY(kit.services.messages.isEmpty() && kit.services.errors.isEmpty());
    }
    // A handler's failure reaches the error box with its message, and a
    // full stop added where the last character sorts after "." (not after
    // ".", "!", a comma or a blank). Exceptions of no standard type show
    // "Unexpected error.".
    void errorBox_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter") << true << "'' is not a valid integer value"
                                  << "'' is not a valid integer value.";
        QTest::newRow("a full stop") << true << "Strange error occured."
                                     << "Strange error occured.";
        QTest::newRow("an exclamation mark") << true << "Stop!"
                                             << "Stop!";
        QTest::newRow("a comma") << true << "one, two,"
                                 << "one, two,";
        QTest::newRow("a blank") << true << "gone "
                                 << "gone ";
        QTest::newRow("a slash") << true << "and/"
                                 << "and/.";
        QTest::newRow("a digit") << true << "row 67"
                                 << "row 67.";
        QTest::newRow("Cyrillic") << true << "ошибка"
                                  << "ошибка.";
        QTest::newRow("empty") << true << ""
                               << "";
        QTest::newRow("no standard type") << false << ""
                                          << "Unexpected error.";
    }
    void errorBox()
    {
        QFETCH(bool, standard);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        WindowTestKit kit;
        Form3->guarded([&] {
            if (standard) {
                throw std::runtime_error(failure.toStdString());
            }
            throw 42;
        });
        QCOMPARE(kit.services.errors, QStringList{shown});
        QVERIFY(kit.services.messages.isEmpty());
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
