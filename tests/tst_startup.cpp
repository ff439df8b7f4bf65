#include "windowtestkit.h"

#include "artwork.h"
#include "fonts.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <atomic>
#include <chrono>
#include <future>
#include <map>

// Start-up as the program runs it: the start window is made and shown, and
// the other four windows are made once its first frame is out, one at each
// turn of the event loop. The player must not notice, but for the sooner
// answers: the windows come in the same order, the quiz window holds a drawn
// question, and every handler finds all five windows there.
class TestStartUp : public QObject
{
    Q_OBJECT

    // Watches the whole program: which windows exist at the start window's
    // first paint and at each key or click delivered, and plays the player's
    // clicks into the window system's queue as the start window is shown.
    class Watch final : public QObject
    {
    public:
        std::function<void()> atShow;
        QStringList madeAtFirstPaint;
        QList<QStringList> madeAtInput;

        static QStringList made()
        {
            QStringList names;
            for (const sorvel::Form *w :
                 {static_cast<sorvel::Form *>(Form3), static_cast<sorvel::Form *>(Form1),
                  static_cast<sorvel::Form *>(Form2), static_cast<sorvel::Form *>(Form4),
                  static_cast<sorvel::Form *>(Form5)}) {
                if (w) {
                    names << w->objectName();
                }
            }
            return names;
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (Form3 && watched == Form3 && event->type() == QEvent::Show && atShow) {
                std::exchange(atShow, {})();
            }
            if (Form3 && watched == Form3 && event->type() == QEvent::Paint &&
                madeAtFirstPaint.isEmpty()) {
                madeAtFirstPaint = made();
            }
            if (watched->isWidgetType() &&
                (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
                madeAtInput << made();
            }
            return false;
        }
    };

    // A click as the window system delivers it, queued behind what it has
    // already queued.
    static void queueClick(QWidget *target)
    {
        QWindow *window = target->window()->windowHandle();
        const QPointF local = target->mapTo(target->window(), target->rect().center());
        const QPointF global = window->mapToGlobal(local);
        for (const auto &[type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, local, global, buttons, Qt::LeftButton, type);
        }
    }

    // Runs the event loop until the help window is made, checking that no
    // turn makes more than one window; false if one did, or if the windows
    // did not all come within the patience.
    [[nodiscard]] static bool madeOneAtATurn(int patienceMs = 5000)
    {
        QStringList made = Watch::made();
        const QDeadlineTimer deadline(patienceMs);
        while (!Form5 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            HELPER_VERIFY(Watch::made().size() - made.size() <= 1);
            made = Watch::made();
        }
        HELPER_COMPARE(made, (QStringList{"Form3", "Form1", "Form2", "Form4", "Form5"}));
        return true;
    }

    // Hears every font and fitted line asked for while it lives.
    struct FontRequests
    {
        QSet<QString> heard;
        FontRequests()
        {
            sorvel::watchFontRequests([this](const QString &request) { heard << request; });
        }
        ~FontRequests() { sorvel::watchFontRequests({}); }
        FontRequests(const FontRequests &) = delete;
        FontRequests &operator=(const FontRequests &) = delete;
    };

    // Each window start-up makes after the start window: the steps that
    // ready what its making needs, and its making.
    struct Kind
    {
        std::function<std::vector<sorvel::ReadyStep>()> readySteps;
        std::function<std::unique_ptr<sorvel::Form>(WindowTestKit &)> make;
    };
    const std::map<QString, Kind> kinds = {
        {"quiz",
         {[] { return TForm1::needs().steps(); },
          [](WindowTestKit &kit) { return std::make_unique<TForm1>(kit.services, kit.random); }}},
        {"about",
         {[] { return TForm2::needs().steps(); },
          [](WindowTestKit &kit) { return std::make_unique<TForm2>(kit.services); }}},
        {"results",
         {[] { return TForm4::needs().steps(); },
          [](WindowTestKit &kit) { return std::make_unique<TForm4>(kit.services); }}},
        {"help",
         {[] { return std::vector<sorvel::ReadyStep>(); },
          [](WindowTestKit &kit) { return std::make_unique<TForm5>(kit.services); }}},
    };

    // Presses a menu item of the window as a screen reader does, through the
    // item's accessible action; false when no item has that name.
    static bool pressMenuItem(QWidget *window, const QString &name)
    {
        const std::function<bool(QAccessibleInterface *)> press = [&](QAccessibleInterface *at) {
            if (at->role() == QAccessible::MenuItem && at->text(QAccessible::Name) == name) {
                at->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return true;
            }
            for (int i = 0; i < at->childCount(); ++i) {
                if (press(at->child(i))) {
                    return true;
                }
            }
            return false;
        };
        return press(QAccessible::queryAccessibleInterface(
            static_cast<QMainWindow *>(window)->menuWidget()));
    }

private slots:
    void init() { sorvel::quizState() = {}; }

    void firstFrameFirst()
    {
        Watch watch;
        qApp->installEventFilter(&watch);
        // A quick player: Easy, then Start, clicked as the start window
        // appears, before the window system has even shown it.
        watch.atShow = [] {
            queueClick(Form3->RadioButton1);
            queueClick(Form3->Button1);
        };
        RecordingServices services;
        quiz::MersenneRandom random(1);
        const assets::PicturePrefetch prefetch;
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);

        // The first frame went out before the other windows were made; the
        // start window now takes input, the others still to come, and the
        // player's clicks still wait.
        QCOMPARE(watch.madeAtFirstPaint, QStringList{"Form3"});
        QCOMPARE(Watch::made(), QStringList{"Form3"});
        QVERIFY(watch.madeAtInput.isEmpty());
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QCOMPARE(WindowTestKit::disabledWindows(), QStringList{});
        const QPoint startPlace = Form3->where().place().pixels();
        QVERIFY(Form3->screen()->availableGeometry().contains(Form3->frameGeometry()));

        // The clicks come before any other window is made; Start's handler
        // has them made first, and the quiz starts where the start window
        // stood, on screen although the quiz window is the larger.
        QWindowSystemInterface::flushWindowSystemEvents();
        QVERIFY(!watch.madeAtInput.isEmpty());
        QCOMPARE(watch.madeAtInput.first(), QStringList{"Form3"});
        const QStringList all{"Form3", "Form1", "Form2", "Form4", "Form5"};
        QCOMPARE(Watch::made(), all);
        QTRY_COMPARE(WindowTestKit::visibleWindows(), QStringList{"Form1"});
        const quiz::QuizState &state = sorvel::quizState();
        QCOMPARE(state.QuestionTarget, 10.0);
        QVERIFY(state.CurrentIndex >= 1 && state.CurrentIndex <= 66);
        QVERIFY(!Form1->Image1->pixmap().isNull());
        QVERIFY(Form1->Edit1->isEnabled());
        QVERIFY(Form1->Button1->isEnabled());
        QVERIFY(!Form1->Button2->isEnabled());
        QCOMPARE(state.CorrectCount, 0.0);
        QCOMPARE(state.MistakeCount, 0);
        // Give or take the frame, which the start window could not know
        // before its first showing.
        const QMargins frame = Form3->where().frame().value_or(sorvel::ScreenFrame()).pixels();
        const QPoint off = Form1->where().place().pixels() - startPlace;
        QVERIFY2(qAbs(off.x()) <= frame.left() + frame.right() &&
                     qAbs(off.y()) <= frame.top() + frame.bottom(),
                 qPrintable(QStringLiteral("%1, %2 off").arg(off.x()).arg(off.y())));
        QVERIFY(Form1->screen()->availableGeometry().contains(Form1->frameGeometry()));
        qApp->removeEventFilter(&watch);
    }

    // A key the start window answers itself is answered before the other
    // windows are made; they come as the event loop turns, in order, and
    // the hidden quiz window holds a drawn question.
    void keyAnsweredBeforeTheOtherWindows()
    {
        RecordingServices services;
        quiz::MersenneRandom random(1);
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);
        QCOMPARE(Form3->focusWidget(), Form3->Button1);
        QTest::keyClick(Form3->Button1, Qt::Key_Tab);
        QCOMPARE(Form3->focusWidget(), Form3->RadioButton1);
        QCOMPARE(Watch::made(), QStringList{"Form3"});

        // One window at a turn, so that a key waits for one at most.
        QVERIFY(madeOneAtATurn());
        const quiz::QuizState &state = sorvel::quizState();
        QVERIFY(state.CurrentIndex >= 1 && state.CurrentIndex <= 66);
        QVERIFY(!Form1->Image1->pixmap().isNull());
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
    }

    // The other windows are made as the second thread says it has decoded
    // their pictures, for the screen's ratio: while it is kept from running,
    // the event loop goes on without them. The thread runs only on
    // processor time nothing else wants, so start-up waits for it only so
    // long: held past that, as on a machine busy to the last processor, the
    // windows come all the same, one at a turn, decoding their pictures
    // themselves.
    void windowsWaitForTheSecondThread_data()
    {
        QTest::addColumn<bool>("heldThroughout");
        QTest::newRow("decoded within the wait") << false;
        QTest::newRow("held past the wait") << true;
    }
    void windowsWaitForTheSecondThread()
    {
        QFETCH(bool, heldThroughout);
        RecordingServices services;
        quiz::MersenneRandom random(1);
        std::promise<void> go;
        std::atomic<bool> stuck = false;
        assets::PicturePrefetch prefetch([&stuck, goes = go.get_future().share()] {
            stuck = true;
            goes.wait_for(std::chrono::seconds(20));
            stuck = false;
        });
        prefetch.useScreens(qApp->devicePixelRatio());
        QTRY_VERIFY_WITH_TIMEOUT(stuck, 60000); // an idle-priority thread, on a busy machine
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);
        if (heldThroughout) {
            QVERIFY(madeOneAtATurn());
            QVERIFY(stuck);
        } else {
            // However long this machine keeps the test from running.
            windows->setPictureWait(std::chrono::hours(1));
            QTest::qWait(50);
            QCOMPARE(Watch::made(), QStringList{"Form3"});
        }
        go.set_value();
        QVERIFY(madeOneAtATurn(20000));
        const qreal sharp = qApp->devicePixelRatio() > 1 ? 2.0 : 1.0;
        for (const QLabel *picture : {Form3->Image1, Form1->Image2, Form2->Image1, Form2->Image2,
                                      Form4->Image1, Form5->Image1}) {
            QCOMPARE(picture->pixmap().devicePixelRatio(), sharp);
        }
    }

    // Start-up readies each window's fonts and longest lines in steps of
    // their own before making it; a handler that comes first has the
    // windows made at once, without them. Either way the windows come out
    // the same: every label in the same font, place and size. Each way
    // starts without the fitted lines the other kept.
    void readiedWindowsMadeAlike()
    {
        const auto labels = [] {
            QStringList found;
            for (const QWidget *w :
                 {static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2),
                  static_cast<QWidget *>(Form4), static_cast<QWidget *>(Form5)}) {
                for (const QLabel *label : w->findChildren<QLabel *>()) {
                    const QRect r = label->geometry();
                    found << QStringLiteral("%1 %2 %3: %4 %5,%6 %7x%8")
                                 .arg(w->objectName(), label->objectName(), label->text(),
                                      label->font().toString())
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height());
                }
            }
            return found;
        };
        RecordingServices services;
        QStringList atOnce;
        {
            sorvel::forgetFittedFonts();
            quiz::MersenneRandom random(1);
            const std::unique_ptr<sorvel::Windows> windows =
                sorvel::Windows::startUp(random, &services);
            QVERIFY(!Form1);
            windows->finishMaking();
            atOnce = labels();
        }
        sorvel::quizState() = {};
        sorvel::forgetFittedFonts();
        quiz::MersenneRandom random(1);
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);
        QTRY_VERIFY_WITH_TIMEOUT(Form5, 5000);
        QCOMPARE(labels(), atOnce);
        QVERIFY(atOnce.size() >= 15);
    }

    // A window's steps ready every font and fitted line its making asks
    // for, but what the start window has asked for already: its making
    // then loads none itself.
    void readyStepsNameWhatTheMakingAsks_data()
    {
        QTest::addColumn<QString>("kind");
        for (const auto &[name, kind] : kinds) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void readyStepsNameWhatTheMakingAsks()
    {
        QFETCH(QString, kind);
        const Kind &window = kinds.at(kind);
        // Every window there, for the one made again to find.
        WindowTestKit kit;
        QSet<QString> byStart, readied, asked;
        {
            const FontRequests requests;
            const TForm3 start(kit.services);
            byStart = requests.heard;
        }
        {
            const FontRequests requests;
            for (const sorvel::ReadyStep &step : window.readySteps()) {
                step.run();
            }
            readied = requests.heard;
        }
        {
            const FontRequests requests;
            window.make(kit);
            asked = requests.heard;
        }
        QVERIFY(!asked.isEmpty());
        const QSet<QString> notReadied = asked - readied - byStart;
        QVERIFY2(notReadied.isEmpty(), qPrintable(notReadied.values().join(QLatin1Char('\n'))));
    }

    // A window whose making fails to draw shows the error box, which runs
    // an event loop of its own. A handler that has the windows made at once
    // runs into it here, and in that loop the pace fires, and a screen
    // reader's press still runs a handler: none makes a second window of
    // the kind, the press is refused, as the window it may reach is not
    // there yet, and the rest are made after the box.
    void failedMakingMadeOnce_data()
    {
        QTest::addColumn<bool>("pressInBox");
        QTest::newRow("pace in the box") << false;
        QTest::newRow("screen reader's press in the box") << true;
    }
    void failedMakingMadeOnce()
    {
        QFETCH(bool, pressInBox);
        struct BoxServices final : RecordingServices
        {
            std::function<void()> inBox;
            void error(const QString &text) override
            {
                if (inBox) {
                    QTimer::singleShot(0, std::exchange(inBox, {}));
                }
                RecordingServices::error(text);
            }
        } services;
        services.realBoxes = true;
        bool pressed = false;
        if (pressInBox) {
            services.inBox = [&] { pressed = pressMenuItem(Form3, "Help!"); };
        }
        KitRandom random(1);
        random.failing = true;
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);
        QCOMPARE(Watch::made(), QStringList{"Form3"});
        Form3->About1->trigger();
        QCOMPARE(pressed, pressInBox);
        QCOMPARE(Watch::made(), (QStringList{"Form3", "Form1", "Form2", "Form4", "Form5"}));
        QCOMPARE(WindowTestKit::visibleWindows(), (QStringList{"Form3", "Form2"}));
        // One quiz window made, one first question that failed to draw.
        QCOMPARE(services.errors, QStringList{"Resource XA not found."});
    }

    // A screen reader's presses do not wait in the event loop as the
    // player's keys and clicks do: they find the start window taking no
    // input, and saying so, until its first frame is out. Then it takes
    // input as usual, and a press has the other windows made first.
    void screenReaderPressesWait()
    {
        Watch watch;
        qApp->installEventFilter(&watch);
        bool disabledToReader = false, startPressed = true, itemsFound = false;
        QImage lookWhileHeld;
        watch.atShow = [&] {
            lookWhileHeld = Form3->grab().toImage();
            QAccessibleInterface *start = QAccessible::queryAccessibleInterface(Form3->Button1);
            disabledToReader = start->state().disabled;
            start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            startPressed = Form3->Button1->isDown();
            itemsFound = pressMenuItem(Form3, "About") && pressMenuItem(Form3, "Help!") &&
                         pressMenuItem(Form3, "Exit");
        };
        RecordingServices services;
        quiz::MersenneRandom random(1);
        const std::unique_ptr<sorvel::Windows> windows =
            sorvel::Windows::startUp(random, &services);
        qApp->removeEventFilter(&watch);

        QVERIFY(disabledToReader);
        QVERIFY(!startPressed);
        QVERIFY(itemsFound);
        QVERIFY(services.questions.isEmpty() && services.errors.isEmpty());
        QCOMPARE(WindowTestKit::visibleWindows(), QStringList{"Form3"});
        QCOMPARE(WindowTestKit::disabledWindows(), QStringList{});
        QCOMPARE(Form3->focusWidget(), Form3->Button1);
        QVERIFY(Form3->About1->isEnabled() && Form3->Help2->isEnabled());
        QVERIFY(!Form3->New1->isEnabled());

        // It looked as it does now, but for the focus, which it had not yet.
        Form3->Button1->clearFocus();
        QCOMPARE(Form3->grab().toImage(), lookWhileHeld);
        Form3->Button1->setFocus();

        QCOMPARE(Watch::made(), QStringList{"Form3"});
        QVERIFY(pressMenuItem(Form3, "About"));
        QCOMPARE(WindowTestKit::visibleWindows(), (QStringList{"Form3", "Form2"}));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
