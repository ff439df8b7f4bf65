#include "handover.h"

#include "form.h"
#include "pixels.h"

#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace sorvel {

namespace {

// The hand-overs of the running handler that have yet to take effect.
struct Pending
{
    int depth = 0; // handlers running, one inside another
    // Windows to come on screen, or to be raised and made active, in the
    // order shown; each once, where it was shown last.
    QList<QPointer<Form>> shows;
    // Windows on screen to go.
    QList<QPointer<Form>> hides;
};

Pending &pending()
{
    static Pending p;
    return p;
}

bool holds(const QList<QPointer<Form>> &windows, const Form *w)
{
    return std::any_of(windows.begin(), windows.end(),
                       [w](const QPointer<Form> &p) { return p == w; });
}

void drop(QList<QPointer<Form>> &windows, const Form *w)
{
    windows.removeIf([w](const QPointer<Form> &p) { return p == w; });
}

// Whether w is to be on screen once the running handler returns: what the
// hand-overs go by, where the window system may not have it yet.
bool meantVisible(const Form *w)
{
    const Pending &p = pending();
    return holds(p.shows, w) || (w->isVisible() && !holds(p.hides, w));
}

// The new windows first, the last shown on top and active, then the old
// ones go: a window that comes up over another never leaves a moment with
// neither on screen. Showing a window can run a handler of its own; what that
// one hands over takes effect after.
void takeEffect()
{
    Pending &p = pending();
    while (!p.shows.isEmpty() || !p.hides.isEmpty()) {
        const QList<QPointer<Form>> shows = std::exchange(p.shows, {});
        const QList<QPointer<Form>> hides = std::exchange(p.hides, {});
        for (const QPointer<Form> &w : shows) {
            if (w) {
                if (!w->isVisible()) {
                    w->QWidget::show();
                }
                w->raise();
                w->activateWindow();
            }
        }
        for (const QPointer<Form> &w : hides) {
            if (w) {
                w->QWidget::hide();
            }
        }
    }
}

} // namespace

HandOverScope::HandOverScope()
{
    ++pending().depth;
}

HandOverScope::~HandOverScope()
{
    Pending &p = pending();
    if (p.depth == 1) {
        takeEffect(); // still counted as inside, so that what it runs waits its turn
    }
    --p.depth;
}

NestedEventLoop::NestedEventLoop()
{
    takeEffect();
    outerDepth_ = std::exchange(pending().depth, 0);
}

NestedEventLoop::~NestedEventLoop()
{
    pending().depth = outerDepth_;
}

void show(Form *w)
{
    // Outside a handler, the window comes on screen as this returns, after
    // what its activation handler hands over.
    const HandOverScope scope;
    // A window is mapped where it belongs: under a window manager, a window
    // shown first and moved after would come up elsewhere, and before its
    // frame is known the move itself would go wrong.
    if (!meantVisible(w)) {
        w->where().learnFrame();
        w->placeBeforeShowing();
        const ScreenPoint at = w->where().place();
        w->where().moveTo(insideScreen(screenAt(at), at, w->screenRoom()));
    }
    Pending &p = pending();
    drop(p.hides, w);
    drop(p.shows, w);
    p.shows.append(w);
    // It is to be the active window: its activation handler runs now, so
    // that what it hides never comes up and what it sets is there as the
    // window appears. The window system's activation that follows finds the
    // handler done.
    w->becomeActiveForm();
}

void hide(Form *w)
{
    Pending &p = pending();
    drop(p.shows, w);
    w->leaveActiveForm();
    if (p.depth == 0) {
        w->QWidget::hide();
    } else if (w->isVisible() && !holds(p.hides, w)) {
        w->where().remember();
        p.hides.append(w);
    }
}

bool close(Form *w)
{
    if (!w->QWidget::close()) {
        return false;
    }
    // Qt hides a window on screen as it closes; one shown in this handler
    // and not on screen yet stays off.
    hide(w);
    return true;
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
    // of another stands exactly there at any scale; on the screen v stands
    // on, and kept inside it, also where the offset leads off its edge.
    const ScreenPoint from = v->where().place();
    const QScreen *on = screenAt(from);
    if (!meantVisible(w)) {
        w->where().learnFrame(); // as showing it would, before its room is counted
    }
    w->where().moveTo(insideScreen(on, movedBy(on, from, QPoint(dx, dy)), w->screenRoom()));
}

} // namespace sorvel
