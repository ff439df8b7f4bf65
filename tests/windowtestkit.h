#pragma once

// Shared by the window tests: the five real windows on the offscreen
// platform, with the message boxes, the browser and the program's end
// replaced by one recorder a test can read and answer, and a random source
// that can be made to fail.

#include "aboutwindow.h"
#include "desktopservices.h"
#include "handover.h"
#include "helpwindow.h"
#include "program.h"
#include "quizwindow.h"
#include "random.h"
#include "resultswindow.h"
#include "services.h"
#include "startwindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <stdexcept>

// QVERIFY and QCOMPARE end only the function they stand in. A helper checks
// with these instead and returns false, and the test calls the helper inside
// QVERIFY, so that a failed check ends the test there.
#define HELPER_VERIFY(statement)                                                                   \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))     \
            return false;                                                                          \
    } while (false)
#define HELPER_COMPARE(actual, expected)                                                           \
    do {                                                                                           \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))            \
            return false;                                                                          \
    } while (false)

// Tells Qt, as the window system does, which of the program's windows has
// the keyboard focus now (nullptr: none of them). Qt 6.7 renamed the call.
inline void setSystemFocusWindow(QWindow *window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged<QWindowSystemInterface::SynchronousDelivery>(
        window);
#else
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        window);
#endif
}

// How long a test waits for a message box before it gives up.
constexpr int BoxPatienceMs = 10000;

class RecordingServices : public sorvel::Services
{
public:
    // Answers for the coming confirmations, in order; an empty queue fails
    // the test, since an unexpected question is a fault in itself.
    std::deque<bool> answers;
    // Where set, answers every confirmation in place of the queue.
    std::function<bool(const QString &)> answerWith;
    QStringList questions, messages, errors;
    QList<QUrl> openedUrls;
    int terminations = 0;
    // Where set, the program's end is the real one: it stops the
    // application's event loop.
    bool realTermination = false;
    // Where set, every box is the real one, with its own event loop, and is
    // answered as soon as it is up (OK, or the confirmation's answer);
    // behindBoxes has the program's windows on screen behind each.
    bool realBoxes = false;
    QList<QStringList> behindBoxes;

    bool confirm(const QString &question) override
    {
        questions << question;
        if (answerWith) {
            return answerWith(question);
        }
        if (answers.empty()) {
            QTest::qFail(qPrintable("unexpected confirmation: " + question), __FILE__, __LINE__);
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        if (realBoxes) {
            answerRealBox(answer ? QMessageBox::Yes : QMessageBox::No);
            return sorvel::DesktopServices().confirm(question);
        }
        return answer;
    }
    void message(const QString &text) override
    {
        messages << text;
        if (realBoxes) {
            answerRealBox(QMessageBox::Ok);
            sorvel::DesktopServices().message(text);
        }
    }
    void error(const QString &text) override
    {
        errors << text;
        if (realBoxes) {
            answerRealBox(QMessageBox::Ok);
            sorvel::DesktopServices().error(text);
        }
    }
    void openUrl(const QUrl &url) override { openedUrls << url; }
    void terminate() override
    {
        ++terminations;
        if (realTermination) {
            sorvel::DesktopServices().terminate();
        }
    }

private:
    // Once the box about to open is up, notes the windows behind it and
    // presses the button. A box that does not come within the patience fails
    // the test, and nothing is left polling for it.
    void answerRealBox(QMessageBox::StandardButton button,
                       QDeadlineTimer patience = QDeadlineTimer(BoxPatienceMs))
    {
        QTimer::singleShot(0, [this, button, patience] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box && patience.hasExpired()) {
                QTest::qFail("no message box came within the patience", __FILE__, __LINE__);
                return;
            }
            if (!box) {
                answerRealBox(button, patience); // not up yet
                return;
            }
            // A box during start-up stands before some windows are made.
            QStringList behind;
            for (const QWidget *w :
                 std::initializer_list<const QWidget *>{Form3, Form1, Form2, Form4, Form5}) {
                if (w && w->isVisible()) {
                    behind << w->objectName();
                }
            }
            behindBoxes << behind;
            box->button(button)->click();
        });
    }
};

// The draw's numbers, from a fixed seed; while failing is set, the draw
// fails as it would for a missing picture.
class KitRandom final : public quiz::RandomSource
{
public:
    explicit KitRandom(std::uint32_t seed) : numbers_(seed) {}
    bool failing = false;
    int uniform(int maxInclusive) override
    {
        if (failing) {
            throw std::runtime_error("Resource XA not found");
        }
        return numbers_.uniform(maxInclusive);
    }

private:
    quiz::MersenneRandom numbers_;
};

class WindowTestKit
{
public:
    RecordingServices services;
    KitRandom random;

    explicit WindowTestKit(std::uint32_t seed = 1) : random(seed)
    {
        sorvel::quizState() = {};
        windows_ = sorvel::Windows::startUp(random, &services);
        windows_->finishMaking();
        // Somewhere every window fits on the laptop-sized screen, so that
        // positions relative to each other are never pulled in at an edge.
        Form3->move(40, 80);
        // A failure here is recorded; the test goes on, but fails.
        [[maybe_unused]] const bool active = settle(Form3);
    }

    // Lets the window system deliver activation and focus; false when the
    // window given never became active.
    [[nodiscard]] static bool settle(QWidget *active = nullptr)
    {
        if (active && active->isVisible()) {
            HELPER_VERIFY(QTest::qWaitForWindowActive(active));
        }
        QCoreApplication::processEvents();
        return true;
    }

    // The windows on screen, by object name, e.g. {"Form1"}.
    // The five windows, those made so far during start-up.
    static QList<sorvel::Form *> programWindows()
    {
        QList<sorvel::Form *> made;
        for (sorvel::Form *w :
             {static_cast<sorvel::Form *>(Form3), static_cast<sorvel::Form *>(Form1),
              static_cast<sorvel::Form *>(Form2), static_cast<sorvel::Form *>(Form4),
              static_cast<sorvel::Form *>(Form5)}) {
            if (w) {
                made << w;
            }
        }
        return made;
    }

    // One of the five windows by object name ("Form1" …), or nullptr.
    static sorvel::Form *window(const QString &name)
    {
        for (sorvel::Form *w : programWindows()) {
            if (w->objectName() == name) {
                return w;
            }
        }
        return nullptr;
    }

    static QStringList visibleWindows()
    {
        QStringList names;
        for (sorvel::Form *w : programWindows()) {
            if (w->isVisible()) {
                names << w->objectName();
            }
        }
        return names;
    }
    static QStringList disabledWindows()
    {
        QStringList names;
        for (sorvel::Form *w : programWindows()) {
            if (!w->isEnabled()) {
                names << w->objectName();
            }
        }
        return names;
    }

    // A close asked for by the window system: the close box, the system
    // menu, Alt+F4.
    static void systemClose(QWidget *w)
    {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            w->windowHandle());
    }

    // Chooses a preset by clicking its radio button, then presses Start.
    [[nodiscard]] static bool startPreset(QRadioButton *radio)
    {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        return settle(Form1);
    }

    // Types an answer in the quiz window and judges it with Enter, then Next.
    [[nodiscard]] static bool answerAndNext(const QString &answer)
    {
        QTest::keyClicks(Form1->Edit1, answer);
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QTest::keyClick(Form1->Button2, Qt::Key_Return);
        return settle();
    }

    static QString reading()
    {
        return QString::fromStdString(quiz::kanaTable().reading(sorvel::quizState().CurrentIndex));
    }

private:
    std::unique_ptr<sorvel::Windows> windows_;
};
