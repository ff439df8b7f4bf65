#include "radioenter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>

namespace forms {

void RadioEnter::add(QRadioButton *radio, std::function<void()> handler)
{
    buttons_.append({radio, std::move(handler)});
    radio->installEventFilter(this);
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
        if (on) {
            chosen(radio);
        }
    });
}

bool RadioEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && isOurs(watched)) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            enter(static_cast<QRadioButton *>(watched));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RadioEnter::chosen(QRadioButton *radio)
{
    // Tab into the group lands on the chosen button, as Qt arranges only when
    // a button gains the focus.
    for (const Button &b : std::as_const(buttons_)) {
        b.radio->setFocusPolicy(Qt::FocusPolicy(b.radio == radio
                                                    ? b.radio->focusPolicy() | Qt::TabFocus
                                                    : b.radio->focusPolicy() & ~Qt::TabFocus));
    }
    // A handler that chooses its own button has run already. An arrow key
    // chooses the next button before moving the focus to it, and the focus
    // runs the handler. In an active window a click gives the focus on the
    // press, before it chooses; only where no focus comes (a window that is
    // not active) does the choice itself run the handler.
    if (entering_) {
        return;
    }
    if (radio->window()->isActiveWindow() && QApplication::focusWidget() != radio &&
        isOurs(QApplication::focusWidget())) {
        return;
    }
    enter(radio);
}

void RadioEnter::enter(QRadioButton *radio)
{
    if (entering_) {
        return;
    }
    for (const Button &b : std::as_const(buttons_)) {
        if (b.radio == radio) {
            entering_ = true;
            const auto done = qScopeGuard([this] { entering_ = false; });
            b.handler();
            return;
        }
    }
}

bool RadioEnter::isOurs(const QObject *object) const
{
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [object](const Button &b) { return b.radio == object; });
}

} // namespace forms
