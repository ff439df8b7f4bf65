#include "handover.h"

#include "form.h"
#include "windowframe.h"

#include <QScreen>
#include <algorithm>

namespace forms {

namespace {
// The place nearest to at where a box of the given size (a window with its
// frame) lies inside the screen's available area; all in the screen's pixels.
QPoint insideScreen(const QWidget *w, QPoint at, QSize room)
{
    QScreen *screen = w->screen();
    if (!screen) {
        return at;
    }
    const QRect logical = screen->availableGeometry();
    const QRect area(toScreenPixels(w, logical.topLeft()),
                     toScreenPixels(w, logical.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
    const QRect box(at, room);
    if (area.contains(box)) {
        return at;
    }
    return {std::max(area.left(), std::min(at.x(), area.right() + 1 - box.width())),
            std::max(area.top(), std::min(at.y(), area.bottom() + 1 - box.height()))};
}
} // namespace

void show(Form *w)
{
    // A window is mapped where it belongs: under a window manager, a window
    // shown first and moved after would come up elsewhere, and before its
    // frame is known the move itself would go wrong.
    if (!w->isVisible()) {
        w->learnFrame();
        w->placeBeforeShowing();
        w->setScreenPlace(insideScreen(w, w->screenPlace(), w->screenRoom()));
        w->QWidget::show();
    }
    w->raise();
    w->activateWindow();
}

void hide(Form *w)
{
    w->QWidget::hide();
}

bool close(Form *w)
{
    return w->QWidget::close();
}

void enable(Form *w)
{
    w->setFormEnabled(true);
}

void disable(Form *w)
{
    w->setFormEnabled(false);
}

void place(Form *w, const Form *v, int dy, int dx)
{
    // Top, then left; together, so the window moves once. In the screen's
    // pixels, as the window system has v, so that a window handed the place
    // of another stands exactly there at any scale.
    const QPoint at = v->screenPlace() + toScreenPixels(w, QPoint(dx, dy));
    w->setScreenPlace(w->isVisible() ? insideScreen(w, at, w->screenRoom()) : at);
}

} // namespace forms
