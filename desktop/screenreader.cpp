/*
 * Sends Qt accessibility events by hand for a control: one function queues a focus event for
 * later, the other replaces the control's accessible object at once.
 */
#include "screenreader.h"

#include <QAccessible>
#include <QMetaObject>
#include <QWidget>

namespace sorvel {

void tellFocusAgain(QWidget *control)
{
    // Queued with the control as context: it runs after the current handler returns, and is
    // dropped if the control is destroyed first.
    QMetaObject::invokeMethod(
        control,
        [control] {
            if (control->hasFocus()) {
                QAccessibleEvent focus(control, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

void renewAccessible(QWidget *control)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(control);
    if (old == nullptr) {
        return;
    }
    // Told by the control, while the old object is still its own.
    QAccessibleEvent gone(control, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    // Drops the cached interface, so the next query for the control builds a new one.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent made(control, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&made);
}

} // namespace sorvel
