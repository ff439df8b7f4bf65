#include "messagebox.h"

#include "frames.h"
#include "placing.h"
#include "windowmanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

namespace sorvel {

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
        if (frames().ofKind(FrameKind::Box)) {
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
        frames().ask(FrameKind::Box, probe);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, probe, [probe] { delete probe; });
    }

    void setVisible(bool visible) override
    {
        // Still on screen: the frame around it is the one the next box gets.
        if (!visible && isVisible() && testAttribute(Qt::WA_WState_Created)) {
            frames().seen(FrameKind::Box, frameAround(this));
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
        return asking ? screenAt(clientOnScreen(asking)) : screen();
    }

    void centre()
    {
        frames().takeAnswer(FrameKind::Box);
        const QScreen *on = on_ ? on_.data() : askingScreen();
        if (!on) {
            return;
        }
        // In the screen's pixels, so that the box stands in the middle to
        // the pixel at any scale.
        const QRect area = availableArea(on).pixels();
        counted_ = frames().room(FrameKind::Box, on);
        const QSize spare = area.size() - withFrame(toScreenPixels(on, size()), counted_).pixels();
        meant_ = ScreenPoint(area.topLeft() + QPoint(spare.width() / 2, spare.height() / 2));
        placeOuter(this, meant_);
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
            const std::optional<ScreenFrame> around = frameAround(this);
            if (!around) {
                if (tries > 1) {
                    centreAgainOnceFramed(tries - 1);
                }
                return;
            }
            if (*around != counted_ || outerCorner(clientOnScreen(this), *around) != meant_) {
                frames().seen(FrameKind::Box, around);
                centre();
            }
        });
    }

    ScreenFrame counted_;  // the frame the box was last centred with
    ScreenPoint meant_;    // and the place its frame was given
    QPointer<QScreen> on_; // the screen it comes up on
};

} // namespace

void askBoxFrame()
{
    CentredBox::askFrame();
}

bool confirmBox(const QString &question)
{
    CentredBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                   QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void messageBox(const QString &text)
{
    CentredBox box(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void errorBox(const QString &text)
{
    // An error may quote what the player typed ("'…' is not a valid
    // integer value"): shown as it stands, never read as markup.
    CentredBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace sorvel
