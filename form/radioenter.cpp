#include "radioenter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace sorvel {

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
        auto *radio = static_cast<QRadioButton *>(watched);
        const bool arrowed = std::exchange(arrowChosen_, nullptr) == radio;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // An arrow key moves the focus with these reasons too, but only
            // after choosing the button.
            enter(radio, radio->isChecked() && !arrowed);
            break;
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            enter(radio);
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
        arrowChosen_ = radio;
        return;
    }
    enter(radio);
}

void RadioEnter::enter(QRadioButton *radio, bool cameBack)
{
    if (entering_) {
        return;
    }
    for (const Button &b : std::as_const(buttons_)) {
        if (b.radio == radio) {
            entering_ = true;
            cameBack_ = cameBack;
            const auto done = qScopeGuard([this] { entering_ = cameBack_ = false; });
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

} // namespace sorvel
