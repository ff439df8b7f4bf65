#pragma once

#include <thread>

namespace sorvel {

// Made right after the application object: while it lives, a thread of its
// own does what the start window's first text would otherwise stop the main
// thread for, so that the window's making goes on meanwhile. It fills Qt's
// font database, an entry for every installed face, which the first text
// measured needs; and it connects the program to the session bus, which the
// screen reader's bridge asks, waiting for the answer, as the first label
// gets its text. Whatever the main thread asks for before the thread is done
// with it waits only for the rest. Its end waits for the thread.
class ApplicationWarmUp
{
public:
    ApplicationWarmUp();
    ~ApplicationWarmUp();
    ApplicationWarmUp(const ApplicationWarmUp &) = delete;
    ApplicationWarmUp &operator=(const ApplicationWarmUp &) = delete;

private:
    std::thread thread_;
};

} // namespace sorvel
