// Starts a program and prints, in milliseconds, how long it took from just
// before the start to the moment the X server mapped the program's first
// window. Then, after --hold milliseconds, ends the program.
//
// Usage: first_map [--hold MS] PROGRAM [ARGUMENT...]

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "first_map: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int hold = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--hold") == 0) {
        hold = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        return fail("usage: first_map [--hold MS] PROGRAM [ARGUMENT...]");
    }

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        return fail("no X display");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Every window made a child of the root, that is every top-level window,
    // is reported when it is mapped. The checked request waits until the
    // server has taken the mask, so no map can slip past before it.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        return fail("cannot watch the root window");
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t program = fork();
    if (program == 0) {
        execvp(argv[first], argv + first);
        std::perror("first_map: exec");
        _exit(127);
    }
    if (program < 0) {
        return fail("cannot start the program");
    }

    bool mapped = false;
    while (!mapped) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                // Menus and tooltips bypass the window manager; they are no
                // program window.
                mapped = !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            }
            std::free(event);
            continue;
        }
        if (xcb_connection_has_error(x)) {
            return fail("lost the X display");
        }
        if (waitpid(program, nullptr, WNOHANG) == program) {
            return fail("the program ended before it showed a window");
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            kill(program, SIGKILL);
            return fail("no window within 30 s");
        }
        pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&watch, 1, 100);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.1f\n", took.count());
    std::fflush(stdout);

    if (hold > 0) {
        usleep(useconds_t(hold) * 1000);
    }
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    xcb_disconnect(x);
    return 0;
}
