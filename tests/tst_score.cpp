/*
 * Checks the arithmetic and the text behind the score: the whole percentage from scorePercent, its
 * display by percentText, and plain numbers by floatText. Tables give readable cases, and one test
 * compares scorePercent with integer arithmetic over the full range of targets.
 */
#include "numbertext.h"

#include <QTest>

class TestScore : public QObject
{
    Q_OBJECT
private slots:
    // Ties go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38.
    void score_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("correct");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 -> 7") << 10.0 << 7.0 << "70%";
        QTest::newRow("25 -> 3") << 25.0 << 3.0 << "12%";
        QTest::newRow("45 -> 1") << 45.0 << 1.0 << "2%";
        QTest::newRow("45 -> 44") << 45.0 << 44.0 << "98%";
        QTest::newRow("66 -> 33") << 66.0 << 33.0 << "50%";
        QTest::newRow("66 -> 65") << 66.0 << 65.0 << "98%";
        QTest::newRow("8 -> 1, tie down to even") << 8.0 << 1.0 << "12%";
        QTest::newRow("8 -> 3, tie up to even") << 8.0 << 3.0 << "38%";
        QTest::newRow("8 -> 5") << 8.0 << 5.0 << "62%";
        QTest::newRow("8 -> 7") << 8.0 << 7.0 << "88%";
        QTest::newRow("40 -> 1") << 40.0 << 1.0 << "2%";
        QTest::newRow("200 -> 1, half to 0") << 200.0 << 1.0 << "0%";
        // 500 / 999 is about 0.5005, so this is no tie and rounds up, unlike the exact 0.5 above.
        QTest::newRow("999 -> 5, just above half") << 999.0 << 5.0 << "1%";
        QTest::newRow("none right") << 10.0 << 0.0 << "0%";
        QTest::newRow("all right") << 45.0 << 45.0 << "100%";
    }
    void score()
    {
        QFETCH(double, target);
        QFETCH(double, correct);
        QFETCH(QString, shown);
        // The arguments run correct, then target, the reverse of the table's columns.
        QCOMPARE(QString::fromStdString(quiz::percentText(quiz::scorePercent(correct, target))),
                 shown);
    }

    // A zero target raises FloatError, with a different message when the numerator is zero too.
    void zeroTarget_data()
    {
        QTest::addColumn<double>("correct");
        QTest::addColumn<QString>("message");
        QTest::newRow("some right") << 1.0 << "Floating point division by zero";
        QTest::newRow("0 / 0") << 0.0 << "Invalid floating point operation";
    }
    void zeroTarget()
    {
        QFETCH(double, correct);
        QFETCH(QString, message);
        try {
            quiz::scorePercent(correct, 0.0);
            // Reached only if the call returned normally.
            QFAIL("no error raised");
        } catch (const quiz::FloatError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    // Every target the count box allows, every count up to it: the same as the
    // exact fraction rounded half to even in integers.
    void exactForEveryCustomTarget()
    {
        for (int target = 1; target <= 999; ++target) {
            for (int correct = 0; correct <= target; ++correct) {
                const int num = correct * 100;
                int q = num / target;
                // Comparing twice the remainder with the target finds a tie without fractions: for
                // 3 of 8, 300 / 8 is 37 rest 4, and 8 equals 8, so the odd 37 becomes 38.
                const int twiceRest = 2 * (num % target);
                if (twiceRest > target || (twiceRest == target && q % 2 == 1)) {
                    ++q;
                }
                // A plain comparison keeps about half a million pairs quick, and a failure names
                // its pair.
                if (quiz::scorePercent(correct, target) != q) {
                    QFAIL(qPrintable(QString("%1/%2").arg(correct).arg(target)));
                }
            }
        }
    }

    // Whole values are written without a decimal point, though they are held as doubles.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("seventy") << 70.0 << "70";
        QTest::newRow("largest custom") << 999.0 << "999";
        QTest::newRow("fraction") << 0.5 << "0.5";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(quiz::floatText(value)), text);
    }
};

QTEST_APPLESS_MAIN(TestScore)
#include "tst_score.moc"
