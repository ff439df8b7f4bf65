#include "windowtestkit.h"

namespace {

// A rectangle given by its inclusive end values, as the artwork's boxes are.
QRect box(int left, int right, int top, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every visible control of the window other than its pictures, in client
// coordinates.
QList<QWidget *> controls(forms::Form *form)
{
    QList<QWidget *> found;
    for (QWidget *w : form->client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *label = qobject_cast<QLabel *>(w);
        if (w->isVisibleTo(form) && !(label && !label->pixmap().isNull())) {
            found << w;
        }
    }
    return found;
}

QString where(QWidget *w)
{
    const QRect r = w->geometry();
    return QString("%1 '%2' at %3,%4 %5x%6")
        .arg(w->objectName(),
             qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text() : QString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

// The controls stand on the panels that the windows' pictures paint for them.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void startWindowOnItsPanel()
    {
        WindowTestKit kit;
        const QRect panel = box(98, 417, 83, 237);
        QVERIFY(controls(Form3).size() >= 13);
        for (QWidget *w : controls(Form3)) {
            QVERIFY2(panel.contains(w->geometry()), qPrintable(where(w)));
        }
    }

    // The glyph square on the left panel, everything else on the right one,
    // with the widest texts the lines can hold.
    void quizWindowOnItsPanels()
    {
        WindowTestKit kit;
        QCOMPARE(Form1->Image1->pos(), QPoint(52, 123));
        const QRect glyph(Form1->Image1->pos(), QSize(180, 180));
        QVERIFY(box(10, 265, 110, 308).contains(glyph));

        Form1->setEchoLine("You entered: WWWW");
        Form1->setCorrectLine("Correct answer was: TSU");
        Form1->setVerdictLine("Mistake");
        Form1->setProgressLine("999/999");
        const QRect right = box(278, 516, 83, 309);
        for (QWidget *w : controls(Form1)) {
            if (w == Form1->Image1) {
                continue;
            }
            QVERIFY2(right.contains(w->geometry()), qPrintable(where(w)));
        }
    }

    // Each value starts right of its painted caption and stays on the panel.
    void resultsBesideTheirCaptions_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("captionEnds");
        QTest::newRow("name") << "Label1" << 127;
        QTest::newRow("questions") << "Label4" << 167;
        QTest::newRow("correct") << "Label7" << 174;
        QTest::newRow("mistakes") << "Label8" << 168;
        QTest::newRow("percentage") << "Label10" << 145;
    }
    void resultsBesideTheirCaptions()
    {
        QFETCH(QString, label);
        QFETCH(int, captionEnds);
        WindowTestKit kit;
        auto *line = Form4->findChild<QLabel *>(label);
        QVERIFY(line);
        QVERIFY(line->x() > captionEnds);
        forms::setCaption(line, label == "Label1" ? "Aiko" : "100%");
        QVERIFY2(box(58, 270, 52, 196).contains(line->geometry()), qPrintable(where(line)));
        // The Close button stands on the percentage line, right of its value.
        QVERIFY(box(58, 270, 52, 196).contains(Form4->Button1->geometry()));
    }

    void pictureSizes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("start") << "Form3" << QSize(523, 257);
        QTest::newRow("quiz") << "Form1" << QSize(528, 318);
        QTest::newRow("results") << "Form4" << QSize(512, 222);
        QTest::newRow("help") << "Form5" << QSize(849, 605);
        QTest::newRow("about") << "Form2" << QSize(224, 194);
    }
    void pictureSizes()
    {
        QFETCH(QString, window);
        QFETCH(QSize, picture);
        WindowTestKit kit;
        forms::Form *form = WindowTestKit::window(window);
        QVERIFY(form);
        const auto *background = form->client()->findChildren<QLabel *>().first();
        QCOMPARE(background->pixmap().deviceIndependentSize().toSize(), picture);
        QCOMPARE(background->geometry(), QRect(QPoint(0, 0), picture));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
