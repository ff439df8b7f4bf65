#pragma once

#include <QByteArray>

class QWidget;

namespace forms {

// Launch feedback: a desktop launcher that shows a busy cursor or a spinning
// dock icon while a program starts names the launch in DESKTOP_STARTUP_ID, and
// waits for the program to say, over the X server, that its window is up
// (the freedesktop.org startup-notification protocol).

// The end of the feedback for the launch id given, sent once the window
// shown (the start window) has its first frame out. Nothing without X11,
// or without an id.
void endLaunchFeedback(const QByteArray &launchId, const QWidget *shown);

// The message that ends it: "remove: ID=" and the id, quoted where it holds
// a space, a quote or a backslash.
QByteArray launchRemoveMessage(const QByteArray &launchId);

} // namespace forms
