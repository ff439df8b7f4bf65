#pragma once

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace sorvel {

// A window of the program that another window disables (while the about or
// help window it opened is up) takes no input, yet looks exactly as it did:
// only a control that the program disabled on its own (the count box, Next
// before a verdict) looks disabled. The window stays disabled to Qt, so a
// screen reader still learns that it takes no input.

// Makes the application's style draw a control that is disabled only by its
// window as the same control enabled. The style stays the desktop's own; this
// is a thin layer over it. Safe to call more than once.
void useDisabledWindowLook();

// True for a widget that is disabled only because its window is, not by
// itself or by a container inside the window.
bool disabledByItsWindowOnly(const QWidget *widget);

// A text box paints its text in its palette's colours, not through the
// style: while its window is disabled, it takes the colours it shows
// enabled. keep() runs right after the window is disabled, restore() right
// after it is enabled.
class DisabledEditLook
{
public:
    void keep(QWidget *window);
    void restore();

private:
    struct Kept
    {
        QPointer<QWidget> edit;
        QPalette palette;
        bool ownPalette;
    };
    QList<Kept> kept_;
};

} // namespace sorvel
