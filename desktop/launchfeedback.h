#pragma once

#include <QByteArray>

class QWidget;

namespace sorvel {

// Launch feedback: a desktop launcher that shows a busy cursor or a spinning
// dock icon while a program starts names the launch in DESKTOP_STARTUP_ID, and
// waits for the program to say, over the X server, that its window is up
// (the freedesktop.org startup-notification protocol).

// Names the launch on the window about to show (the start window), before
// it maps: the window manager ties the window to the launch by its id
// (_NET_STARTUP_ID), as Qt would had it read the id itself, to put it on the
// workspace it was launched from and weigh the launch time against the
// player's input since (focus-stealing prevention). Nothing without X11, or
// without an id.
void nameLaunchOnWindow(const QByteArray &launchId, QWidget *window);

// The end of the feedback for the launch id given, sent once the window
// shown (the start window) has its first frame out. Nothing without X11,
// or without an id.
void endLaunchFeedback(const QByteArray &launchId, const QWidget *shown);

// The message that ends it: "remove: ID=" and the id, quoted where it holds
// a space, a quote or a backslash.
QByteArray launchRemoveMessage(const QByteArray &launchId);

} // namespace sorvel
