// Preloaded into the real program by launch.py: notes every change of the
// process environment (setenv, unsetenv, putenv, clearenv) and every thread
// started, in order, to the file named by SORVEL_ENVIRONMENT_SPY when the
// program starts. glibc guards a change of the environment against no
// concurrent getenv, so once a second thread runs, the program must change
// nothing; a line "change ... after a second thread" says it did. Taking away
// a variable that is not there changes nothing and is not noted.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

int logFile = -1;
std::atomic<int> threadsStarted{0};

__attribute__((constructor)) void openLog()
{
    if (const char *path = std::getenv("SORVEL_ENVIRONMENT_SPY")) {
        logFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
}

// One line in one write, so that the lines of two threads never mix.
void note(const char *what, const char *name)
{
    if (logFile < 0) {
        return;
    }
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s %s%s\n", what, name ? name : "",
                                     threadsStarted.load() > 0 ? " after a second thread" : "");
    if (length > 0) {
        const auto size = static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length)
                                                                    : sizeof line - 1;
        [[maybe_unused]] const ssize_t written = write(logFile, line, size);
    }
}

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int setenv(const char *name, const char *value, int overwrite) noexcept
{
    note("change setenv", name);
    return next<decltype(&setenv)>("setenv")(name, value, overwrite);
}

int unsetenv(const char *name) noexcept
{
    if (std::getenv(name) != nullptr) {
        note("change unsetenv", name);
    }
    return next<decltype(&unsetenv)>("unsetenv")(name);
}

int putenv(char *string) noexcept
{
    note("change putenv", string);
    return next<decltype(&putenv)>("putenv")(string);
}

int clearenv() noexcept
{
    note("change clearenv", nullptr);
    return next<decltype(&clearenv)>("clearenv")();
}

int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                   void *argument) noexcept
{
    note("thread", nullptr);
    threadsStarted.fetch_add(1);
    return next<decltype(&pthread_create)>("pthread_create")(thread, attributes, start, argument);
}

} // extern "C"
