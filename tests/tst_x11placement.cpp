// On a real X server (tests/e2e/x11_session.sh): the window-manager code
// under window managers of each kind, and each behaviour of Qt's that the
// program leans on (docs/ARCHITECTURE.md lists them), so that a Qt that
// stops behaving so fails here rather than on a player's desktop. Run at
// 96 dpi and at 144 (150 per cent), where Qt tells the window manager size
// steps of its own.

#include "firstframe.h"
#include "frames.h"
#include "inputmethod.h"
#include "pixels.h"
#include "placing.h"
#include "screenreader.h"
#include "windowmanager.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <cstring>
#include <memory>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <thread>

using sorvel::WindowManager;
using sorvel::x11::reply;

// What a failed comparison prints.
char *toString(const std::optional<QPoint> &p)
{
    return p ? QTest::toString(*p) : qstrdup("none");
}
char *toString(const std::optional<QMargins> &m)
{
    return m ? qstrdup(QStringLiteral("(%1, %2, %3, %4)")
                           .arg(m->left())
                           .arg(m->top())
                           .arg(m->right())
                           .arg(m->bottom())
                           .toUtf8()
                           .constData())
             : qstrdup("none");
}

namespace {

// How long a test waits for the X server or a window manager before it
// gives up: a verdict never rests on it.
constexpr int PatienceMs = 60000;

// Handles events until condition holds; false if the patience ran out.
template <typename Condition> bool waitUntil(Condition condition, int patienceMs = PatienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

xcb_connection_t *qtConnection()
{
    return sorvel::x11::connection();
}

xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t idOf(const QWidget *w)
{
    return static_cast<xcb_window_t>(w->winId());
}

// WM_NORMAL_HINTS as Qt has written them so far: read on its own connection,
// after all it has sent.
std::vector<uint32_t> sizeHints(const QWidget *w)
{
    return sorvel::x11::property(qtConnection(), idOf(w), XCB_ATOM_WM_NORMAL_HINTS,
                                 XCB_ATOM_WM_SIZE_HINTS);
}

// The root window's _NET_CLIENT_LIST, the windows a window manager says it
// manages; none while no window manager has published one.
std::optional<std::vector<uint32_t>> clientList()
{
    xcb_connection_t *c = qtConnection();
    const auto list = reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, sorvel::x11::rootWindow(c), atomNamed(c, "_NET_CLIENT_LIST"),
                         XCB_ATOM_WINDOW, 0, 1024),
        nullptr));
    if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32) {
        return std::nullopt;
    }
    const auto *windows = static_cast<const uint32_t *>(xcb_get_property_value(list.get()));
    return std::vector<uint32_t>(windows, windows + xcb_get_property_value_length(list.get()) / 4);
}

// The resize steps told the window manager, (0, 0) for none.
QSize sizeSteps(const QWidget *w)
{
    const std::vector<uint32_t> hints = sizeHints(w);
    constexpr uint32_t ResizeSteps = 1U << 6;
    if (hints.size() < 11 || !(hints[0] & ResizeSteps)) {
        return {0, 0};
    }
    return {static_cast<int>(hints[9]), static_cast<int>(hints[10])};
}

// The window's gravity as told the window manager, 0 for none.
uint32_t gravity(const QWidget *w)
{
    const std::vector<uint32_t> hints = sizeHints(w);
    constexpr uint32_t WindowGravity = 1U << 9;
    return hints.size() >= 18 && (hints[0] & WindowGravity) ? hints[17] : 0;
}

uint8_t mapState(const QWidget *w)
{
    const auto answer = reply(xcb_get_window_attributes_reply(
        qtConnection(), xcb_get_window_attributes(qtConnection(), idOf(w)), nullptr));
    return answer ? answer->map_state : uint8_t{XCB_MAP_STATE_UNMAPPED};
}

// The window's size on the screen, in the screen's pixels.
QSize sizeOnScreen(const QWidget *w)
{
    const auto answer = reply(
        xcb_get_geometry_reply(qtConnection(), xcb_get_geometry(qtConnection(), idOf(w)), nullptr));
    return answer ? QSize(answer->width, answer->height) : QSize();
}

// A frame as the X server has it, in its own pixels.
std::optional<QMargins> plain(const std::optional<sorvel::ScreenFrame> &frame)
{
    return frame ? std::optional(frame->pixels()) : std::nullopt;
}

// Where the top-left corner of a window's client area stands on the screen.
QPoint clientOnScreen(const QWidget *w)
{
    return sorvel::clientOnScreen(w).pixels();
}

// Where the outer frame's top-left corner stands, once the window manager
// has framed the window; none before.
std::optional<QPoint> outerPlace(const QWidget *w)
{
    if (mapState(w) != XCB_MAP_STATE_VIEWABLE) {
        return std::nullopt;
    }
    const std::optional<QMargins> frame = plain(sorvel::frameAround(w));
    if (!frame) {
        return std::nullopt;
    }
    return clientOnScreen(w) - QPoint(frame->left(), frame->top());
}

// A fixed-size window of one colour, of odd size: a window manager that
// keeps to Qt's size steps of 2 would cut it by a pixel.
class Plain : public QWidget
{
public:
    explicit Plain(bool titled, QColor colour = Qt::magenta) : colour_(colour)
    {
        setWindowFlags(titled ? Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              : Qt::Window | Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("placement test"));
        setFixedSize(201, 101);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

// Counts the events of one type that reach an object.
class Counter final : public QObject
{
public:
    Counter(QObject *watched, QEvent::Type type) : type_(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

// A client message of a type of the test's own, seen (and swallowed) as Qt
// handles it: it tells that everything sent before it has been read.
class Marker final : public QAbstractNativeEventFilter
{
public:
    explicit Marker(xcb_atom_t type) : type_(type)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Marker() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool seen = false;

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
            static_cast<const xcb_client_message_event_t *>(message)->type == type_) {
            seen = true;
            return true;
        }
        return false;
    }

private:
    xcb_atom_t type_;
};

// Every focus change told to a screen reader, in order.
class FocusHeard
{
public:
    static inline QList<QObject *> focused;

    FocusHeard()
    {
        focused.clear();
        previous_ = QAccessible::installUpdateHandler(&heard);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~FocusHeard()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    FocusHeard(const FocusHeard &) = delete;
    FocusHeard &operator=(const FocusHeard &) = delete;

private:
    static void heard(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Focus) {
            focused.append(event->object());
        }
    }
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace

class TestX11Placement : public QObject
{
    Q_OBJECT

    std::unique_ptr<QProcess> manager_;
    QTemporaryDir work_;

    QString requestLog() const { return work_.filePath(QStringLiteral("requests.log")); }
    int requestsLogged() const
    {
        QFile log(requestLog());
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }

    // Starts a window manager: openbox, or the stand-in with the options
    // given ("" for none), and waits until the program sees it run.
    bool runManager(const QString &kind, WindowManager expected)
    {
        if (!stopManager()) {
            return false;
        }
        if (kind.isNull()) {
            return true;
        }
        QFile::remove(requestLog());
        xcb_delete_property(qtConnection(), sorvel::x11::rootWindow(qtConnection()),
                            atomNamed(qtConnection(), "_NET_CLIENT_LIST"));
        manager_ = std::make_unique<QProcess>();
        manager_->setStandardInputFile(QProcess::nullDevice());
        manager_->setStandardOutputFile(work_.filePath(QStringLiteral("manager.log")));
        manager_->setStandardErrorFile(work_.filePath(QStringLiteral("manager.log")),
                                       QIODevice::Append);
        if (kind == QLatin1String("openbox")) {
            manager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        } else {
            QStringList arguments{qEnvironmentVariable("SORVEL_STAND_IN_WM"), requestLog()};
            arguments += kind.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            manager_->start(qEnvironmentVariable("SORVEL_PYTHON"), arguments);
        }
        if (!manager_->waitForStarted(PatienceMs)) {
            qWarning("the window manager did not start");
            return false;
        }
        if (!waitUntil([&] { return sorvel::windowManager() == expected; })) {
            return false;
        }
        // openbox takes a window mapped while it starts for none of its
        // own, and manages nothing more: it is ready once it has listed the
        // windows it found, the last thing it tells as it starts.
        return kind != QLatin1String("openbox") ||
               waitUntil([] { return clientList().has_value(); });
    }

    bool stopManager()
    {
        if (manager_) {
            manager_->terminate();
            if (!manager_->waitForFinished(PatienceMs)) {
                manager_->kill();
                manager_->waitForFinished(PatienceMs);
            }
            manager_.reset();
        }
        return waitUntil([] { return sorvel::windowManager() == WindowManager::None; });
    }

    // The place given, in the screen's pixels, of a logical place.
    static QPoint pixels(QPoint logical)
    {
        return sorvel::toScreenPixels(sorvel::screenAtLogical(logical), logical).pixels();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qtConnection(), "runs on the X11 platform only (tests/e2e/x11_session.sh)");
        QVERIFY(work_.isValid());
        QVERIFY(!qEnvironmentVariable("SORVEL_STAND_IN_WM").isEmpty());
    }

    void cleanup() { QVERIFY(stopManager()); }

    // --- The window-manager code ---------------------------------------------

    // The frame a window of a kind gets, asked before the first is shown and
    // seen around it once shown, under each kind of window manager.
    void frameOfKind_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<WindowManager>("kind");
        QTest::addColumn<int>("requests");
        QTest::addColumn<std::optional<QMargins>>("answer"); // before showing
        QTest::addColumn<std::optional<QMargins>>("seen");   // once shown
        using M = std::optional<QMargins>;
        QTest::newRow("none") << QString() << WindowManager::None << 0 << M(QMargins())
                              << M(QMargins());
        QTest::newRow("answered before shown")
            << "--answer" << WindowManager::Answers << 1 << M(QMargins(0, 24, 0, 0))
            << M(QMargins(0, 24, 0, 0));
        QTest::newRow("answered once mapped")
            << "" << WindowManager::Answers << 1 << M() << M(QMargins(0, 24, 0, 0));
        QTest::newRow("never answered") << "--mute" << WindowManager::Answers << 1 << M() << M();
        QTest::newRow("request not offered")
            << "--unlisted" << WindowManager::Other << 0 << M() << M(QMargins(0, 24, 0, 0));
        QTest::newRow("no reparenting, a border")
            << "--bare" << WindowManager::Other << 0 << M() << M(QMargins(1, 1, 1, 1));
        QTest::newRow("no reparenting, a frame published")
            << "--bare-published" << WindowManager::Other << 0 << M() << M(QMargins(3, 3, 3, 3));
    }
    void frameOfKind()
    {
        QFETCH(QString, manager);
        QFETCH(WindowManager, kind);
        QFETCH(int, requests);
        QFETCH(std::optional<QMargins>, answer);
        QFETCH(std::optional<QMargins>, seen);
        QVERIFY(runManager(manager, kind));

        Plain window(true);
        sorvel::FrameMemory frames;
        const sorvel::FrameKind titled = sorvel::FrameKind::Titled;
        frames.add(&window, titled);
        frames.ask(&window);
        if (requests > 0) {
            // The request has reached the window manager: an answer it gives
            // at once is in.
            QTRY_COMPARE_WITH_TIMEOUT(requestsLogged(), requests, PatienceMs);
        }
        frames.takeAnswer(titled);
        QCOMPARE(plain(frames.ofKind(titled)), answer);

        window.move(400, 300);
        window.show();
        // Once on screen where the window manager puts it, a frame it tells is
        // told (the stand-in publishes it before it maps the window).
        QTRY_COMPARE_WITH_TIMEOUT(mapState(&window), uint8_t{XCB_MAP_STATE_VIEWABLE}, PatienceMs);
        QCOMPARE(plain(sorvel::frameAround(&window)), seen);
        QCOMPARE(plain(frames.of(&window)), seen ? seen : answer);
        frames.seen(titled, sorvel::frameAround(&window));
        QCOMPARE(plain(frames.ofKind(titled)), seen ? seen : answer);
        QCOMPARE(requestsLogged(), requests);
    }

    // What the frame memory keeps of a window's frame holds until the X
    // server says it changed: a frame the window manager publishes anew is
    // seen once its event is in, while the window stays on screen.
    void frameFollowsItsEvents()
    {
        QVERIFY(runManager(QStringLiteral("--answer"), WindowManager::Answers));
        Plain window(true);
        sorvel::FrameMemory frames;
        frames.add(&window, sorvel::FrameKind::Titled);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(plain(frames.of(&window)), std::optional(QMargins(0, 24, 0, 0)),
                                  PatienceMs);
        // As a window manager that gives the window another frame does.
        xcb_connection_t *c = qtConnection();
        const uint32_t extents[] = {0, 0, 31, 0}; // left, right, top, bottom
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, idOf(&window),
                            atomNamed(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
        xcb_flush(c);
        QTRY_COMPARE_WITH_TIMEOUT(plain(frames.of(&window)), std::optional(QMargins(0, 31, 0, 0)),
                                  PatienceMs);
        // Hidden, the window keeps the frame it had, and so does its kind.
        frames.leaving(&window);
        window.hide();
        QCOMPARE(plain(frames.of(&window)), std::optional(QMargins(0, 31, 0, 0)));
        QCOMPARE(plain(frames.ofKind(sorvel::FrameKind::Titled)),
                 std::optional(QMargins(0, 31, 0, 0)));
    }

    // The window manager is found again when it changes, and a window shown
    // under the new one has the new one's frame. (A window is made for each
    // manager: the X server maps the windows a manager that goes had
    // framed.)
    void windowManagerReplaced()
    {
        QCOMPARE(sorvel::windowManager(), WindowManager::None);
        sorvel::FrameMemory frames;
        const sorvel::FrameKind kind = sorvel::FrameKind::Titled;
        {
            Plain window(true);
            sorvel::FrameMemory none;
            none.add(&window, kind);
            none.ask(&window);
            QCOMPARE(plain(none.ofKind(kind)), std::optional<QMargins>(QMargins()));
        }

        // Started: seen from the root window's properties.
        QVERIFY(runManager(QStringLiteral("--answer --title 20"), WindowManager::Answers));
        {
            Plain window(true);
            frames.add(&window, kind);
            frames.ask(&window);
            QTRY_COMPARE_WITH_TIMEOUT(requestsLogged(), 1, PatienceMs);
            frames.takeAnswer(kind);
            QCOMPARE(plain(frames.ofKind(kind)), std::optional<QMargins>(QMargins(0, 20, 0, 0)));
        }

        // Gone, its root properties left behind: seen from its check window.
        manager_->kill();
        manager_->waitForFinished(PatienceMs);
        manager_.reset();
        QTRY_COMPARE_WITH_TIMEOUT(sorvel::windowManager(), WindowManager::None, PatienceMs);

        // Another, which takes no frame request and draws another frame: the
        // kind learns it from a window shown.
        QVERIFY(runManager(QStringLiteral("--unlisted --title 30"), WindowManager::Other));
        {
            Plain window(true);
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(outerPlace(&window).has_value(), PatienceMs);
            frames.seen(kind, sorvel::frameAround(&window));
            QCOMPARE(plain(frames.ofKind(kind)), std::optional<QMargins>(QMargins(0, 30, 0, 0)));
        }

        // Then one that answers again.
        QVERIFY(runManager(QStringLiteral("--answer --title 26"), WindowManager::Answers));
        Plain another(true);
        sorvel::FrameMemory second;
        second.add(&another, kind);
        second.ask(&another);
        QTRY_COMPARE_WITH_TIMEOUT(requestsLogged(), 1, PatienceMs);
        second.takeAnswer(kind);
        QCOMPARE(plain(second.ofKind(kind)), std::optional<QMargins>(QMargins(0, 26, 0, 0)));
    }

    // The window-manager code speaks to the root window of the X screen Qt
    // opens its windows on, which on a display of two screens need not be
    // the first (x11_session.sh --second-screen runs this on the second);
    // and a window put on another of the display's screens is still found
    // where it stands.
    void rootOfQtsScreen()
    {
        xcb_connection_t *c = qtConnection();
        const auto rootOf = [c](const QWidget *w) {
            const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, idOf(w)), nullptr));
            return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
        };
        Plain window(false);
        window.winId();
        QCOMPARE(sorvel::x11::rootWindow(c), rootOf(&window));

        const QList<QScreen *> siblings = window.screen()->virtualSiblings();
        for (QScreen *other : QGuiApplication::screens()) {
            if (siblings.contains(other)) {
                continue;
            }
            Plain elsewhere(false);
            elsewhere.setScreen(other);
            const QPoint at = other->geometry().topLeft() + QPoint(30, 40);
            elsewhere.move(at);
            elsewhere.show();
            QTRY_COMPARE_WITH_TIMEOUT(mapState(&elsewhere), uint8_t{XCB_MAP_STATE_VIEWABLE},
                                      PatienceMs);
            QVERIFY(rootOf(&elsewhere) != sorvel::x11::rootWindow(c));
            QCOMPARE(clientOnScreen(&elsewhere), sorvel::toScreenPixels(other, at).pixels());
        }
    }

    // --- What the placement relies on Qt for -------------------------------

    // Qt sends a window its Show event before it maps it, and writes the
    // gravity as the position policy has it then: the place on show is the
    // frame's once the Show event sets the frame's position, the client
    // area's once it sets the client area's.
    void showEventBeforeMapping_data()
    {
        QTest::addColumn<bool>("madeByFrame");
        QTest::addColumn<bool>("frameOnShow");
        QTest::addColumn<uint32_t>("expected");
        QTest::newRow("frame's place on show") << false << true << uint32_t{XCB_GRAVITY_NORTH_WEST};
        QTest::newRow("client area's place on show")
            << true << false << uint32_t{XCB_GRAVITY_STATIC};
    }
    void showEventBeforeMapping()
    {
        QFETCH(bool, madeByFrame);
        QFETCH(bool, frameOnShow);
        QFETCH(uint32_t, expected);
        // No window manager: Qt's map request maps the window at once.
        Plain window(true);
        sorvel::placeBeforeMade(&window, QPoint(300, 200), madeByFrame);
        window.winId();
        class OnShow final : public QObject
        {
        public:
            bool frameOnShow = false;
            int shows = 0;
            uint8_t stateAtShow = 0xff;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show) {
                    auto *handle = static_cast<QWindow *>(watched);
                    ++shows;
                    stateAtShow = mapState(QWidget::find(handle->winId()));
                    if (frameOnShow) {
                        handle->setFramePosition(QPoint(320, 220));
                    } else {
                        handle->setPosition(QPoint(320, 220));
                    }
                }
                return false;
            }
        } onShow;
        onShow.frameOnShow = frameOnShow;
        window.windowHandle()->installEventFilter(&onShow);
        window.show();
        QCOMPARE(onShow.shows, 1);
        QCOMPARE(onShow.stateAtShow, uint8_t{XCB_MAP_STATE_UNMAPPED});
        QCOMPARE(gravity(&window), expected);
        QTRY_COMPARE_WITH_TIMEOUT(mapState(&window), uint8_t{XCB_MAP_STATE_VIEWABLE}, PatienceMs);
    }

    // A window not made yet, placed by its frame or its client area, comes
    // up there under a window manager that frames it.
    void placeBeforeMade_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::newRow("by the frame") << true;
        QTest::newRow("by the client area") << false;
    }
    void placeBeforeMade()
    {
        QFETCH(bool, titled);
        QVERIFY(runManager(QStringLiteral("--answer"), WindowManager::Answers));
        Plain window(titled);
        const QPoint logical(300, 200);
        sorvel::placeBeforeMade(&window, logical, titled);
        window.show();
        QCOMPARE(gravity(&window),
                 titled ? uint32_t{XCB_GRAVITY_NORTH_WEST} : uint32_t{XCB_GRAVITY_STATIC});
        if (titled) {
            QTRY_COMPARE_WITH_TIMEOUT(outerPlace(&window), std::optional(pixels(logical)),
                                      PatienceMs);
            QVERIFY(sorvel::frameAround(&window)->pixels().top() > 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(outerPlace(&window).has_value(), PatienceMs);
            QCOMPARE(clientOnScreen(&window), pixels(logical));
        }
    }

    // placeOuter: a window comes up with its outer frame where it is placed,
    // whole, and moves there again once on screen.
    void placeOuter_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::newRow("titled") << true;
        QTest::newRow("borderless") << false;
    }
    void placeOuter()
    {
        QFETCH(bool, titled);
        QVERIFY(runManager(QStringLiteral("--answer"), WindowManager::Answers));
        Plain window(titled);
        window.winId();
        const QSize whole = sorvel::toScreenPixels(window.screen(), window.size()).pixels();

        const QPoint first(453, 311);
        sorvel::placeOuter(&window, sorvel::ScreenPoint(first));
        window.show();
        // A window without a frame is placed by its client area.
        const auto placed = [&] {
            return titled                            ? outerPlace(&window)
                   : outerPlace(&window).has_value() ? std::optional(clientOnScreen(&window))
                                                     : std::nullopt;
        };
        QTRY_COMPARE_WITH_TIMEOUT(placed(), std::optional(first), PatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(sizeSteps(&window).width() <= 1, PatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(sizeOnScreen(&window), whole, PatienceMs);

        const QPoint second(701, 455);
        sorvel::placeOuter(&window, sorvel::ScreenPoint(second));
        QTRY_COMPARE_WITH_TIMEOUT(placed(), std::optional(second), PatienceMs);
        QVERIFY(sizeSteps(&window).width() <= 1 && sizeSteps(&window).height() <= 1);
        QTRY_COMPARE_WITH_TIMEOUT(sizeOnScreen(&window), whole, PatienceMs);
    }

    // On a scaled desktop Qt tells the window manager size steps of the
    // scale; placeOuter rewrites them behind Qt's back, and any hints Qt
    // writes later bring its own back, which placeOuter then undoes again.
    void sizeStepsRewritten()
    {
        QVERIFY(runManager(QStringLiteral("--answer"), WindowManager::Answers));
        Plain window(true);
        window.winId();
        if (window.windowHandle()->devicePixelRatio() == 1.0) {
            QSKIP("Qt tells no size steps on an unscaled desktop");
        }
        const QPoint at(453, 311);
        sorvel::placeOuter(&window, sorvel::ScreenPoint(at));
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(outerPlace(&window), std::optional(at), PatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(sizeSteps(&window), QSize(1, 1), PatienceMs);

        // Qt moves the window and writes its hints again.
        QWindow *handle = window.windowHandle();
        handle->setPosition(handle->position() + QPoint(10, 10));
        const QSize qtSteps = sizeSteps(&window);
        QVERIFY2(qtSteps.width() > 1 && qtSteps.height() > 1,
                 "Qt no longer writes its size steps again as it moves a window");
        // The move lands before the window is placed again. (Where exactly
        // depends on when Qt has learnt the frame's size, which is not the
        // matter here.)
        QTRY_VERIFY_WITH_TIMEOUT(outerPlace(&window).has_value() && outerPlace(&window) != at,
                                 PatienceMs);

        sorvel::placeOuter(&window, sorvel::ScreenPoint(at));
        QCOMPARE(sizeSteps(&window), QSize(1, 1));
        QTRY_COMPARE_WITH_TIMEOUT(outerPlace(&window), std::optional(at), PatienceMs);
    }

    // waitForFirstFrame: once it has seen the first paint, the frame is with
    // the X server, with no more events handled.
    void firstFrameOut()
    {
        Plain window(false, Qt::magenta);
        Counter paints(&window, QEvent::Paint);
        window.move(200, 150);
        window.show();
        sorvel::waitForFirstFrame(&window, PatienceMs);
        QVERIFY(paints.count > 0);

        // Read through a connection of the test's own, while Qt's event loop
        // stands still.
        xcb_connection_t *own = xcb_connect(nullptr, nullptr);
        QVERIFY(own && !xcb_connection_has_error(own));
        const auto disconnect = qScopeGuard([own] { xcb_disconnect(own); });
        const QPoint centre = clientOnScreen(&window) + QPoint(100, 50);
        const xcb_window_t root = sorvel::x11::rootWindow(own);
        const auto pixel = [&] {
            const auto image = reply(
                xcb_get_image_reply(own,
                                    xcb_get_image(own, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                                  static_cast<int16_t>(centre.x()),
                                                  static_cast<int16_t>(centre.y()), 1, 1, ~0U),
                                    nullptr));
            if (!image || xcb_get_image_data_length(image.get()) < 4) {
                return 0U;
            }
            uint32_t value = 0;
            std::memcpy(&value, xcb_get_image_data(image.get()), 4);
            return value & 0xffffffU;
        };
        const QDeadlineTimer deadline(PatienceMs);
        while (pixel() != 0xff00ffU && !deadline.hasExpired()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        QCOMPARE(pixel(), 0xff00ffU);
    }

    // The X11 platform counts a window manager's close request as user
    // input: while events are handled as waitForFirstFrame handles them
    // (ExcludeUserInputEvents), the request waits, and once they are handled
    // as usual again it is delivered, once, with the next event.
    void closeRequestHeld()
    {
        Plain window(true);
        Counter closes(&window, QEvent::Close);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(mapState(&window), uint8_t{XCB_MAP_STATE_VIEWABLE}, PatienceMs);

        xcb_connection_t *own = xcb_connect(nullptr, nullptr);
        QVERIFY(own && !xcb_connection_has_error(own));
        const auto disconnect = qScopeGuard([own] { xcb_disconnect(own); });
        Marker marker(atomNamed(qtConnection(), "SORVEL_TEST_MARKER"));
        const auto send = [&](xcb_atom_t type, uint32_t value) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = idOf(&window);
            message.type = type;
            message.data.data32[0] = value;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(own, 0, idOf(&window), XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&message));
        };
        send(atomNamed(own, "WM_PROTOCOLS"), atomNamed(own, "WM_DELETE_WINDOW"));
        send(atomNamed(own, "SORVEL_TEST_MARKER"), 0);
        xcb_flush(own);

        // As waitForFirstFrame handles events, until the message sent after
        // the close request has been handled.
        QTimer wake;
        wake.start(10);
        const QDeadlineTimer deadline(PatienceMs);
        while (!marker.seen && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
        QVERIFY(marker.seen);
        QCOMPARE(closes.count, 0);
        QVERIFY(window.isVisible());

        // Held, not lost. Qt reads its X11 queue again only once the event
        // loop is woken, by the next event from the X server or one posted
        // (the program's next steps, making the other windows, bring both);
        // the held request then comes first, and closes the window, once.
        send(atomNamed(own, "SORVEL_TEST_MARKER"), 1);
        xcb_flush(own);
        QTRY_COMPARE_WITH_TIMEOUT(closes.count, 1, PatienceMs);
        QVERIFY(!window.isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(closes.count, 1);
    }

    // takeKeysAsTyped: Qt's input-method support, asking the focused box
    // whether it takes an input method, finds that the box set so does not,
    // while the box answers every other question itself.
    void inputMethodRefused()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *typed = new QLineEdit(QStringLiteral("romaji"));
        auto *composed = new QLineEdit;
        layout->addWidget(typed);
        layout->addWidget(composed);
        sorvel::takeKeysAsTyped(typed);
        window.show();
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), PatienceMs);

        // As the platform's input context asks, where one is loaded, and as
        // Qt asks for it: a query event sent to the focus object.
        QPlatformInputContext *context =
            QGuiApplicationPrivate::platformIntegration()->inputContext();
        const auto accepted = [](QObject *box) {
            QInputMethodQueryEvent enabled(Qt::ImEnabled);
            QCoreApplication::sendEvent(box, &enabled);
            return enabled.value(Qt::ImEnabled).toBool();
        };
        // Qt on X11 loads its own compose-key context when no input method
        // is named; without any, there would be no asking to check.
        QVERIFY2(context, "no platform input context is loaded");
        composed->setFocus();
        QCOMPARE(QGuiApplication::focusObject(), composed);
        QVERIFY(accepted(composed));
        QVERIFY(context->inputMethodAccepted());

        typed->setFocus();
        QCOMPARE(QGuiApplication::focusObject(), typed);
        QVERIFY(!accepted(typed));
        QVERIFY(!context->inputMethodAccepted());
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImSurroundingText |
                                     Qt::ImMaximumTextLength);
        QCoreApplication::sendEvent(typed, &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), false);
        QCOMPARE(query.value(Qt::ImSurroundingText).toString(), QStringLiteral("romaji"));
        QCOMPARE(query.value(Qt::ImMaximumTextLength).toInt(), typed->maxLength());
    }

    // A control that moves the focus on as it takes it: Qt tells a screen
    // reader of the control last, and tellFocusAgain names where the focus
    // ended.
    void focusToldAgain_data()
    {
        QTest::addColumn<bool>("toldAgain");
        QTest::newRow("as Qt tells it") << false;
        QTest::newRow("told again") << true;
    }
    void focusToldAgain()
    {
        QFETCH(bool, toldAgain);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QPushButton(QStringLiteral("First"));
        auto *radio = new QRadioButton(QStringLiteral("Custom"));
        auto *count = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(radio);
        layout->addWidget(count);
        class MovesOn final : public QObject
        {
        public:
            QWidget *to = nullptr;
            bool toldAgain = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::FocusIn) {
                    to->setFocus(Qt::OtherFocusReason);
                    if (toldAgain) {
                        sorvel::tellFocusAgain(to);
                    }
                }
                return false;
            }
        } movesOn;
        movesOn.to = count;
        movesOn.toldAgain = toldAgain;
        radio->installEventFilter(&movesOn);
        window.show();
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), PatienceMs);
        first->setFocus();

        const FocusHeard heard;
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(count->hasFocus(), true);
        QCOMPARE(FocusHeard::focused, (QList<QObject *>{count, radio}));
        if (toldAgain) {
            QTRY_VERIFY_WITH_TIMEOUT(FocusHeard::focused.size() > 2, PatienceMs);
            QCOMPARE(FocusHeard::focused.last(), count);
        }
    }
};

QTEST_MAIN(TestX11Placement)
#include "tst_x11placement.moc"
