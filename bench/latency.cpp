// Times keys, from the moment a key is sent to the X server (the XTest
// extension) to the drawing the program does in answer, as the X Damage
// extension reports it on the window that answers. Starts the
// program itself, in one of three ways:
//
//   latency first-key [--delay MS] [--probe X,Y,W,H] KEY PROGRAM [ARGUMENT...]
//       Waits for the first window's first painted frame, then, MS
//       milliseconds later (0: at once), sends KEY and prints
//       "first-key MS" for the time to the drawing that showed its answer.
//       Right after its first frame a Qt window draws itself whole once
//       more, when it becomes the active window, whether a key came or not;
//       so here the answer is told by what is drawn, not by drawing alone.
//       The window's pixels in the probe area (by default the whole window)
//       are read at each drawing after the key, until they differ from
//       before the key and nothing has been drawn for 100 ms; the answer is
//       the first drawing after which they were as they finally are. The
//       probe is best a place that only the key changes.
//   latency keys ROW KEY COUNT PROGRAM [ARGUMENT...]
//       Waits for the first frame and for the program to fall quiet, then
//       sends KEY COUNT times, each once the window has fallen quiet again,
//       and prints "ROW MS" for each.
//   latency quiz PROGRAM [ARGUMENT...]
//       Plays one quiz of Sorvel-Katakana from the keyboard: from the start
//       window's Start button, Tab to Easy, Tab to the name box, a name,
//       Shift+Tab twice back to Start, and Enter; then ten times "x", Enter
//       for the verdict and Enter on Next; the tenth Next shows the results.
//       Prints "quiz-window MS" (Enter on Start to the quiz window's first
//       frame), "echo MS", "verdict MS", "next MS" (the new question drawn)
//       for each question, and "results-window MS" (the last Next to the
//       results window's first frame). Then Enter on the results window's
//       Close leads back to Start, and a second quiz the same way prints
//       "quiz-window-later" and "results-window-later" for its windows.
//
// A window has fallen quiet when nothing has been drawn into it for 40 ms.
// Every wait has a deadline: a key that is not answered within 2 s prints
// "ROW fail" instead of a time; in a quiz, where the next key depends on the
// answer, the rest of the quiz is then left out and the exit status is 1.
//
// A run that cannot go on (the program does not show a window within 20 s,
// or ends) says why and exits with status 2, ending the program first.
//
// KEY is a key name: a single letter or digit, Tab, Return, or Shift+KEY;
// or "none", which sends nothing: with first-key, a check that the probe
// tells the key's answer from drawing that comes anyway.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto answerDeadline = std::chrono::seconds(2);
constexpr auto startDeadline = std::chrono::seconds(20);
constexpr auto quiet = std::chrono::milliseconds(40);

// Thrown when the measurement cannot go on; the program under measurement
// is ended on the way out.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &what)
{
    throw Failure(what);
}

// The keysyms of the keys this tool presses.
constexpr std::uint32_t keysymTab = 0xff09;
constexpr std::uint32_t keysymReturn = 0xff0d;
constexpr std::uint32_t keysymShift = 0xffe1;

// A key to press, with Shift held or not.
struct Key
{
    std::uint32_t keysym = 0;
    bool shift = false;
};

Key parseKey(std::string name)
{
    Key key;
    if (name.rfind("Shift+", 0) == 0) {
        key.shift = true;
        name.erase(0, 6);
    }
    if (name == "none") {
        key.keysym = 0;
    } else if (name == "Tab") {
        key.keysym = keysymTab;
    } else if (name == "Return") {
        key.keysym = keysymReturn;
    } else if (name.size() == 1 &&
               ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        key.keysym = static_cast<unsigned char>(name[0]); // Latin-1 keysyms are the characters
    } else {
        fail("no key named '" + name + "'");
    }
    return key;
}

// A rectangle in a window.
struct Area
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Area parseArea(const char *text)
{
    Area area;
    if (std::sscanf(text, "%d,%d,%d,%d", &area.x, &area.y, &area.width, &area.height) != 4 ||
        area.width <= 0 || area.height <= 0) {
        fail(std::string("no area '") + text + "': X,Y,WIDTH,HEIGHT");
    }
    return area;
}

// What the X server reported, and when this tool read it.
struct Report
{
    enum Kind { Mapped, Drawn } kind;
    xcb_window_t window;
    Clock::time_point at;
};

// The program under measurement and this tool's view of the X server: every
// top-level window the program makes is watched for drawing from the moment
// it is made.
class Session
{
public:
    explicit Session(char **command)
    {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_)) {
            fail("no X display");
        }
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x_, &xcb_damage_id);
        if (!damage || !damage->present) {
            fail("the X server has no Damage extension");
        }
        std::free(xcb_damage_query_version_reply(
            x_, xcb_damage_query_version(x_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        damageNotify_ = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(x_, &xcb_test_id);
        if (!test || !test->present) {
            fail("the X server has no XTest extension");
        }
        loadKeyboard();

        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        // Every top-level window is reported when it is made and mapped;
        // the checked request waits until the server has taken the mask.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (xcb_generic_error_t *error = xcb_request_check(
                x_, xcb_change_window_attributes_checked(x_, root_, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            fail("cannot watch the root window");
        }

        program_ = fork();
        if (program_ == 0) {
            execvp(command[0], command);
            std::perror("latency: exec");
            _exit(127);
        }
        if (program_ < 0) {
            fail("cannot start the program");
        }
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    ~Session()
    {
        if (ended_) {
            xcb_disconnect(x_);
            return;
        }
        kill(program_, SIGTERM);
        const auto deadline = Clock::now() + answerDeadline;
        while (waitpid(program_, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(program_, SIGKILL);
                waitpid(program_, nullptr, 0);
                break;
            }
            usleep(10000);
        }
        xcb_disconnect(x_);
    }

    // Reads what the X server reports until `wanted` takes a report or the
    // deadline passes; returns that report.
    std::optional<Report> until(Clock::time_point deadline,
                                const std::function<bool(const Report &)> &wanted)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(x_)) {
                const std::optional<Report> report = take(event);
                std::free(event);
                if (report && wanted(*report)) {
                    return report;
                }
            }
            if (xcb_connection_has_error(x_)) {
                fail("lost the X display");
            }
            if (waitpid(program_, nullptr, WNOHANG) == program_) {
                ended_ = true;
                fail("the program ended");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd wait{xcb_get_file_descriptor(x_), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(std::min<long long>(left.count() + 1, 100)));
        }
    }

    // The program's first window mapped and its first frame drawn into it.
    Report firstFrame()
    {
        xcb_window_t shown = XCB_NONE;
        const auto report = until(Clock::now() + startDeadline, [&](const Report &r) {
            if (r.kind == Report::Mapped && shown == XCB_NONE) {
                shown = r.window;
            }
            return r.kind == Report::Drawn && r.window == shown;
        });
        if (!report) {
            fail("no window painted within 20 s");
        }
        return *report;
    }

    // Waits until nothing has been drawn for 40 ms, for at most 2 s.
    void settle(std::chrono::milliseconds atLeast = quiet)
    {
        const auto deadline = Clock::now() + answerDeadline;
        auto calm = Clock::now() + atLeast;
        while (Clock::now() < deadline) {
            if (!until(std::min(calm, deadline),
                       [](const Report &r) { return r.kind == Report::Drawn; })) {
                if (Clock::now() >= calm) {
                    return;
                }
            } else {
                calm = Clock::now() + quiet;
            }
        }
    }

    // Sends the key, pressed and released, and returns when it was sent.
    // Every window's damage is cleared with it, so the next report of each
    // is of drawing done after the key.
    Clock::time_point press(Key key)
    {
        for (const auto &[window, damage] : watched_) {
            xcb_damage_subtract(x_, damage, XCB_NONE, XCB_NONE);
        }
        const auto sent = Clock::now();
        if (key.keysym == 0) {
            xcb_flush(x_);
            return sent;
        }
        const std::uint8_t code = keycode(key.keysym);
        const std::uint8_t shift = keycode(keysymShift);
        if (key.shift) {
            xcb_test_fake_input(x_, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, root_, 0, 0, 0);
        }
        xcb_test_fake_input(x_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(x_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
        if (key.shift) {
            xcb_test_fake_input(x_, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, root_, 0, 0, 0);
        }
        xcb_flush(x_);
        return sent;
    }

    // Presses the key and waits for drawing into a window `answers` takes;
    // returns the time in milliseconds and the window, or nothing after 2 s.
    std::optional<std::pair<double, xcb_window_t>>
    answer(Key key, const std::function<bool(xcb_window_t)> &answers)
    {
        const auto sent = press(key);
        const auto report = until(sent + answerDeadline, [&](const Report &r) {
            return r.kind == Report::Drawn && answers(r.window);
        });
        if (!report) {
            return std::nullopt;
        }
        return std::make_pair(Milliseconds(report->at - sent).count(), report->window);
    }

    // The window's pixels in the area, or in the whole window if the area is
    // empty; empty if they cannot be read.
    std::vector<std::uint8_t> pixels(xcb_window_t window, Area area)
    {
        if (area.width <= 0) {
            auto *geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
            if (!geometry) {
                return {};
            }
            area = {0, 0, geometry->width, geometry->height};
            std::free(geometry);
        }
        auto *image = xcb_get_image_reply(
            x_,
            xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x),
                          static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                          static_cast<std::uint16_t>(area.height), ~0u),
            nullptr);
        if (!image) {
            return {};
        }
        const std::uint8_t *data = xcb_get_image_data(image);
        std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(image));
        std::free(image);
        return pixels;
    }

private:
    std::optional<Report> take(xcb_generic_event_t *event)
    {
        const auto now = Clock::now();
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (!create->override_redirect) {
                watch(create->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            // Menus and tooltips bypass the window manager: no program window.
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (!map->override_redirect) {
                watch(map->window);
                return Report{Report::Mapped, map->window, now};
            }
        } else if (type == damageNotify_) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            // Reported once until cleared: cleared at once, so that the next
            // drawing is reported too.
            xcb_damage_subtract(x_, damage->damage, XCB_NONE, XCB_NONE);
            xcb_flush(x_);
            return Report{Report::Drawn, damage->drawable, now};
        }
        return std::nullopt;
    }

    void watch(xcb_window_t window)
    {
        if (watched_.count(window)) {
            return;
        }
        const xcb_damage_damage_t damage = xcb_generate_id(x_);
        xcb_damage_create(x_, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x_);
        watched_[window] = damage;
    }

    void loadKeyboard()
    {
        const xcb_setup_t *setup = xcb_get_setup(x_);
        minKeycode_ = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto *mapping = xcb_get_keyboard_mapping_reply(
            x_, xcb_get_keyboard_mapping(x_, minKeycode_, count), nullptr);
        if (!mapping) {
            fail("cannot read the keyboard mapping");
        }
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const int length = xcb_get_keyboard_mapping_keysyms_length(mapping);
        perCode_ = mapping->keysyms_per_keycode;
        keysyms_.assign(symbols, symbols + length);
        std::free(mapping);
    }

    // The key that has the keysym without Shift.
    std::uint8_t keycode(std::uint32_t keysym) const
    {
        for (std::size_t i = 0; perCode_ > 0 && i < keysyms_.size(); i += perCode_) {
            if (keysyms_[i] == keysym) {
                return static_cast<std::uint8_t>(minKeycode_ + i / perCode_);
            }
        }
        fail("no key on the keyboard makes keysym " + std::to_string(keysym));
    }

    xcb_connection_t *x_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    std::uint8_t damageNotify_ = 0;
    std::uint8_t minKeycode_ = 0;
    std::size_t perCode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
    std::map<xcb_window_t, xcb_damage_damage_t> watched_;
    pid_t program_ = -1;
    bool ended_ = false;
};

void print(const char *row, const std::optional<std::pair<double, xcb_window_t>> &answer)
{
    if (answer) {
        std::printf("%s %.2f\n", row, answer->first);
    } else {
        std::printf("%s fail\n", row);
    }
    std::fflush(stdout);
}

int firstKey(int delay, Area probe, Key key, char **command)
{
    Session session(command);
    const Report frame = session.firstFrame();
    if (delay > 0) {
        session.until(frame.at + std::chrono::milliseconds(delay),
                      [](const Report &) { return false; });
    }
    const auto before = session.pixels(frame.window, probe);
    const auto sent = session.press(key);
    const auto deadline = sent + answerDeadline;

    // Each drawing after the key, and the probe's pixels right after it.
    std::vector<std::pair<Clock::time_point, std::vector<std::uint8_t>>> drawn;
    bool changed = false;
    auto calm = deadline;
    while (const auto report = session.until(std::min(calm, deadline), [&](const Report &r) {
        return r.kind == Report::Drawn && r.window == frame.window;
    })) {
        drawn.emplace_back(report->at, session.pixels(frame.window, probe));
        changed = changed || drawn.back().second != before;
        if (changed) {
            calm = Clock::now() + std::chrono::milliseconds(100);
        }
    }
    const auto after = session.pixels(frame.window, probe);
    std::optional<std::pair<double, xcb_window_t>> answer;
    if (!after.empty() && after != before) {
        for (const auto &[at, pixels] : drawn) {
            if (pixels == after) {
                answer = std::make_pair(Milliseconds(at - sent).count(), frame.window);
                break;
            }
        }
    }
    print("first-key", answer);
    return answer ? 0 : 1;
}

int keys(const char *row, Key key, int count, char **command)
{
    Session session(command);
    const Report frame = session.firstFrame();
    session.settle(std::chrono::milliseconds(300));
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const auto answer = session.answer(key, [&](xcb_window_t w) { return w == frame.window; });
        print(row, answer);
        failed += !answer;
        session.settle();
    }
    return failed ? 1 : 0;
}

int quiz(char **command)
{
    Session session(command);
    const xcb_window_t start = session.firstFrame().window;
    // The other windows are made after the first frame; let that pass.
    session.settle(std::chrono::milliseconds(300));

    // Easy, a name and back to Start; if one of these keys goes unanswered,
    // the quiz window is not reached, which counts as its failure.
    const std::pair<const char *, const char *> steps[] = {
        {"Tab", "Tab to Easy"},
        {"Tab", "Tab to the name box"},
        {"a", "the name"},
        {"Shift+Tab", "Shift+Tab back to Easy"},
        {"Shift+Tab", "Shift+Tab back to Start"}};
    for (const auto &[key, what] : steps) {
        if (!session.answer(parseKey(key), [&](xcb_window_t w) { return w == start; })) {
            std::fprintf(stderr, "latency: the start window did not answer %s\n", what);
            print("quiz-window", std::nullopt);
            return 1;
        }
        session.settle();
    }

    // Two quizzes: the first of the run, then, from the results window's
    // Close back to the start window, another.
    const Key enter = parseKey("Return");
    xcb_window_t resultsWindow = XCB_NONE;
    for (const std::string suffix : {"", "-later"}) {
        const auto shown =
            session.answer(enter, [&](xcb_window_t w) { return w != start && w != resultsWindow; });
        print(("quiz-window" + suffix).c_str(), shown);
        if (!shown) {
            return 1;
        }
        const xcb_window_t quizWindow = shown->second;
        session.settle(std::chrono::milliseconds(100));

        const auto inQuiz = [&](xcb_window_t w) { return w == quizWindow; };
        const int questions = 10;
        for (int question = 1; question <= questions; ++question) {
            const std::pair<const char *, Key> answering[] = {{"echo", parseKey("x")},
                                                              {"verdict", enter}};
            for (const auto &[row, key] : answering) {
                const auto answer = session.answer(key, inQuiz);
                print(row, answer);
                if (!answer) {
                    return 1;
                }
                session.settle();
            }
            if (question < questions) {
                const auto next = session.answer(enter, inQuiz);
                print("next", next);
                if (!next) {
                    return 1;
                }
            } else {
                const auto results = session.answer(
                    enter, [&](xcb_window_t w) { return w != start && w != quizWindow; });
                print(("results-window" + suffix).c_str(), results);
                if (!results) {
                    return 1;
                }
                resultsWindow = results->second;
            }
            session.settle();
        }
        if (suffix.empty()) {
            if (!session.answer(enter, [&](xcb_window_t w) { return w == start; })) {
                std::fprintf(stderr, "latency: Close did not lead back to the start window\n");
                print("quiz-window-later", std::nullopt);
                return 1;
            }
            session.settle();
        }
    }
    return 0;
}

} // namespace

int run(int argc, char **argv)
{
    const auto usage = [] {
        fail("usage: latency first-key [--delay MS] [--probe X,Y,W,H] KEY PROGRAM... | "
             "latency keys ROW KEY COUNT PROGRAM... | latency quiz PROGRAM...");
    };
    if (argc < 3) {
        usage();
    }
    const std::string mode = argv[1];
    if (mode == "first-key") {
        int first = 2;
        int delay = 0;
        Area probe;
        while (argc > first + 1 && argv[first][0] == '-') {
            if (std::strcmp(argv[first], "--delay") == 0) {
                delay = std::atoi(argv[first + 1]);
            } else if (std::strcmp(argv[first], "--probe") == 0) {
                probe = parseArea(argv[first + 1]);
            } else {
                usage();
            }
            first += 2;
        }
        if (argc < first + 2) {
            usage();
        }
        return firstKey(delay, probe, parseKey(argv[first]), argv + first + 1);
    }
    if (mode == "keys" && argc >= 6) {
        return keys(argv[2], parseKey(argv[3]), std::atoi(argv[4]), argv + 5);
    }
    if (mode == "quiz") {
        return quiz(argv + 2);
    }
    usage();
    return 2;
}

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "latency: %s\n", failure.what());
        return 2;
    }
}
