#pragma once

#include <QString>

namespace sorvel {

// The message and confirmation boxes: modal, each in the middle of the
// available area of the screen the player looks at (the active window's),
// frame included, to the pixel at any scale.

// The application title: the caption of every plain and error box.
inline const QString ApplicationTitle = QStringLiteral("Sorvel-Katakana");

// "Confirm" with a question icon, Yes (the default) and No. Escape, or
// closing the box without an answer, counts as No.
bool confirmBox(const QString &question);
// The application title, the message, one OK.
void messageBox(const QString &text);
// The application title, the error icon, the message, one OK.
void errorBox(const QString &text);
// Asks the window manager which frame the boxes will get, through a window
// with a box's hints that is never shown, so that the answer is in before
// the first box. Makes that window: not before the first window's first
// frame, which it would hold back.
void askBoxFrame();

} // namespace sorvel
