#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace forms {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

// The X11 connection, where the windows live on one; none on other
// platforms (the offscreen one may offer a connection of its own, but no
// windows on it).
xcb_connection_t *x11()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto *native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

struct Atoms
{
    xcb_atom_t supported, supportingCheck, request, extents;
};

const Atoms &atoms(xcb_connection_t *c)
{
    static xcb_connection_t *internedOn = nullptr;
    static Atoms atoms{};
    if (internedOn == c) {
        return atoms;
    }
    // All four requests go out before the first answer is read: one round trip.
    const char *names[] = {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",
                           "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t found[4];
    for (int i = 0; i < 4; ++i) {
        const auto answer = reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        found[i] = answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    atoms = {found[0], found[1], found[2], found[3]};
    internedOn = c;
    return atoms;
}

// A property of 32-bit values (window ids, atoms, cardinals); empty if unset.
std::vector<uint32_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type)
{
    const auto answer = reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr));
    if (!answer || answer->format != 32 || answer->type != type) {
        return {};
    }
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(answer.get()));
    return {values, values + xcb_get_property_value_length(answer.get()) / 4};
}

enum class Manager {
    None,    // no window manager: no frames
    Answers, // one that takes the frame request
    Other,   // one that does not: its frames show only around windows on screen
};

// Which window manager runs. One that has gone may leave its root properties
// behind; its check window, which names itself, goes with it.
Manager windowManager(xcb_connection_t *c)
{
    const Atoms &names = atoms(c);
    const xcb_window_t root = rootWindow(c);
    const std::vector<uint32_t> check = property(c, root, names.supportingCheck, XCB_ATOM_WINDOW);
    if (check.size() != 1 ||
        property(c, check[0], names.supportingCheck, XCB_ATOM_WINDOW) != check) {
        return Manager::None;
    }
    const std::vector<uint32_t> supported = property(c, root, names.supported, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), names.request) != supported.end()
               ? Manager::Answers
               : Manager::Other;
}

// The frame a window manager has published on a window (left, right, top,
// bottom, in the screen's pixels), if it has.
std::optional<QMargins> publishedFrame(xcb_connection_t *c, xcb_window_t window)
{
    const std::vector<uint32_t> extents = property(c, window, atoms(c).extents, XCB_ATOM_CARDINAL);
    if (extents.size() != 4) {
        return std::nullopt;
    }
    const auto side = [](uint32_t pixels) { return static_cast<int>(pixels); };
    return QMargins(side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3]));
}

// Moves a native window to a place in the screen's pixels: its frame there,
// as Qt has told the window manager (placeOuter). Its size goes with it, as
// Qt gives it to the window manager for the window's fixed size: Qt's own
// account of a window's size in the screen's pixels can lose a pixel to the
// rounding of its corners at some places.
void moveNative(xcb_connection_t *c, QWidget *window, QPoint at)
{
    const QSize size = toScreenPixels(screenAtPixel(at), window->size());
    const uint32_t values[] = {static_cast<uint32_t>(at.x()), static_cast<uint32_t>(at.y()),
                               static_cast<uint32_t>(size.width()),
                               static_cast<uint32_t>(size.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

// Qt 6.4 tells the window manager that a window on a scaled desktop is
// resized in steps of the scale, rounded (2 pixels at 150 %), and a window
// manager that keeps to them (openbox) cuts a window of fixed, odd size by a
// pixel when it is moved. Steps of one pixel keep it whole; returns whether
// the steps were changed.
bool wholeSizeSteps(xcb_connection_t *c, QWidget *window)
{
    constexpr uint32_t ResizeSteps = 1U << 6; // PResizeInc
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<uint32_t> hints = property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    // flags, 4 obsolete, minimum, maximum, steps (width, height at 9, 10)
    if (hints.size() < 11 || !(hints[0] & ResizeSteps) || (hints[9] <= 1 && hints[10] <= 1)) {
        return false;
    }
    hints[9] = 1;
    hints[10] = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(hints.size()),
                        hints.data());
    return true;
}

// The place in the screen's pixels where a window not on screen yet is to
// come up.
const char *const PlaceOnShow = "sorvelPlaceOnShow";
// Whether that place is the frame's (or else the client area's).
const char *const PlacedByFrame = "sorvelPlacedByFrame";

// Tells the window manager where a window goes as Qt maps it.
class PlaceOnShowFilter final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (event->type() != QEvent::Show || !handle) {
            return false;
        }
        const QVariant outer = handle->property(PlaceOnShow);
        auto *widget = QWidget::find(handle->winId());
        xcb_connection_t *c = x11();
        if (!outer.isValid() || !widget || !c) {
            return false;
        }
        handle->setProperty(PlaceOnShow, QVariant());
        if (handle->property(PlacedByFrame).toBool()) {
            const QPoint at = outer.toPoint();
            handle->setFramePosition(toLogicalPixels(screenAtPixel(at), at));
        }
        moveNative(c, widget, outer.toPoint());
        // Qt tells the window manager the window's size steps again as it
        // maps it: once mapped, the window keeps its own size.
        QPointer<QWidget> shown = widget;
        QMetaObject::invokeMethod(
            widget,
            [shown, c, at = outer.toPoint()] {
                if (shown && wholeSizeSteps(c, shown)) {
                    moveNative(c, shown, at);
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

PlaceOnShowFilter &placeOnShow()
{
    static PlaceOnShowFilter filter;
    return filter;
}

// A frame at least as large as common desktops draw: GNOME's and KDE's
// 37-pixel title bars, icewm's 5-pixel borders. Room for it on screen is
// room for the frame the window will really get.
constexpr QMargins CommonFrame(5, 37, 5, 5);

// The frame last seen around any window with a title bar, of whatever kind:
// the best guess for a kind not seen yet.
std::optional<QMargins> &titledFrameSeen()
{
    static std::optional<QMargins> frame;
    return frame;
}

} // namespace

QMargins FrameOfKind::room(const QScreen *screen) const
{
    if (margins_) {
        return *margins_;
    }
    return titledFrameSeen().value_or(toScreenPixels(screen, CommonFrame));
}

void FrameOfKind::ask(QWidget *window)
{
    if (margins_ || asked_) {
        return;
    }
    if (!x11() || !window->isWindow()) {
        // The offscreen platform: no window manager to ask, and no frame
        // known before a window is shown.
        margins_ = QMargins();
        return;
    }
    askNative(static_cast<uintptr_t>(window->winId()));
}

void FrameOfKind::ask(QWindow *window)
{
    if (margins_ || asked_) {
        return;
    }
    if (!x11()) {
        margins_ = QMargins();
        return;
    }
    askNative(static_cast<uintptr_t>(window->winId()));
}

void FrameOfKind::askNative(uintptr_t id)
{
    xcb_connection_t *c = x11();
    switch (windowManager(c)) {
    case Manager::None:
        margins_ = QMargins();
        return;
    case Manager::Other:
        return;
    case Manager::Answers:
        break;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(id);
    request.type = atoms(c).request;
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    asked_ = id;
}

void FrameOfKind::takeAnswer()
{
    if (margins_ || !asked_) {
        return;
    }
    // The answer is a property on the window asked about; the server has it
    // once the window manager has set it, and one read tells.
    if (xcb_connection_t *c = x11()) {
        if (const std::optional<QMargins> answer =
                publishedFrame(c, static_cast<xcb_window_t>(asked_))) {
            margins_ = answer;
            asked_ = 0;
        }
    }
}

void FrameOfKind::seen(const std::optional<QMargins> &margins)
{
    if (margins) {
        margins_ = margins;
        asked_ = 0;
        if (margins->top() > 0) {
            titledFrameSeen() = margins;
        }
    }
}

std::optional<QMargins> frameAround(const QWidget *window)
{
    if (xcb_connection_t *c = x11()) {
        if (!window->testAttribute(Qt::WA_WState_Created)) {
            return std::nullopt;
        }
        if (windowManager(c) == Manager::None) {
            return QMargins();
        }
        // Framed, the window sits in the window manager's frame, no longer
        // on the root window; the frame published before (an answer to the
        // frame question, or the last showing's) is not around it yet. A
        // window manager that draws no frames (dwm) leaves the window on the
        // root window: once it has mapped it there, the window's frame is
        // the one it publishes, if any, and the border it has given the
        // window itself (dwm draws its borders so).
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto treeCookie = xcb_query_tree(c, id);
        const auto attributesCookie = xcb_get_window_attributes(c, id);
        const auto geometryCookie = xcb_get_geometry(c, id);
        const auto tree = reply(xcb_query_tree_reply(c, treeCookie, nullptr));
        const auto attributes =
            reply(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
        const auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
        if (!tree || !attributes || !geometry) {
            return std::nullopt;
        }
        if (tree->parent != tree->root) {
            return publishedFrame(c, id);
        }
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            return std::nullopt;
        }
        const int border = geometry->border_width;
        return publishedFrame(c, id).value_or(QMargins()) +
               QMargins(border, border, border, border);
    }
    // Elsewhere Qt's own account, which has no frame before the window is
    // framed.
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible()) {
        return std::nullopt;
    }
    return toScreenPixels(window->screen(), handle->frameMargins());
}

QPoint clientOnScreen(const QWidget *window)
{
    if (xcb_connection_t *c = x11(); c && window->testAttribute(Qt::WA_WState_Created)) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto answer = reply(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, rootWindow(c), 0, 0), nullptr));
        if (answer) {
            return {answer->dst_x, answer->dst_y};
        }
    }
    const QPoint logical = window->geometry().topLeft();
    return toScreenPixels(screenAtLogical(logical), logical);
}

void placeOuter(QWidget *window, QPoint outer, const std::optional<QMargins> &frame)
{
    xcb_connection_t *c = x11();
    QWindow *handle = window->windowHandle();
    if (c && handle && (window->windowFlags() & Qt::FramelessWindowHint)) {
        // A window without a frame is its own outer frame; placed by its
        // client area, it stands there whatever the window manager makes of
        // its wish for no frame at first (fluxbox frames it for a moment)
        // or answers when asked (icewm answers with a frame).
        const QPoint client = outer;
        const QRect logical(toLogicalPixels(screenAtPixel(client), client), window->size());
        if (window->geometry() != logical) {
            window->setGeometry(logical);
        }
        if (handle->geometry() != logical) {
            handle->setGeometry(logical);
        }
        if (handle->isVisible()) {
            wholeSizeSteps(c, window);
        } else {
            handle->setProperty(PlaceOnShow, client);
            handle->setProperty(PlacedByFrame, false);
            handle->installEventFilter(&placeOnShow());
        }
        moveNative(c, window, client);
        return;
    }
    if (c) {
        // The window manager is told to put the frame at the place: it knows
        // the frame it draws. Qt tells it so (the frame's, not the client
        // area's, gravity) while it has the window's position as the
        // frame's; an unmapped window's own geometry is brought in step
        // first, or Qt would move it again as it maps it, and tell the window
        // manager otherwise.
        const QRect logical(toLogicalPixels(screenAtPixel(outer), outer), window->size());
        if (handle && !handle->isVisible()) {
            // Qt brings its window's geometry in step with the widget's as
            // it maps it, and tells the window manager to place the client
            // area then; the frame's place is told it last, just before.
            if (window->geometry() != logical) {
                window->setGeometry(logical);
            }
            handle->setProperty(PlaceOnShow, outer);
            handle->setProperty(PlacedByFrame, true);
            handle->installEventFilter(&placeOnShow());
            moveNative(c, window, outer);
            return;
        }
        if (handle) {
            handle->setFramePosition(logical.topLeft());
            wholeSizeSteps(c, window); // which Qt has just told again
        }
        // Qt's logical place may be a pixel off the screen's own.
        moveNative(c, window, outer);
        return;
    }
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        return; // Qt keeps a place given before as the frame's
    }
    const QMargins margins = frame.value_or(QMargins());
    const QPoint clientAt = outer + QPoint(margins.left(), margins.top());
    const QRect client(toLogicalPixels(screenAtPixel(clientAt), clientAt), window->size());
    if (client != window->geometry()) {
        window->setGeometry(client);
    }
}

namespace {

qreal ratioOf(const QScreen *screen)
{
    return screen ? screen->devicePixelRatio() : 1.0;
}

QPoint originOf(const QScreen *screen)
{
    return screen ? screen->geometry().topLeft() : QPoint();
}

int scaled(qreal value, qreal scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// The screen whose area, in the coordinates areaOf gives, holds the place;
// else the one nearest to it.
template <typename Area> QScreen *screenHolding(QPoint place, Area areaOf)
{
    QScreen *nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = areaOf(screen);
        if (area.contains(place)) {
            return screen;
        }
        const qint64 dx = std::max({area.left() - place.x(), place.x() - area.right(), 0});
        const qint64 dy = std::max({area.top() - place.y(), place.y() - area.bottom(), 0});
        if (nearestDistance < 0 || dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

} // namespace

QScreen *screenAtPixel(QPoint pixels)
{
    return screenHolding(pixels, [](const QScreen *screen) {
        return QRect(originOf(screen), toScreenPixels(screen, screen->geometry().size()));
    });
}

QScreen *screenAtLogical(QPoint logical)
{
    return screenHolding(logical, [](const QScreen *screen) { return screen->geometry(); });
}

QPoint toScreenPixels(const QScreen *screen, QPoint logical)
{
    const QPoint origin = originOf(screen);
    return origin + offsetInScreenPixels(screen, logical - origin);
}

QPoint toLogicalPixels(const QScreen *screen, QPoint pixels)
{
    const QPoint origin = originOf(screen);
    const qreal scale = 1.0 / ratioOf(screen);
    const QPoint offset = pixels - origin;
    return origin + QPoint(scaled(offset.x(), scale), scaled(offset.y(), scale));
}

int toScreenPixels(const QScreen *screen, int length)
{
    return scaled(length, ratioOf(screen));
}

QSize toScreenPixels(const QScreen *screen, QSize logical)
{
    return {toScreenPixels(screen, logical.width()), toScreenPixels(screen, logical.height())};
}

QMargins toScreenPixels(const QScreen *screen, QMargins logical)
{
    return {toScreenPixels(screen, logical.left()), toScreenPixels(screen, logical.top()),
            toScreenPixels(screen, logical.right()), toScreenPixels(screen, logical.bottom())};
}

QPoint offsetInScreenPixels(const QScreen *screen, QPoint offset)
{
    return {toScreenPixels(screen, offset.x()), toScreenPixels(screen, offset.y())};
}

QRect availableArea(const QScreen *screen)
{
    if (!screen) {
        return {};
    }
    const QRect logical = screen->availableGeometry();
    return {toScreenPixels(screen, logical.topLeft()),
            toScreenPixels(screen, logical.bottomRight() + QPoint(1, 1)) - QPoint(1, 1)};
}

} // namespace forms
