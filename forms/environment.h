#pragma once

#include <QProcessEnvironment>

namespace forms {

// Sets what the program needs in its own environment before the application
// object is made. Runs first thing, while the program has one thread: the
// environment is never changed again, since another thread may read it at any
// moment (fontconfig, GTK and Qt's own threads do), and glibc makes a change
// safe against no concurrent read. Remembers the environment as it was.
void prepareEnvironment();

// The environment the program was started with, before prepareEnvironment:
// what a program it starts for the player (the browser) is given, so that
// the settings meant for this program alone do not reach it.
QProcessEnvironment startEnvironment();

} // namespace forms
