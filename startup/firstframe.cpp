#include "firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace sorvel {

void waitForFirstFrame(QWidget *window, int patienceMs)
{
    class FirstPaint final : public QObject
    {
    public:
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } firstPaint;
    // The paint and the flush of the frame to the window system run within
    // the handling of one event, so once the window's first paint is seen the
    // frame is out when processEvents returns.
    window->installEventFilter(&firstPaint);
    QTimer patience;
    patience.setSingleShot(true);
    patience.start(patienceMs);
    while (!firstPaint.seen && patience.isActive()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    window->removeEventFilter(&firstPaint);
}

} // namespace sorvel
