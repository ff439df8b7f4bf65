#pragma once

class QWidget;

namespace sorvel {

// What a screen reader is told beyond what Qt tells it.

// Tells a screen reader once more, after the focus change under way, that
// control has the focus, if it still has. For a handler that moves the focus
// on while another control is taking it. Relies on how Qt works inside
// (tests/tst_x11placement.cpp pins it): Qt tells accessibility of a focus
// change only once the widget taking the focus has handled its FocusIn, so
// the control that had the focus moved away from it is told of last.
void tellFocusAgain(QWidget *control);

// Gives a control a new object on the accessibility bus, with the same name,
// state and description: the old object leaves its window's tree and the
// new one takes its place. For a control about to take the focus with a
// description that changed since a screen reader last read it: Orca 48
// keeps what it read of an object's description for up to two seconds (it
// forgets all it keeps every two seconds, and a description change does not
// make it forget), so the same object would be read out with the old text.
// Not for the control that has the focus.
void renewAccessible(QWidget *control);

} // namespace sorvel
