#include "handover.h"

#include "form.h"

#include <QScreen>

namespace forms {

namespace {
// Moves a window back inside its screen's available area where a box of the
// given size at its top-left corner would fall partly outside.
void keepOnScreen(QWidget *w, QSize room);
} // namespace

void show(Form *w)
{
    const bool firstTime = !w->hasBeenShown();
    w->QWidget::show();
    if (firstTime) {
        w->markShown();
        w->move(w->designedPosition());
    }
    keepOnScreen(w, w->screenRoom());
    w->raise();
    w->activateWindow();
}

void hide(Form *w) { w->QWidget::hide(); }

bool close(Form *w) { return w->QWidget::close(); }

void enable(Form *w) { w->setFormEnabled(true); }

void disable(Form *w) { w->setFormEnabled(false); }

void place(Form *w, const Form *v, int dy, int dx)
{
    w->move(w->x(), v->y() + dy);
    w->move(v->x() + dx, w->y());
    if (w->isVisible()) {
        keepOnScreen(w, w->screenRoom());
    }
}

namespace {
void keepOnScreen(QWidget *w, QSize room)
{
    QScreen *screen = w->screen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect frame(w->frameGeometry().topLeft(), room.expandedTo(w->frameGeometry().size()));
    if (area.contains(frame)) {
        return;
    }
    QPoint corner = frame.topLeft();
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height())));
    w->move(corner);
}
} // namespace

} // namespace forms
