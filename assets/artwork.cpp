#include "artwork.h"

#include "glyphs.h"
#include "iconsizes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <vector>

namespace assets {

// Every enumerator once, in order: the prefetch decodes them in this order.
static_assert([] {
    for (std::size_t i = 0; i < WindowPictures.size(); ++i) {
        if (static_cast<std::size_t>(WindowPictures[i]) != i) {
            return false;
        }
    }
    return true;
}());

QString windowPictureName(WindowPicture picture)
{
    switch (picture) {
    case WindowPicture::Start:
        return QStringLiteral("start");
    case WindowPicture::Quiz:
        return QStringLiteral("quiz");
    case WindowPicture::AboutFrame:
        return QStringLiteral("about-frame");
    case WindowPicture::AboutBanner:
        return QStringLiteral("about-banner");
    case WindowPicture::Results:
        return QStringLiteral("results");
    case WindowPicture::Help:
        return QStringLiteral("help");
    }
    throw std::logic_error("no such window picture");
}

namespace {

bool wantsDouble(qreal devicePixelRatio)
{
    return devicePixelRatio > 1;
}

// Where the window picture's drawing for the ratio lies in the resources.
QString picturePath(WindowPicture picture, bool sharp)
{
    return QStringLiteral(":/artwork/") + windowPictureName(picture) +
           (sharp ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

QString iconPath(int size)
{
    return QStringLiteral(":/icons/sorvel-katakana-%1.png").arg(size);
}

// A picture a PicturePrefetch decodes: one of the icon's sizes, or a window
// picture.
struct Prefetched
{
    int iconSize = 0;
    WindowPicture picture = WindowPicture::Start;
    // Decoded only once the first such picture is requested.
    bool later = false;
    enum class Stage { Waiting, Decoded, Taken } stage = Stage::Waiting;
    QImage decoded;
    // Whether decoded is the drawing at twice the pixels.
    bool sharp = false;
};

// What the thread of the prefetch that lives now and the main thread share:
// all under prefetchLock().
struct PrefetchState
{
    std::vector<Prefetched> pictures; // in the order decoded
    std::condition_variable changed;
    bool held = true;
    bool ending = false;
    // Whether the window pictures are decoded for a ratio above 1: the
    // ratio last told, 1 until then.
    bool sharp = false;

    Prefetched *find(WindowPicture picture)
    {
        const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const Prefetched &p) {
            return p.iconSize == 0 && p.picture == picture;
        });
        return found == pictures.end() ? nullptr : &*found;
    }
    Prefetched *find(int iconSize)
    {
        const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const Prefetched &p) {
            return p.iconSize == iconSize;
        });
        return found == pictures.end() ? nullptr : &*found;
    }
    // The next picture for the thread to decode: not taken, not held back,
    // and not decoded already for the ratio known now.
    Prefetched *next()
    {
        for (Prefetched &p : pictures) {
            if (p.stage == Prefetched::Stage::Taken || (p.later && held)) {
                continue;
            }
            if (p.stage == Prefetched::Stage::Waiting || (p.iconSize == 0 && p.sharp != sharp)) {
                return &p;
            }
        }
        return nullptr;
    }
    void tell(qreal devicePixelRatio)
    {
        sharp = wantsDouble(devicePixelRatio);
        changed.notify_all();
    }
    void release()
    {
        held = false;
        changed.notify_all();
    }
};

std::mutex &prefetchLock()
{
    static std::mutex lock;
    return lock;
}

// The prefetch that lives now, if one does; its owner sets and clears this
// under prefetchLock().
PrefetchState *prefetched = nullptr;

// Whoever waits for window pictures to be decoded, main thread only.
struct Waiting
{
    std::vector<WindowPicture> pictures;
    QPointer<QObject> context;
    std::function<void()> decoded;
};
std::vector<Waiting> waiting;

// Whether windowPicture(picture) at the ratio would come without decoding.
// Under prefetchLock().
bool readyLocked(WindowPicture picture, bool sharp)
{
    if (!prefetched) {
        return true;
    }
    const Prefetched *p = prefetched->find(picture);
    return !p || p->stage == Prefetched::Stage::Taken ||
           (p->stage == Prefetched::Stage::Decoded && p->sharp == sharp);
}

// Calls back whoever waits for pictures now ready; on the main thread.
void callBackWaiting()
{
    const bool sharp = wantsDouble(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    std::vector<std::function<void()>> calls;
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        for (auto w = waiting.begin(); w != waiting.end();) {
            if (!w->context) {
                w = waiting.erase(w);
            } else if (std::all_of(w->pictures.begin(), w->pictures.end(),
                                   [&](WindowPicture p) { return readyLocked(p, sharp); })) {
                calls.push_back(std::move(w->decoded));
                w = waiting.erase(w);
            } else {
                ++w;
            }
        }
    }
    for (const std::function<void()> &call : calls) {
        call();
    }
}

// The decoded picture if a prefetch has it ready, for the ratio asked, else
// a null image, and the caller decodes it itself: the prefetch only gets the
// processors when nothing else wants them, and no one waits for it. Either
// way the prefetch is done with that picture.
template <typename Key> QImage takePrefetched(Key key, std::optional<bool> sharp = {})
{
    const std::lock_guard<std::mutex> hold(prefetchLock());
    if (!prefetched) {
        return {};
    }
    Prefetched *p = prefetched->find(key);
    if (!p || p->stage == Prefetched::Stage::Taken) {
        return {};
    }
    if (p->later) {
        prefetched->release();
    }
    const bool ready = p->stage == Prefetched::Stage::Decoded && (!sharp || p->sharp == *sharp);
    p->stage = Prefetched::Stage::Taken;
    return ready ? std::exchange(p->decoded, QImage()) : QImage();
}

// Gives the calling thread only the processor time that no other thread of
// the desktop wants: the X server, the session bus and the program's main
// thread, with which start-up talks, each take a processor from it the
// moment they wake. Where the system has no such policy, it runs as before.
void yieldToEveryone()
{
#ifdef SCHED_IDLE
    sched_param idle{};
    idle.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
}

// The picture at path, from decoded when that holds it.
QPixmap loadPixmap(const QString &path, const QString &name, qreal ratio, QImage decoded = {})
{
    QPixmap pixmap = decoded.isNull() ? QPixmap(path) : QPixmap::fromImage(std::move(decoded));
    if (pixmap.isNull()) {
        throw std::runtime_error("Resource " + name.toStdString() + " not found");
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

bool requestWindowPictures(const std::vector<WindowPicture> &pictures, QObject *context,
                           std::function<void()> decoded)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        if (std::all_of(pictures.begin(), pictures.end(),
                        [&](WindowPicture p) { return readyLocked(p, wantsDouble(ratio)); })) {
            return true;
        }
        prefetched->tell(ratio);
        prefetched->release();
    }
    waiting.push_back({std::vector<WindowPicture>(pictures), context, std::move(decoded)});
    return false;
}

QPixmap windowPicture(WindowPicture picture, qreal devicePixelRatio)
{
    const bool sharp = wantsDouble(devicePixelRatio);
    // Taken either way, so that one not wanted is not kept.
    QImage decoded = takePrefetched(picture, sharp);
    return loadPixmap(picturePath(picture, sharp), windowPictureName(picture), sharp ? 2 : 1,
                      std::move(decoded));
}

QPixmap windowPicture(WindowPicture picture)
{
    return windowPicture(picture, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap glyphPixmap(const QString &reading, qreal devicePixelRatio)
{
    if (!wantsDouble(devicePixelRatio)) {
        return QPixmap::fromImage(loadGlyph(reading));
    }
    if (reading.contains(QLatin1Char('@'))) {
        throw std::runtime_error("Resource " + reading.toStdString() + " not found");
    }
    return loadPixmap(QStringLiteral(":/glyphs/") + reading + QStringLiteral("@2x.png"), reading,
                      2);
}

QList<int> windowIconSizes()
{
    return QList<int>(WindowIconSizes.begin(), WindowIconSizes.end());
}

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : windowIconSizes()) {
        QImage decoded = takePrefetched(size);
        if (decoded.isNull()) {
            icon.addFile(iconPath(size), QSize(size, size));
        } else {
            icon.addPixmap(QPixmap::fromImage(std::move(decoded)));
        }
    }
    return icon;
}

namespace {

// Takes the thread's word that it has decoded a window picture to the main
// thread, as an event of its own kind. The thread posts it while it holds
// prefetchLock(), and the event is read only under that lock, so that its
// hand-over is ordered by a lock the thread checker sees, not only by Qt's.
class News final : public QObject
{
public:
    const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());

    // Under prefetchLock().
    void post() { QCoreApplication::postEvent(this, new QEvent(kind)); }

protected:
    bool event(QEvent *event) override
    {
        bool ours = false;
        {
            const std::lock_guard<std::mutex> hold(prefetchLock());
            ours = event->type() == kind;
        }
        if (!ours) {
            return QObject::event(event);
        }
        callBackWaiting();
        return true;
    }
};

} // namespace

struct PicturePrefetch::State
{
    PrefetchState shared;
    News news;
    std::future<void> thread;
};

PicturePrefetch::PicturePrefetch(std::function<void()> first, std::vector<WindowPicture> order)
    : state_(std::make_unique<State>())
{
    // Qt takes the first thread that uses it for the program's main thread.
    // Decoding uses it, and the thread below may get there before this one
    // makes the application object: this thread comes first.
    QThread::currentThread();
    // Decoding also looks for image format plugins, and the first look makes
    // Qt's plugin loader, which asks the application object for its library
    // paths: asked from the thread below while this one is making that
    // object, it reads the object half made (seen crashing with Qt 6.8).
    // Made here, before the application object, the loader reads the paths
    // Qt has without one.
    QImageReader::supportedImageFormats();
    // At once, what the start window's first frame needs: the icon and its
    // picture. The other windows are made after that frame; their pictures
    // wait until the first of them is requested, and so leave the
    // processors to the first frame meanwhile.
    PrefetchState &shared = state_->shared;
    for (const int size : windowIconSizes()) {
        shared.pictures.push_back(
            {size, WindowPicture::Start, false, Prefetched::Stage::Waiting, {}, false});
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        shared.pictures.push_back({0, order[i], i > 0, Prefetched::Stage::Waiting, {}, false});
    }
    News &news = state_->news;
    state_->thread = std::async(std::launch::async, [first = std::move(first), &shared, &news]() {
        yieldToEveryone();
        try {
            if (first) {
                first();
            }
        } catch (...) {
            // Work done ahead of time only saves time; without it the
            // program does the same later.
        }
        std::unique_lock<std::mutex> hold(prefetchLock());
        for (;;) {
            shared.changed.wait(hold, [&] { return shared.ending || shared.next(); });
            if (shared.ending) {
                return;
            }
            Prefetched &next = *shared.next();
            const bool sharp = next.iconSize == 0 && shared.sharp;
            const QString path =
                next.iconSize ? iconPath(next.iconSize) : picturePath(next.picture, sharp);
            hold.unlock();
            QImage decoded(path);
            hold.lock();
            // A window that came first decoded it itself.
            if (next.stage != Prefetched::Stage::Taken) {
                next.decoded = std::move(decoded);
                next.sharp = sharp;
                next.stage = Prefetched::Stage::Decoded;
                if (next.iconSize == 0) {
                    news.post();
                }
            }
        }
    });
    const std::lock_guard<std::mutex> hold(prefetchLock());
    prefetched = &state_->shared;
}

void PicturePrefetch::useScreens(qreal devicePixelRatio)
{
    const std::lock_guard<std::mutex> hold(prefetchLock());
    state_->shared.tell(devicePixelRatio);
}

PicturePrefetch::~PicturePrefetch()
{
    {
        const std::lock_guard<std::mutex> hold(prefetchLock());
        if (prefetched == &state_->shared) {
            prefetched = nullptr;
        }
        state_->shared.ending = true;
        state_->shared.changed.notify_all();
    }
    state_->thread.wait();
    waiting.clear();
}

} // namespace assets
