// Starts a program and prints, in milliseconds from just before the start,
// when the X server mapped the program's first window and when the program
// first drew into it: "MAPPED PAINTED" on one line. Then, after --hold
// milliseconds, ends the program.
//
// The drawing is seen through the X Damage extension, which reports the first
// change to a window's pixels. Qt draws a window's first frame into a back
// buffer and puts it on the window in one request, so that report is the
// whole first frame on screen; --snapshot FILE writes the window's pixels at
// that moment as a PPM picture, to look at what was counted.
//
// Usage: first_frame [--hold MS] [--snapshot FILE] PROGRAM [ARGUMENT...]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "first_frame: %s\n", what);
    return 2;
}

// Writes the window's pixels (24-bit TrueColor, 32 bits a pixel) as a PPM.
bool snapshot(xcb_connection_t *x, xcb_window_t window, const char *file)
{
    auto *geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (!geometry) {
        return false;
    }
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    auto *image = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image) {
        return false;
    }
    const std::uint8_t *pixels = xcb_get_image_data(image);
    bool written = false;
    if (xcb_get_image_data_length(image) == width * height * 4) {
        if (FILE *out = std::fopen(file, "wb")) {
            std::fprintf(out, "P6\n%d %d\n255\n", width, height);
            for (int i = 0; i < width * height; ++i) {
                const std::uint8_t rgb[3] = {pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]};
                std::fwrite(rgb, 1, 3, out);
            }
            written = std::fclose(out) == 0;
        }
    }
    std::free(image);
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    int hold = 0;
    const char *snapshotFile = nullptr;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--hold") == 0) {
            hold = std::atoi(argv[first + 1]);
        } else if (std::strcmp(argv[first], "--snapshot") == 0) {
            snapshotFile = argv[first + 1];
        } else {
            break;
        }
        first += 2;
    }
    if (first >= argc) {
        return fail("usage: first_frame [--hold MS] [--snapshot FILE] PROGRAM [ARGUMENT...]");
    }

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        return fail("no X display");
    }
    const xcb_query_extension_reply_t *damageExtension = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        return fail("the X server has no Damage extension");
    }
    std::free(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const std::uint8_t damageNotify = damageExtension->first_event + XCB_DAMAGE_NOTIFY;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Every window made a child of the root, that is every top-level window,
    // is reported when it is made and when it is mapped. The checked request
    // waits until the server has taken the mask, so nothing slips past.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        return fail("cannot watch the root window");
    }

    // Each top-level window is watched for drawing from the moment it is
    // made, before it can be mapped, so its first frame cannot slip past.
    std::map<xcb_window_t, xcb_damage_damage_t> watched;
    const auto watch = [&](xcb_window_t window) {
        if (watched.count(window)) {
            return;
        }
        const xcb_damage_damage_t damage = xcb_generate_id(x);
        xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x);
        watched[window] = damage;
    };

    const auto start = std::chrono::steady_clock::now();
    const pid_t program = fork();
    if (program == 0) {
        execvp(argv[first], argv + first);
        std::perror("first_frame: exec");
        _exit(127);
    }
    if (program < 0) {
        return fail("cannot start the program");
    }

    using Milliseconds = std::chrono::duration<double, std::milli>;
    xcb_window_t shown = XCB_NONE;
    Milliseconds mapped{};
    Milliseconds painted{};
    bool done = false;
    while (!done) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const auto now = std::chrono::steady_clock::now() - start;
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (!create->override_redirect) {
                    watch(create->window);
                }
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
                // Menus and tooltips bypass the window manager; they are no
                // program window.
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    shown = map->window;
                    mapped = now;
                    watch(shown);
                }
            } else if (type == damageNotify && shown != XCB_NONE) {
                const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (damage->drawable == shown) {
                    painted = now;
                    done = true;
                }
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
            return fail("no window painted within 30 s");
        }
        pollfd wait{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&wait, 1, 100);
    }
    std::printf("%.1f %.1f\n", mapped.count(), painted.count());
    std::fflush(stdout);
    if (snapshotFile && !snapshot(x, shown, snapshotFile)) {
        std::fprintf(stderr, "first_frame: could not write %s\n", snapshotFile);
    }

    if (hold > 0) {
        usleep(useconds_t(hold) * 1000);
    }
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    xcb_disconnect(x);
    return 0;
}
