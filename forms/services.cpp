#include "services.h"

#include "environment.h"
#include "frameofkind.h"
#include "handover.h"
#include "launchfeedback.h"
#include "program.h"
#include "qtinternals.h"
#include "screenpixels.h"
#include "startwindow.h"
#include "windowmanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <exception>

namespace forms {

namespace {

// A message or confirmation box in the middle of the screen's available
// area, frame included. Qt centres a box without a parent by its size less a
// guessed frame, so under a window manager it stands off by about half a
// title bar, and by the guess itself without one.
class CentredBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // Asks the window manager which frame the boxes will get, through a
    // window with a box's hints that is never shown, so that the answer is
    // in before the first box.
    static void askFrame()
    {
        if (frame().known()) {
            return;
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            return; // nobody to ask
        }
        auto *probe = new QWindow;
        probe->setFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        probe->setTitle(ApplicationTitle);
        probe->setMinimumSize(QSize(200, 100));
        probe->setMaximumSize(QSize(200, 100));
        probe->resize(200, 100);
        frame().ask(probe);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, probe, [probe] { delete probe; });
    }

    void setVisible(bool visible) override
    {
        // Still on screen: the frame around it is the one the next box gets.
        if (!visible && isVisible() && testAttribute(Qt::WA_WState_Created)) {
            frame().seen(frameAround(this));
        }
        // The box fits its text to the screen its place lies on as it is
        // shown: there where it is to come up, or it would be fitted again,
        // to another size, once centred there.
        if (visible && !isVisible()) {
            on_ = askingScreen();
            if (on_) {
                setScreen(on_);
                move(on_->availableGeometry().topLeft());
            }
        }
        QMessageBox::setVisible(visible);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Fits the box to its text; it is not on screen yet.
        QMessageBox::showEvent(event);
        if (!event->spontaneous()) {
            centre();
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                centreAgainOnceFramed(FramedTries);
            }
        }
    }

private:
    // The frame a box gets.
    static FrameOfKind &frame()
    {
        static FrameOfKind boxes;
        return boxes;
    }

    // The screen of the window that asks, where the player looks: the
    // active one, or while the activation is on its way between windows,
    // one of the program's windows on screen.
    QScreen *askingScreen() const
    {
        const QWidget *asking = QApplication::activeWindow();
        if (!asking || asking == this) {
            asking = nullptr;
            for (const QWidget *w : QApplication::topLevelWidgets()) {
                if (w != this && w->isVisible() && !qobject_cast<const QMessageBox *>(w)) {
                    asking = w;
                    break;
                }
            }
        }
        return asking ? screenAtPixel(clientOnScreen(asking)) : screen();
    }

    void centre()
    {
        frame().takeAnswer();
        const QScreen *on = on_ ? on_.data() : askingScreen();
        if (!on) {
            return;
        }
        // In the screen's pixels, so that the box stands in the middle to
        // the pixel at any scale.
        const QRect area = availableArea(on);
        counted_ = frame().room(on);
        const QSize outer = toScreenPixels(on, size()).grownBy(counted_);
        const QSize spare = area.size() - outer;
        meant_ = area.topLeft() + QPoint(spare.width() / 2, spare.height() / 2);
        placeOuter(this, meant_, frame().margins());
    }

    // A window manager may answer the frame question with another frame
    // than the one it then draws (fluxbox 1.3.7 answered 2 pixels too tall
    // for a box): once the box is framed on screen, it is centred again by
    // the frame it really has, if that is another, or if the box does not
    // stand where it was put (seen once, under load, at 200 per cent on two
    // monitors). The frame comes a moment after the box is mapped; it is
    // looked for a few times.
    static constexpr int FramedTries = 50;
    static constexpr int FramedEvery = 20; // milliseconds
    void centreAgainOnceFramed(int tries)
    {
        QTimer::singleShot(FramedEvery, this, [this, tries] {
            if (!isVisible()) {
                return;
            }
            const std::optional<QMargins> around = frameAround(this);
            if (!around) {
                if (tries > 1) {
                    centreAgainOnceFramed(tries - 1);
                }
                return;
            }
            const QPoint outer = clientOnScreen(this) - QPoint(around->left(), around->top());
            if (*around != counted_ || outer != meant_) {
                frame().seen(around);
                centre();
            }
        });
    }

    QMargins counted_;     // the frame the box was last centred with
    QPoint meant_;         // and the place its frame was given
    QPointer<QScreen> on_; // the screen it comes up on
};

} // namespace

void DesktopServices::firstShowing()
{
    nameLaunchOnWindow(launchId(), Form3);
}

void DesktopServices::firstFrameShown()
{
    // The launcher that started the program stops showing that it starts.
    endLaunchFeedback(launchId(), Form3);
    // A window of its own, made and described to the window system: before
    // the start window's first frame, it held that frame back.
    CentredBox::askFrame();
}

bool DesktopServices::confirm(const QString &question)
{
    // Each box runs an event loop of its own, over the windows the handler
    // that asks meant to leave on screen.
    const NestedEventLoop loop;
    CentredBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                   QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DesktopServices::message(const QString &text)
{
    const NestedEventLoop loop;
    CentredBox box(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::error(const QString &text)
{
    const NestedEventLoop loop;
    // An error may quote what the player typed ("'…' is not a valid
    // integer value"): shown as it stands, never read as markup.
    CentredBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::openUrl(const QUrl &url)
{
    // If no browser can be started there is nothing useful to tell the
    // player; the about window simply stays as it is. The desktop's opener
    // gets the environment the program was started with: what the program
    // set for itself (the X11 platform under Wayland, no GTK accessibility
    // bridge) is not meant for the browser.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        QDesktopServices::openUrl(url);
        return;
    }
    QProcess browser;
    browser.setProgram(opener);
    browser.setArguments({url.toString(QUrl::FullyEncoded)});
    browser.setProcessEnvironment(startEnvironment());
    browser.setStandardInputFile(QProcess::nullDevice());
    browser.startDetached();
}

void DesktopServices::terminate()
{
    // Only the event loop ends. QCoreApplication::quit() would first ask
    // every window still on screen to close, and the quiz window would ask
    // its own question after the player had confirmed quitting.
    QCoreApplication::exit(0);
}

QString errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

namespace {
std::function<bool()> &beforeHandlers()
{
    static std::function<bool()> prepare;
    return prepare;
}
} // namespace

void setBeforeHandlers(std::function<bool()> prepare)
{
    beforeHandlers() = std::move(prepare);
}

void guarded(Services &services, const std::function<void()> &handler, Reach reach)
{
    // What the handler hands over takes effect as it returns; an error box
    // opens over the hand-overs made before the failure.
    const HandOverScope handOvers;
    try {
        if (reach == Reach::AnyWindow && beforeHandlers()) {
            // A copy: preparing may clear the original.
            const std::function<bool()> prepare = beforeHandlers();
            if (!prepare()) {
                return;
            }
        }
        handler();
    } catch (const std::exception &failure) {
        services.error(errorText(QString::fromUtf8(failure.what())));
    } catch (...) {
        services.error(errorText(QStringLiteral("Unexpected error")));
    }
}

} // namespace forms
