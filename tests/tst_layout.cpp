#include "windowtestkit.h"

#include <QMenuBar>
#include <QStyleOptionButton>

namespace {

// A rectangle given by its inclusive end values, as the artwork's boxes are.
QRect box(int left, int right, int top, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every visible control of the window other than its pictures, in client
// coordinates.
QList<QWidget *> controls(sorvel::Form *form)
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

// Where a label's text is painted: from its first glyph's ink to its advance
// or its last glyph's ink, whichever ends later, over the label's height (a
// label fits its text).
QRect textRect(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect ink = metrics.boundingRect(label->text());
    const int right = std::max(metrics.horizontalAdvance(label->text()), ink.right() + 1);
    return QRect(label->x() + ink.left(), label->y(), right - ink.left(), label->height());
}

// What a control covers of what lies beneath it. A radio button without a
// caption and without a background of its own paints only its circle.
QRect covered(QWidget *w)
{
    auto *radio = qobject_cast<QRadioButton *>(w);
    if (radio && !radio->autoFillBackground() && radio->text().isEmpty()) {
        QStyleOptionButton option;
        option.initFrom(radio);
        const QRect circle =
            radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        const QRect focus =
            radio->style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, radio);
        return circle.united(focus).translated(radio->pos());
    }
    return w->geometry();
}

using Texts = QMap<QString, QString>;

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
        sorvel::setCaption(line, label == "Label1" ? "Aiko" : "100%");
        QVERIFY2(box(58, 270, 52, 196).contains(line->geometry()), qPrintable(where(line)));
        // The Close button stands on the percentage line, right of its value.
        QVERIFY(box(58, 270, 52, 196).contains(Form4->Button1->geometry()));
    }

    // In every window, with the longest texts its lines can hold, no label's
    // text runs into another label or under a control that stands above it.
    // The look-alike faces run wider than the originals in places; such a
    // text is narrowed where it stands, never moved.
    void textFits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Texts>("texts"); // by the label's object name

        QTest::newRow("start") << "Form3" << Texts{};
        QTest::newRow("quiz, a mistake") << "Form1"
                                         << Texts{{"Label1", "Mistake"},
                                                  {"Label2", "Correct answer was: TSU"},
                                                  {"Label4", "You entered: WWWW"},
                                                  {"Label5", "999/999"}};
        QTest::newRow("quiz, correct") << "Form1"
                                       << Texts{{"Label1", "Correct"},
                                                {"Label2", "Correct answer was: TSU"},
                                                {"Label4", "You entered: MMMM"},
                                                {"Label5", "999/999"}};
        QTest::newRow("results, a full score") << "Form4"
                                               << Texts{{"Label1", "Aleksandra Kowals"},
                                                        {"Label4", "999"},
                                                        {"Label7", "999"},
                                                        {"Label8", "999"},
                                                        {"Label10", "100%"}};
        QTest::newRow("results, a wide name") << "Form4"
                                              << Texts{{"Label1", QString(17, 'W')},
                                                       {"Label4", "999"},
                                                       {"Label7", "0"},
                                                       {"Label8", "999"},
                                                       {"Label10", "0%"}};
        QTest::newRow("about") << "Form2" << Texts{};
        QTest::newRow("help") << "Form5" << Texts{};
    }
    void textFits()
    {
        QFETCH(QString, window);
        QFETCH(Texts, texts);
        WindowTestKit kit;
        sorvel::Form *form = WindowTestKit::window(window);
        QVERIFY(form);
        for (auto [name, text] : texts.asKeyValueRange()) {
            auto *label = form->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            sorvel::setCaption(label, text);
        }

        // The client's children in stacking order, bottom first.
        const QList<QWidget *> stack =
            form->client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        const auto isText = [](QWidget *w) {
            const auto *label = qobject_cast<QLabel *>(w);
            return label && label->pixmap().isNull() && !label->text().isEmpty();
        };
        int labels = 0;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            if (!isText(stack[i]) || !stack[i]->isVisibleTo(form)) {
                continue;
            }
            ++labels;
            const auto *label = static_cast<QLabel *>(stack[i]);
            // The text starts at the label's top-left corner.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            QCOMPARE(label->contentsRect().topLeft(), QPoint(0, 0));
            const QRect text = textRect(label);
            for (qsizetype j = 0; j < stack.size(); ++j) {
                QWidget *other = stack[j];
                if (j == i || !other->isVisibleTo(form)) {
                    continue;
                }
                QRect blocked;
                if (isText(other)) {
                    blocked = textRect(static_cast<QLabel *>(other));
                } else if (j > i && !qobject_cast<QLabel *>(other)) {
                    blocked = covered(other);
                }
                QVERIFY2(!text.intersects(blocked),
                         qPrintable(QString("'%1' at %2,%3 %4x%5 runs into %6")
                                        .arg(label->text())
                                        .arg(text.x())
                                        .arg(text.y())
                                        .arg(text.width())
                                        .arg(text.height())
                                        .arg(where(other))));
            }
        }
        QCOMPARE(labels > 0, window != "Form5");
    }

    // The menu bar, edit boxes, buttons and radio buttons are the desktop's
    // own, in the style's colours; the window's colour shows only where no
    // picture covers it, and a radio button's own background where it has one.
    void desktopLook_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPoint>("uncovered"); // in the client; (-1, -1): none
        QTest::newRow("start") << "Form3" << QColor(255, 255, 0) << QPoint(-1, -1);
        QTest::newRow("quiz") << "Form1" << QColor(255, 255, 0) << QPoint(-1, -1);
        QTest::newRow("results") << "Form4" << QColor(0, 128, 0) << QPoint(516, 240);
        QTest::newRow("about") << "Form2" << QColor(128, 128, 128) << QPoint(-1, -1);
        QTest::newRow("help") << "Form5" << QColor(128, 128, 128) << QPoint(-1, -1);
    }
    void desktopLook()
    {
        QFETCH(QString, window);
        QFETCH(QColor, colour);
        QFETCH(QPoint, uncovered);
        WindowTestKit kit;
        sorvel::Form *form = WindowTestKit::window(window);
        sorvel::show(form);
        QVERIFY(WindowTestKit::settle(form));

        for (QWidget *w : form->client()->findChildren<QWidget *>()) {
            if (qobject_cast<QLabel *>(w)) {
                continue;
            }
            if (w->objectName() == "RadioButton4") {
                QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 220, 192));
                continue;
            }
            QVERIFY2(w->palette() == QApplication::palette(w), qPrintable(w->objectName()));
        }

        const QImage shown = form->grab().toImage();
        if (uncovered != QPoint(-1, -1)) {
            const QPoint at = form->client()->mapTo(form, uncovered) * shown.devicePixelRatio();
            QCOMPARE(shown.pixelColor(at), colour);
        }
        if (form->menuWidget()) {
            // Pixel for pixel the menu bar of a bare window, with the same items.
            QMenuBar bare;
            bare.setFont(form->menuBar()->font());
            for (QAction *menu : form->menuBar()->actions()) {
                bare.addMenu(menu->text());
            }
            bare.resize(form->menuBar()->size());
            // With a native window, as the shown one has: Qt 6.8's offscreen
            // platform draws a widget without one at the screen's ratio, and
            // one with one at its window's, which it takes for 1.
            bare.winId();
            QCOMPARE(form->menuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     bare.grab().toImage().convertToFormat(QImage::Format_RGB32));
            QVERIFY(form->menuBar()->palette() == QApplication::palette(form->menuBar()));
        }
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
        sorvel::Form *form = WindowTestKit::window(window);
        QVERIFY(form);
        const auto *background = form->client()->findChildren<QLabel *>().first();
        QCOMPARE(background->pixmap().deviceIndependentSize().toSize(), picture);
        QCOMPARE(background->geometry(), QRect(QPoint(0, 0), picture));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
