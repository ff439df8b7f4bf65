#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QRadioButton;

namespace sorvel {

// The enter handlers of one window's radio buttons. A handler runs once each
// time the player comes to its button: by a click or a key that gives the
// button the focus, or by a click that chooses it in a window that is not
// active, where no focus events arrive. The window becoming active again,
// or the focus coming back from a menu or from a disabled window, is no new
// choice. Tab into the group lands on the chosen button.
class RadioEnter : public QObject
{
public:
    using QObject::QObject;

    void add(QRadioButton *radio, std::function<void()> handler);

    // While a handler runs: whether the focus has only come back by Tab or
    // Shift+Tab to the button that was chosen already, rather than with a
    // new choice.
    bool cameBack() const { return cameBack_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chosen(QRadioButton *radio);
    void enter(QRadioButton *radio, bool cameBack = false);
    bool isOurs(const QObject *object) const;

    struct Button
    {
        QRadioButton *radio;
        std::function<void()> handler;
    };
    QList<Button> buttons_;
    bool entering_ = false;
    bool cameBack_ = false;
    // The button an arrow key has just chosen, before the focus follows it.
    QRadioButton *arrowChosen_ = nullptr;
};

} // namespace sorvel
