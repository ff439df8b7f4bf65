#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace sorvel {

// Sets what the program needs in its own environment before the application
// object is made. Runs first thing, while the program has one thread: the
// environment is never changed again, since other threads read it from the
// start (the second thread's font configuration, then Qt's, GTK's and
// fontconfig's own), and glibc makes a change safe against no concurrent read.
// Remembers the environment as it was. Also takes out the launch id a desktop
// launcher hands in (DESKTOP_STARTUP_ID), which Qt's X11 connection would
// otherwise take out itself while the application object is made, with the
// second thread already running; the program ends the launch feedback itself.
void prepareEnvironment();

// The launch id prepareEnvironment() took out of the environment; empty when
// the program was not started by a launcher that shows launch feedback.
QByteArray launchId();

// The environment the program was started with, before prepareEnvironment,
// less what names this program's launch alone (the launch id, and a Wayland
// launcher's activation token): what a
// program it starts for the player (the browser) is given, so that the
// settings meant for this program alone do not reach it.
QProcessEnvironment startEnvironment();

} // namespace sorvel
